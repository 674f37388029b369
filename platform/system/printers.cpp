#include "platform/system/printers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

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

namespace {

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    for (std::string_view dirs = path; !dirs.empty();) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (!dir.empty() && access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

std::string Printers::Target(int port) const {
    const std::string& target = targets_[port - 1];
    if (!target.empty()) return target;
    return ProgramOnPath("lpr") ? "|lpr" : "LPT" + std::to_string(port) + ".PRN";
}

Error Printers::Open(int port, std::unique_ptr<PrinterStream>& stream) const {
    stream.reset();
    if (port < 1 || port > 2) return kInvalidDrive;
    const std::string target = Target(port);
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
