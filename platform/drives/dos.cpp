#include <unistd.h>

#include <climits>

#include "platform/drives/dos_names.h"
#include "platform/drives/dos_state.h"
#include "platform/drives/drive_factory.h"

namespace dos {

namespace {

constexpr std::size_t kMaxCurrentDirectory = 63;

}  // namespace

Error Dos::Impl::ReadyDrive(int drive, Drive*& backend) const {
    backend = nullptr;
    if (drive < 0 || drive > lastDrive) return kInvalidDrive;
    if (!drives[drive] || !drives[drive]->Ready()) return kDriveNotReady;
    backend = drives[drive].get();
    return kOk;
}

Error Dos::Impl::Resolve(std::string_view text, Error badLastName, DosPath& path,
                         Drive*& backend) const {
    if (const Error error = SplitDrive(text, currentDrive, path.drive); error != kOk) return error;
    if (const Error error = ReadyDrive(path.drive, backend); error != kOk) return error;
    return ResolveParts(text, currentDir[path.drive], badLastName, path.parts);
}

namespace {

DriveSet DrivesOf(const DriveMap& map) {
    DriveSet drives;
    int drive = 0;
    std::string problem;
    MakeDrives(map, drives, drive, problem);
    return drives;
}

}  // namespace

Dos::Dos(const DriveMap& map) : Dos(DrivesOf(map)) {}

Dos::Dos(std::array<std::unique_ptr<Drive>, 26> drives) : impl_(std::make_unique<Impl>()) {
    int lowest = -1;
    for (int i = 0; i < 26; ++i) {
        if (!drives[i]) continue;
        impl_->drives[i] = std::move(drives[i]);
        impl_->lastDrive = i;
        if (lowest < 0) lowest = i;
    }
    impl_->currentDrive = lowest < 0 ? 0 : lowest;
    char cwd[PATH_MAX];
    std::string dosCwd;
    if (getcwd(cwd, sizeof(cwd)) != nullptr && DosPathOf(cwd, dosCwd)) {
        const int drive = dosCwd[0] - 'A';
        DosParts parts;
        if (ResolveParts(dosCwd.substr(2), {}, kPathNotFound, parts) == kOk &&
            JoinParts(parts).size() <= kMaxCurrentDirectory) {
            impl_->currentDir[drive] = parts;
        }
        impl_->currentDrive = drive;
    }
}

Dos::~Dos() = default;

int Dos::LastDrive() const {
    return impl_->lastDrive;
}

int Dos::CurrentDrive() const {
    return impl_->currentDrive;
}

int Dos::SelectDisk(int drive) {
    if (drive >= 0 && drive <= impl_->lastDrive) impl_->currentDrive = drive;
    return impl_->lastDrive + 1;
}

bool Dos::DriveReady(int drive) const {
    Drive* backend = nullptr;
    return impl_->ReadyDrive(drive, backend) == kOk;
}

MediaSwap Dos::SwapMedia() {
    MediaSwap result = MediaSwap::kNone;
    for (int i = 0; i <= impl_->lastDrive; ++i) {
        if (!impl_->drives[i]) continue;
        switch (impl_->drives[i]->NextMedium()) {
            case MediumChange::kSingle:
                break;
            case MediumChange::kMoved:
                impl_->currentDir[i].clear();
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
    path.clear();
    const int index = impl_->FromOneBased(drive);
    Drive* backend = nullptr;
    if (const Error error = impl_->ReadyDrive(index, backend); error != kOk) return error;
    path = JoinParts(impl_->currentDir[index]);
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
    if (const Error error = backend->Stat(path.parts, info); error != kOk) return kPathNotFound;
    if ((info.attr & kAttrDirectory) == 0) return kPathNotFound;
    if (JoinParts(path.parts).size() > kMaxCurrentDirectory) return kPathNotFound;
    impl_->currentDir[path.drive] = std::move(path.parts);
    return kOk;
}

Error Dos::Open(std::string_view text, OpenMode mode, std::int32_t recordSize, File& file) {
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

Error Dos::Rename(std::string_view from, std::string_view to) {
    DosPath source;
    Drive* backend = nullptr;
    if (const Error error = impl_->Resolve(from, kFileNotFound, source, backend); error != kOk) {
        return error;
    }
    int targetDrive = 0;
    std::string_view rest = to;
    if (const Error error = SplitDrive(rest, impl_->currentDrive, targetDrive); error != kOk) {
        return error;
    }
    if (targetDrive != source.drive) return kNotSameDevice;
    DosPath target;
    if (const Error error = impl_->Resolve(to, kAccessDenied, target, backend); error != kOk) {
        return error;
    }
    return backend->Rename(source.parts, target.parts);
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
    if (!path.parts.empty() && path.parts == impl_->currentDir[path.drive]) {
        return kRemoveCurrentDirectory;
    }
    return backend->RemoveDirectory(path.parts);
}

Error Dos::FreeSpace(int drive, DiskSpace& space) {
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
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) == nullptr) return false;
        absolute = std::string(cwd) + "/" + absolute;
    }
    int best = -1;
    std::size_t bestLength = 0;
    DosParts bestParts;
    for (int i = 0; i <= impl_->lastDrive; ++i) {
        Drive* backend = nullptr;
        if (impl_->ReadyDrive(i, backend) != kOk) continue;
        DosParts parts;
        std::size_t matched = 0;
        if (backend->DosPathOf(absolute, parts, matched) && (best < 0 || matched > bestLength)) {
            best = i;
            bestLength = matched;
            bestParts = std::move(parts);
        }
    }
    if (best < 0) return false;
    path = std::string(1, static_cast<char>('A' + best)) + ":\\" + JoinParts(bestParts);
    return true;
}

}  // namespace dos
