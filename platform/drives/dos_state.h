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
//
// The current drive and directories start from the host working directory, whose DOS
// form takes a listing of every directory on the way; they are worked out when first
// needed, so that a program that names only full paths ("C:\CAT\X.DTA") lists nothing
// it does not read.
struct Dos::Impl {
    std::shared_ptr<BiosDisk> bios;
    std::array<std::unique_ptr<Drive>, 26> drives;
    int lastDrive = -1;
    int walks = 0;          // TreeWalks alive
    std::string startHost;  // the host working directory at start

    // Takes the drives that are there (0 = A:).
    void Take(std::array<std::unique_ptr<Drive>, 26> made);

    int CurrentDrive() const;
    void SetCurrentDrive(int drive);
    const DosParts& CurrentDir(int drive) const;
    void SetCurrentDir(int drive, DosParts parts);

    // The drive behind a number (0 = A:): 15 above LastDrive, 21 when unmapped or when
    // its backing is missing.
    Error ReadyDrive(int drive, Drive*& backend) const;
    // SplitDrive with the current drive, asked for only when the text names no drive.
    Error SplitDrive(std::string_view& text, int& drive) const;
    // The directory that `text` (after the drive) starts from: the root for "\..." without
    // asking for the current directory.
    const DosParts& StartOf(std::string_view text, int drive) const;
    // A DOS path made absolute and checked, with its ready drive (see ResolveParts).
    Error Resolve(std::string_view text, Error badLastName, DosPath& path, Drive*& backend) const;
    // The source and the target of a rename, which must be on one drive (17 otherwise).
    Error ResolvePair(std::string_view from, std::string_view to, DosPath& source, DosPath& target,
                      Drive*& backend) const;
    // Drive number of the DOS services that count from 1 (0 = current) as 0 = A:.
    int FromOneBased(int drive) const { return drive == 0 ? CurrentDrive() : drive - 1; }
    // The deepest ready drive that holds the host path, and the DOS names of the path there.
    bool DosPathOf(std::string_view host, int& drive, DosParts& parts) const;

  private:
    void Settle() const;

    mutable bool settled_ = false;
    mutable int currentDrive_ = 0;
    mutable std::array<DosParts, 26> currentDir_;
};

}  // namespace dos
