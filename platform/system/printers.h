#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace dos {

// An open printer: report text goes to a command's standard input or is appended to a file.
class PrinterStream {
  public:
    PrinterStream(std::FILE* file, bool pipe) : file_(file), pipe_(pipe) {}
    ~PrinterStream();
    PrinterStream(const PrinterStream&) = delete;
    PrinterStream& operator=(const PrinterStream&) = delete;

    // kWriteFault when the bytes could not all be handed on (full disk, command gone).
    Error Write(std::string_view bytes);
    // For a pipe, waits for the command; kWriteFault when it failed.
    Error Close();

  private:
    std::FILE* file_;
    bool pipe_;
};

// LPT1 and LPT2 as dos.conf maps them: "|command" pipes into the command, anything else is
// a file (relative to the program's working directory) that reports are appended to. A port
// left unset prints through lpr when it is on the PATH, else to the file LPT1.PRN or
// LPT2.PRN; the PATH is searched only when a report is printed.
class Printers {
  public:
    explicit Printers(const std::array<std::string, 2>& targets) : targets_(targets) {}

    // port 1 = LPT1, 2 = LPT2. kDriveNotReady when the target cannot be opened or started.
    Error Open(int port, std::unique_ptr<PrinterStream>& stream) const;
    std::string Target(int port) const;

  private:
    std::array<std::string, 2> targets_;
};

}  // namespace dos
