#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/dos.h"

namespace dos {

std::string_view TrimBlanks(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The parameters of a command as DOS separates them: blanks, tabs, commas, semicolons and
// "=" between them; a switch glued to a name ("*.*/W") becomes a parameter of its own.
std::vector<std::string> Parameters(std::string_view text);
// Takes the one-letter switches ("/P", "/W") out of the parameters and returns their letters in
// upper case.
std::string TakeSwitches(std::vector<std::string>& parameters);

bool HasWildcards(std::string_view path);
// Where the last name of a path starts: after its last "\" or "/", or after "X:".
std::size_t NameStart(std::string_view path);
bool IsDriveOnly(std::string_view path);  // "X:"
// The drive a path names (0 = A:): its "X:", else the current drive.
int DriveOf(const Dos& dos, std::string_view path);
// "X:", a path ending in a separator, "." and "..", and existing directories.
bool NamesDirectory(Dos& dos, std::string_view path);
// A file search for what a user typed: nothing is "*.*", a directory is its "*.*".
std::string SearchPattern(Dos& dos, std::string_view path);
// NUL, with or without extension and directory, names the device that swallows output.
bool IsNulDevice(std::string_view path);

// "C:\DOS": the current directory of a drive (0 = A:) with its drive.
std::string CurrentDirectoryOf(const Dos& dos, int drive);
// The message DOS shows for an error code.
std::string_view ErrorMessage(Error code);

}  // namespace dos
