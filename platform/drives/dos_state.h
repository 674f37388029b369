#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drives/dos.h"
#include "platform/drives/dos_path.h"
#include "platform/drives/drive.h"

namespace dos {

// What DOS keeps as system state: the drives, the current drive and the current
// directory of every drive. Shared by the files that implement Dos.
struct Dos::Impl {
    std::array<std::unique_ptr<Drive>, 26> drives;
    std::array<DosParts, 26> currentDir;
    int lastDrive = -1;
    int currentDrive = 0;

    // The drive behind a number (0 = A:): 15 above LastDrive, 21 when unmapped or when
    // its backing is missing.
    Error ReadyDrive(int drive, Drive*& backend) const;
    // A DOS path made absolute and checked, with its ready drive (see ResolveParts).
    Error Resolve(std::string_view text, Error badLastName, DosPath& path, Drive*& backend) const;
    // The source and the target of a rename, which must be on one drive (17 otherwise).
    Error ResolvePair(std::string_view from, std::string_view to, DosPath& source, DosPath& target,
                      Drive*& backend) const;
    // Drive number of the DOS services that count from 1 (0 = current) as 0 = A:.
    int FromOneBased(int drive) const { return drive == 0 ? currentDrive : drive - 1; }
};

}  // namespace dos
