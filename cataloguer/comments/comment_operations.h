#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// Main-menu F1: the menu that chooses the records whose comments are edited (by volume, by
// filespec, or those that an import from a text file fills).
void FileComments(Cataloguer& cataloguer);

void InstallCommentOperations(MenuOperations& operations);

}  // namespace voltary
