#pragma once

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace dos {

// An open printer: report text goes to a command's standard input or is appended to a file.
// A command's standard output and error are kept off the screen: they are captured, and
// what it said goes into the problem text when it fails.
class PrinterStream {
  public:
    // `port` names the printer in problem texts ("LPT1"); `target` is the file or command.
    PrinterStream(std::string port, std::string target, std::FILE* file);
    PrinterStream(std::string port, std::string target, std::FILE* pipe, pid_t command,
                  std::FILE* capture);
    ~PrinterStream();
    PrinterStream(const PrinterStream&) = delete;
    PrinterStream& operator=(const PrinterStream&) = delete;

    // kWriteFault when the bytes could not all be handed on (full disk, command gone).
    Error Write(std::string_view bytes);
    // For a pipe, waits for the command; kWriteFault when it failed or the text did not
    // all get through, and Problem() then says so in a line for the user.
    Error Close();
    const std::string& Problem() const { return problem_; }

  private:
    void CloseCommand();

    std::string port_;
    std::string target_;
    std::FILE* file_;
    pid_t command_ = -1;
    std::FILE* capture_ = nullptr;
    int writeError_ = 0;  // errno of the first write that failed
    std::string problem_;
};

// LPT1 and LPT2 as dos.conf maps them: "|command" pipes into the command, anything else is
// a file (relative to the program's working directory) that reports are appended to. A port
// left unset prints through lpr when it is on the PATH, else to the file LPT1.PRN or
// LPT2.PRN; the PATH is searched only when a report is printed.
class Printers {
  public:
    explicit Printers(const std::array<std::string, 2>& targets) : targets_(targets) {}

    // port 1 = LPT1, 2 = LPT2. kDriveNotReady when the target cannot be opened or started;
    // `problem` then gets a line for the user that says why.
    Error Open(int port, std::unique_ptr<PrinterStream>& stream,
               std::string* problem = nullptr) const;
    // The configured target, else `|lpr` when lpr is on the PATH, else the file LPTn.PRN.
    std::string Target(int port) const;

  private:
    std::array<std::string, 2> targets_;
};

}  // namespace dos
