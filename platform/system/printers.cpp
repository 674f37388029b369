#include "platform/system/printers.h"

#include <sys/wait.h>

#include <csignal>

namespace dos {

PrinterStream::~PrinterStream() {
    Close();
}

Error PrinterStream::Write(std::string_view bytes) {
    if (file_ == nullptr) return kInvalidHandle;
    if (bytes.empty()) return kOk;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return kWriteFault;
    return kOk;
}

Error PrinterStream::Close() {
    if (file_ == nullptr) return kOk;
    std::FILE* file = file_;
    file_ = nullptr;
    if (pipe_) {
        const int status = pclose(file);
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kOk : kWriteFault;
    }
    const bool flushed = std::fflush(file) == 0;
    return std::fclose(file) == 0 && flushed ? kOk : kWriteFault;
}

Error Printers::Open(int port, std::unique_ptr<PrinterStream>& stream) const {
    stream.reset();
    if (port < 1 || port > 2) return kInvalidDrive;
    const std::string& target = targets_[port - 1];
    if (!target.empty() && target[0] == '|') {
        // A printer command that dies must give a write fault, not kill the program.
        std::signal(SIGPIPE, SIG_IGN);
        std::FILE* pipe = popen(target.c_str() + 1, "w");
        if (pipe == nullptr) return kDriveNotReady;
        stream = std::make_unique<PrinterStream>(pipe, true);
        return kOk;
    }
    std::FILE* file = std::fopen(target.c_str(), "ab");
    if (file == nullptr) return kDriveNotReady;
    stream = std::make_unique<PrinterStream>(file, false);
    return kOk;
}

}  // namespace dos
