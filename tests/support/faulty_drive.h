#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/drives/dos.h"
#include "platform/drives/drive.h"
#include "platform/drives/file_handle.h"

namespace testing_support {

// What a FaultyDrive does wrong, shared with the files it opens.
struct FaultPlan {
    enum class Counted { kEveryChange, kWritesOnly };
    // The counted operation that fails, from 1; 0 fails nothing (the run counts them).
    int failAt = 0;
    // kEveryChange counts create, write, flush, delete, rename (and replace), and the close
    // of a file open for writing; the failing one returns `error`, once, and a failing
    // write puts half its bytes down first, as a torn write would. kWritesOnly counts
    // writes and fills the disk at the failing one: from then on no write grows a file
    // (bytes over existing ones still go down), as on a disk with no free cluster.
    Counted counted = Counted::kEveryChange;
    dos::Error error = dos::kWriteFault;

    int count = 0;      // operations counted so far
    std::string fired;  // the operation that failed ("write", "rename", ...), "" if none
    bool diskFull = false;
    std::vector<std::string> seen;  // the counted operations in order

    // True when this operation is the one to fail.
    bool Fails(const char* operation, bool isWrite) {
        if (counted == Counted::kWritesOnly && !isWrite) return false;
        seen.emplace_back(operation);
        if (++count != failAt) return false;
        fired = operation;
        if (counted == Counted::kWritesOnly) diskFull = true;
        return true;
    }
};

// An open file of a FaultyDrive.
class FaultyFile : public dos::FileHandle {
  public:
    FaultyFile(std::unique_ptr<dos::FileHandle> inner, std::shared_ptr<FaultPlan> plan,
               bool writable)
        : inner_(std::move(inner)), plan_(std::move(plan)), writable_(writable) {}

    dos::Error Read(void* buffer, std::int64_t bytes, std::int64_t& done) override {
        return inner_->Read(buffer, bytes, done);
    }
    dos::Error Write(const void* buffer, std::int64_t bytes, std::int64_t& done) override {
        done = 0;
        if (plan_->Fails("write", true) && !plan_->diskFull) {
            std::int64_t torn = 0;
            inner_->Write(buffer, bytes / 2, torn);
            return plan_->error;
        }
        if (plan_->diskFull) {
            std::int64_t at = 0, size = 0;
            inner_->Tell(at);
            inner_->Size(size);
            bytes = std::max<std::int64_t>(0, std::min(bytes, size - at));
        }
        return inner_->Write(buffer, bytes, done);
    }
    dos::Error Seek(std::int64_t offset) override { return inner_->Seek(offset); }
    dos::Error Tell(std::int64_t& offset) override { return inner_->Tell(offset); }
    dos::Error Size(std::int64_t& bytes) override { return inner_->Size(bytes); }
    dos::Error Truncate() override { return inner_->Truncate(); }
    dos::Error Flush() override {
        if (plan_->Fails("flush", false)) return plan_->error;
        return inner_->Flush();
    }
    dos::Error Close() override {
        const dos::Error closed = inner_->Close();
        if (writable_ && plan_->Fails("close", false)) return plan_->error;
        return closed;
    }

  private:
    std::unique_ptr<dos::FileHandle> inner_;
    std::shared_ptr<FaultPlan> plan_;
    bool writable_;
};

// A drive decorator for fault injection: every call goes to the wrapped drive except the
// one the plan makes fail. Put in front of a drive with Dos::WrapDrive.
class FaultyDrive : public dos::Drive {
  public:
    FaultyDrive(std::unique_ptr<dos::Drive> inner, std::shared_ptr<FaultPlan> plan)
        : inner_(std::move(inner)), plan_(std::move(plan)) {}

    bool Ready() const override { return inner_->Ready(); }
    dos::Error List(const dos::DosParts& dir, const std::function<bool(std::string_view)>& want,
                    std::vector<dos::EntryInfo>& entries) override {
        return inner_->List(dir, want, entries);
    }
    dos::Error Stat(const dos::DosParts& path, dos::EntryInfo& info) override {
        return inner_->Stat(path, info);
    }
    dos::Error Open(const dos::DosParts& path, dos::OpenMode mode,
                    std::unique_ptr<dos::FileHandle>& file) override {
        return Wrapped(inner_->Open(path, mode, file), file, mode != dos::OpenMode::kRead);
    }
    dos::Error Create(const dos::DosParts& path, std::unique_ptr<dos::FileHandle>& file) override {
        if (plan_->Fails("create", false)) return plan_->error;
        return Wrapped(inner_->Create(path, file), file, true);
    }
    dos::Error Delete(const dos::DosParts& path) override {
        if (plan_->Fails("delete", false)) return plan_->error;
        return inner_->Delete(path);
    }
    dos::Error Rename(const dos::DosParts& from, const dos::DosParts& to) override {
        if (plan_->Fails("rename", false)) return plan_->error;
        return inner_->Rename(from, to);
    }
    dos::Error Replace(const dos::DosParts& from, const dos::DosParts& to) override {
        if (plan_->Fails("rename", false)) return plan_->error;
        return inner_->Replace(from, to);
    }
    dos::Error SetAttributes(const dos::DosParts& path, std::uint8_t attr) override {
        return inner_->SetAttributes(path, attr);
    }
    dos::Error MakeDirectory(const dos::DosParts& path) override {
        return inner_->MakeDirectory(path);
    }
    dos::Error RemoveDirectory(const dos::DosParts& path) override {
        return inner_->RemoveDirectory(path);
    }
    dos::Error FreeSpace(dos::DiskSpace& space) override { return inner_->FreeSpace(space); }
    dos::DriveInfo Data() override { return inner_->Data(); }
    dos::MediumChange NextMedium() override { return inner_->NextMedium(); }
    dos::Error ReadLabel(std::string& label) override { return inner_->ReadLabel(label); }
    dos::Error WriteLabel(std::string_view label) override { return inner_->WriteLabel(label); }
    dos::Error HostPath(const dos::DosParts& path, std::string& host) override {
        return inner_->HostPath(path, host);
    }
    bool DosPathOf(std::string_view host, dos::DosParts& parts, std::size_t& matched) override {
        return inner_->DosPathOf(host, parts, matched);
    }

  private:
    dos::Error Wrapped(dos::Error result, std::unique_ptr<dos::FileHandle>& file, bool writable) {
        if (result == dos::kOk)
            file = std::make_unique<FaultyFile>(std::move(file), plan_, writable);
        return result;
    }

    std::unique_ptr<dos::Drive> inner_;
    std::shared_ptr<FaultPlan> plan_;
};

// Puts a FaultyDrive with a fresh plan in front of a drive letter (0 = A:).
inline std::shared_ptr<FaultPlan> InjectFaults(dos::Dos& dos, int drive, FaultPlan plan) {
    auto shared = std::make_shared<FaultPlan>(std::move(plan));
    dos.WrapDrive(drive, [&](std::unique_ptr<dos::Drive> inner) -> std::unique_ptr<dos::Drive> {
        return std::make_unique<FaultyDrive>(std::move(inner), shared);
    });
    return shared;
}

}  // namespace testing_support
