/*
 * Carries out the DOS services by resolving each DOS path and handing the resolved parts to the
 * drive's backend. A path is resolved by splitting off its drive letter, checking that the drive
 * is ready, starting at the root or the drive's current directory, and calling ResolveParts. The
 * current drive and the per-drive directories live in Impl and are settled lazily, on first use,
 * from the host working directory recorded at construction. Tree walks nest through a counter that
 * keeps every drive steady until the outermost walk ends.
 */
#include <unistd.h>

#include <climits>

#include "platform/drives/dos_names.h"
#include "platform/drives/dos_state.h"
#include "platform/drives/drive_factory.h"

namespace dos {

namespace {

// The longest joined current-directory path that is kept. ChangeDirectory refuses anything longer,
// and Settle leaves such a start directory at the root.
constexpr std::size_t kMaxCurrentDirectory = 63;

}  // namespace

// Leaves backend null on any failure. Gives kInvalidDrive outside 0..lastDrive and kDriveNotReady
// for an empty slot or a drive that is not ready.
Error Dos::Impl::ReadyDrive(int drive, Drive*& backend) const {
    backend = nullptr;
    if (drive < 0 || drive > lastDrive) return kInvalidDrive;
    if (!drives[drive] || !drives[drive]->Ready()) return kDriveNotReady;
    backend = drives[drive].get();
    return kOk;
}

Error Dos::Impl::SplitDrive(std::string_view& text, int& drive) const {
    const bool named = text.size() >= 2 && text[1] == ':';
    // The current drive is looked up, and so settled, only when the text has no "X:" of its own.
    return dos::SplitDrive(text, named ? 0 : CurrentDrive(), drive);
}

const DosParts& Dos::Impl::StartOf(std::string_view text, int drive) const {
    // A leading separator makes the path absolute, so it starts from empty parts. The static
    // object keeps the returned reference valid after the call.
    static const DosParts kRoot;
    return !text.empty() && (text[0] == '\\' || text[0] == '/') ? kRoot : CurrentDir(drive);
}

// Splitting the drive comes first, then the readiness check, then the walk of the parts. Each
// service passes its own error for ResolveParts: kFileNotFound for opening, kAccessDenied for
// creating, kPathNotFound for directories.
Error Dos::Impl::Resolve(std::string_view text, Error badLastName, DosPath& path,
                         Drive*& backend) const {
    if (const Error error = SplitDrive(text, path.drive); error != kOk) return error;
    if (const Error error = ReadyDrive(path.drive, backend); error != kOk) return error;
    return ResolveParts(text, StartOf(text, path.drive), badLastName, path.parts);
}

// Runs once, on the first query or change of the current drive or directory. Waiting until then
// lets Dos(const DriveMap&) add its drives after the delegated constructor has recorded startHost.
// The default is the lowest non-empty slot, even one that is not ready.
void Dos::Impl::Settle() const {
    if (settled_) return;
    settled_ = true;
    for (int i = 0; i <= lastDrive; ++i) {
        if (!drives[i]) continue;
        currentDrive_ = i;
        break;
    }
    int drive = 0;
    DosParts parts;
    if (startHost.empty() || !DosPathOf(startHost, drive, parts)) return;
    // The drive holding startHost becomes current even when its path is too long to keep; its
    // directory then stays at the root.
    if (JoinParts(parts).size() <= kMaxCurrentDirectory) currentDir_[drive] = std::move(parts);
    currentDrive_ = drive;
}

int Dos::Impl::CurrentDrive() const {
    Settle();
    return currentDrive_;
}

void Dos::Impl::SetCurrentDrive(int drive) {
    Settle();
    currentDrive_ = drive;
}

const DosParts& Dos::Impl::CurrentDir(int drive) const {
    Settle();
    return currentDir_[drive];
}

void Dos::Impl::SetCurrentDir(int drive, DosParts parts) {
    Settle();
    currentDir_[drive] = std::move(parts);
}

// The longest match reported by a backend wins, and a tie keeps the lower drive. For example, with
// A: on /data and C: on /data/dos, the host path /data/dos/x goes to C:.
bool Dos::Impl::DosPathOf(std::string_view host, int& drive, DosParts& parts) const {
    drive = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i <= lastDrive; ++i) {
        Drive* backend = nullptr;
        if (ReadyDrive(i, backend) != kOk) continue;
        DosParts found;
        std::size_t matched = 0;
        if (backend->DosPathOf(host, found, matched) && (drive < 0 || matched > bestLength)) {
            drive = i;
            bestLength = matched;
            parts = std::move(found);
        }
    }
    return drive >= 0;
}

// lastDrive ends at the highest non-empty index. Empty entries leave their slot as it was.
void Dos::Impl::Take(std::array<std::unique_ptr<Drive>, 26> made) {
    for (int i = 0; i < 26; ++i) {
        if (!made[i]) continue;
        drives[i] = std::move(made[i]);
        lastDrive = i;
    }
}

// Delegating first builds Impl, the BIOS service and startHost. The drives are then made on that
// same BIOS; the drive index and problem text that MakeDrives reports are not used.
Dos::Dos(const DriveMap& map) : Dos(DriveSet{}) {
    DriveSet drives;
    int drive = 0;
    std::string problem;
    MakeDrives(map, impl_->bios, drives, drive, problem);
    impl_->Take(std::move(drives));
}

Dos::Dos(std::array<std::unique_ptr<Drive>, 26> drives, std::shared_ptr<BiosDisk> bios)
    : impl_(std::make_unique<Impl>()) {
    // The drives and Bios() share this one service, so a hook on it sees their sector requests.
    impl_->bios = bios ? std::move(bios) : std::make_shared<BiosDisk>();
    impl_->Take(std::move(drives));
    char cwd[PATH_MAX];
    // When getcwd fails, startHost stays empty and Settle keeps the lowest mapped drive's root.
    if (getcwd(cwd, sizeof(cwd)) != nullptr) impl_->startHost = cwd;
}

Dos::~Dos() = default;

BiosDisk& Dos::Bios() {
    return *impl_->bios;
}

int Dos::LastDrive() const {
    return impl_->lastDrive;
}

int Dos::CurrentDrive() const {
    return impl_->CurrentDrive();
}

int Dos::SelectDisk(int drive) {
    // An out-of-range drive is ignored without an error.
    if (drive >= 0 && drive <= impl_->lastDrive) impl_->SetCurrentDrive(drive);
    return impl_->lastDrive + 1;
}

bool Dos::DriveReady(int drive) const {
    Drive* backend = nullptr;
    return impl_->ReadyDrive(drive, backend) == kOk;
}

// kRefused wins once any drive is busy, and kSwapped only replaces kNone. So if B: moves and C: is
// busy, the result is kRefused. A drive that moved has its current directory reset to the root.
MediaSwap Dos::SwapMedia() {
    MediaSwap result = MediaSwap::kNone;
    for (int i = 0; i <= impl_->lastDrive; ++i) {
        if (!impl_->drives[i]) continue;
        switch (impl_->drives[i]->NextMedium()) {
            case MediumChange::kSingle:
                break;
            case MediumChange::kMoved:
                impl_->SetCurrentDir(i, {});
                if (result == MediaSwap::kNone) result = MediaSwap::kSwapped;
                break;
            case MediumChange::kBusy:
                result = MediaSwap::kRefused;
                break;
        }
    }
    return result;
}

Error Dos::GetCurrentDirectory(int drive, std::string& path) const {
    // Clearing the path first means a failure returns "".
    path.clear();
    const int index = impl_->FromOneBased(drive);
    Drive* backend = nullptr;
    if (const Error error = impl_->ReadyDrive(index, backend); error != kOk) return error;
    path = JoinParts(impl_->CurrentDir(index));
    return kOk;
}

Error Dos::ChangeDirectory(std::string_view text) {
    if (text.empty()) return kPathNotFound;
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kPathNotFound, path, backend); error != kOk) {
        return error;
    }
    EntryInfo info;
    // Any Stat failure is reported as kPathNotFound, as is a target that is not a directory.
    if (const Error error = backend->Stat(path.parts, info); error != kOk) return kPathNotFound;
    if ((info.attr & kAttrDirectory) == 0) return kPathNotFound;
    if (JoinParts(path.parts).size() > kMaxCurrentDirectory) return kPathNotFound;
    // A path with a letter changes that drive's directory only; the current drive stays as it is.
    impl_->SetCurrentDir(path.drive, std::move(path.parts));
    return kOk;
}

Error Dos::Open(std::string_view text, OpenMode mode, std::int32_t recordSize, File& file) {
    // Closing first leaves the File closed on every failure. A record size below 1 is refused
    // before any drive is touched.
    file.Close();
    if (recordSize < 1) return kInvalidAccessCode;
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kFileNotFound, path, backend); error != kOk) {
        return error;
    }
    std::unique_ptr<FileHandle> handle;
    if (const Error error = backend->Open(path.parts, mode, handle); error != kOk) return error;
    file.handle_ = std::move(handle);
    file.recordSize_ = recordSize;
    return kOk;
}

Error Dos::Create(std::string_view text, std::int32_t recordSize, File& file) {
    file.Close();
    if (recordSize < 1) return kInvalidAccessCode;
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kAccessDenied, path, backend); error != kOk) {
        return error;
    }
    std::unique_ptr<FileHandle> handle;
    if (const Error error = backend->Create(path.parts, handle); error != kOk) return error;
    file.handle_ = std::move(handle);
    file.recordSize_ = recordSize;
    return kOk;
}

Error Dos::Delete(std::string_view text) {
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kFileNotFound, path, backend); error != kOk) {
        return error;
    }
    return backend->Delete(path.parts);
}

// The source is resolved in full first. The target's drive is split from a copy because Resolve
// splits `to` again itself. A target without a letter uses the current drive, so "A:X" to "Y"
// while C: is current gives kNotSameDevice.
Error Dos::Impl::ResolvePair(std::string_view from, std::string_view to, DosPath& source,
                             DosPath& target, Drive*& backend) const {
    if (const Error error = Resolve(from, kFileNotFound, source, backend); error != kOk) {
        return error;
    }
    int targetDrive = 0;
    std::string_view rest = to;
    if (const Error error = SplitDrive(rest, targetDrive); error != kOk) {
        return error;
    }
    if (targetDrive != source.drive) return kNotSameDevice;
    return Resolve(to, kAccessDenied, target, backend);
}

Error Dos::Rename(std::string_view from, std::string_view to) {
    DosPath source, target;
    Drive* backend = nullptr;
    if (const Error error = impl_->ResolvePair(from, to, source, target, backend); error != kOk) {
        return error;
    }
    return backend->Rename(source.parts, target.parts);
}

Error Dos::ReplaceFile(std::string_view workFile, std::string_view target) {
    DosPath work, to;
    Drive* backend = nullptr;
    if (const Error error = impl_->ResolvePair(workFile, target, work, to, backend); error != kOk) {
        return error;
    }
    // Opening the work file read-only lets its data be flushed before the rename. Both the flush
    // and the close always run, and a flush error is reported ahead of a close error.
    std::unique_ptr<FileHandle> handle;
    if (const Error error = backend->Open(work.parts, OpenMode::kRead, handle); error != kOk) {
        return error;
    }
    const Error flushed = handle->Flush();
    const Error closed = handle->Close();
    if (flushed != kOk) return flushed;
    if (closed != kOk) return closed;
    return backend->Replace(work.parts, to.parts);
}

Error Dos::GetAttributes(std::string_view text, std::uint8_t& attr) {
    attr = 0;
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kFileNotFound, path, backend); error != kOk) {
        return error;
    }
    EntryInfo info;
    if (const Error error = backend->Stat(path.parts, info); error != kOk) return error;
    attr = info.attr;
    return kOk;
}

Error Dos::SetAttributes(std::string_view text, std::uint8_t attr) {
    // The volume-label and directory bits cannot be given to an entry.
    if ((attr & ~(kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive)) != 0) {
        return kAccessDenied;
    }
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kFileNotFound, path, backend); error != kOk) {
        return error;
    }
    return backend->SetAttributes(path.parts, attr);
}

Error Dos::MakeDirectory(std::string_view text) {
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kAccessDenied, path, backend); error != kOk) {
        return error;
    }
    return backend->MakeDirectory(path.parts);
}

Error Dos::RemoveDirectory(std::string_view text) {
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kPathNotFound, path, backend); error != kOk) {
        return error;
    }
    // Only the drive's own current directory is refused here; the root (empty parts) goes on to
    // the backend.
    if (!path.parts.empty() && path.parts == impl_->CurrentDir(path.drive)) {
        return kRemoveCurrentDirectory;
    }
    return backend->RemoveDirectory(path.parts);
}

Error Dos::FreeSpace(int drive, DiskSpace& space) {
    // The figures are cleared first, so a failure leaves them all zero.
    space = DiskSpace{};
    Drive* backend = nullptr;
    if (const Error error = impl_->ReadyDrive(impl_->FromOneBased(drive), backend); error != kOk) {
        return error;
    }
    return backend->FreeSpace(space);
}

DriveInfo Dos::DriveData(int drive) {
    const int index = impl_->FromOneBased(drive);
    Drive* backend = nullptr;
    // An unready or invalid drive gives the default DriveInfo.
    if (impl_->ReadyDrive(index, backend) != kOk) return DriveInfo{};
    return backend->Data();
}

Error Dos::HostPath(std::string_view text, std::string& host) {
    host.clear();
    DosPath path;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(text, kFileNotFound, path, backend); error != kOk) {
        return error;
    }
    return backend->HostPath(path.parts, host);
}

bool Dos::DosPathOf(std::string_view host, std::string& path) {
    std::string absolute(host);
    // A relative host path is made absolute against the process's working directory at this
    // moment, not against startHost.
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) == nullptr) return false;
        absolute = std::string(cwd) + "/" + absolute;
    }
    int drive = 0;
    DosParts parts;
    if (!impl_->DosPathOf(absolute, drive, parts)) return false;
    // A path at a drive's root joins to "", giving for example "C:\".
    path = std::string(1, static_cast<char>('A' + drive)) + ":\\" + JoinParts(parts);
    return true;
}

void Dos::BeginWalk() {
    // Only the outermost BeginWalk steadies the drives. It goes through all 26 slots, not just up
    // to lastDrive.
    if (impl_->walks++ > 0) return;
    for (const std::unique_ptr<Drive>& drive : impl_->drives) {
        if (drive) drive->Steady(true);
    }
}

void Dos::EndWalk() {
    // An EndWalk with no walk open is ignored. Only the call that brings the count back to zero
    // releases the drives.
    if (impl_->walks == 0 || --impl_->walks > 0) return;
    for (const std::unique_ptr<Drive>& drive : impl_->drives) {
        if (drive) drive->Steady(false);
    }
}

void Dos::WrapDrive(int drive,
                    const std::function<std::unique_ptr<Drive>(std::unique_ptr<Drive>)>& wrap) {
    // Any letter from 0 to 25 can be wrapped, including one above lastDrive.
    if (drive < 0 || drive >= 26) return;
    impl_->drives[drive] = wrap(std::move(impl_->drives[drive]));
    // lastDrive only grows. It stays as it was when `wrap` returns null for the highest drive.
    if (impl_->drives[drive] && drive > impl_->lastDrive) impl_->lastDrive = drive;
}

}  // namespace dos
