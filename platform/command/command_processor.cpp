/*
 * Runs command lines for the built-in processor. RunLine takes the redirections off a line and
 * sends the rest to a drive change, an internal command or RunProgram, which tells a nested
 * processor, a batch file and a host program apart. Internal commands reach their output and input
 * through session_.out and session_.in, which are set only for the length of one call and reset to
 * null afterwards. Batch files run in a flat loop in RunBatch: a batch file named from inside one
 * is parked in chained_ and replaces the running one once the current line returns. Host programs
 * get translated arguments, redirection files as host paths, and the terminal.
 */
#include "platform/command/command_processor.h"

#include <cctype>
#include <memory>

#include "platform/command/builtins.h"
#include "platform/command/command_text.h"
#include "platform/command/host_program.h"
#include "platform/drives/dos_names.h"
#include "platform/system/locale_text.h"

namespace dos {
namespace {

// The characters that end the name of an internal command ("cd..", "dir/w", "echo.").
bool EndsCommandName(char c) {
    // A digit is not among these characters, so "dir2" goes to the program search even though its
    // letters spell DIR.
    return c == ' ' || c == '\t' || c == '.' || c == '\\' || c == '/' || c == ';' || c == ',' ||
           c == '=' || c == '+' || c == '[' || c == ']' || c == '"';
}

// Only a bare "X:" changes drive; "C:\" or "c:foo" go on to the command lookup.
bool IsDriveChange(std::string_view command) {
    return command.size() == 2 && command[1] == ':' &&
           std::isalpha(static_cast<unsigned char>(command[0]));
}

// An output file for a redirection: created, or for ">>" opened at its end (created when
// missing).
Error OpenOutput(Dos& dos, const Redirection& redirection, File& file) {
    // For ">>" the file is opened for reading and writing and positioned at its size. If opening,
    // sizing or seeking fails, control falls to Create as for ">", so ">>" on a missing file makes
    // it.
    if (redirection.append && dos.Open(redirection.output, OpenMode::kReadWrite, 1, file) == kOk) {
        std::int32_t size = 0;
        if (file.Size(size) == kOk && file.Seek(size) == kOk) return kOk;
    }
    return dos.Create(redirection.output, 1, file);
}

// The arguments of a host program: the words of the command tail, where a word that names
// an existing DOS file or directory becomes its host path; the others (switches among them)
// go as typed, in the locale's character set.
std::vector<std::string> HostArguments(Dos& dos, std::string_view tail) {
    // Words are split on blanks and tabs only. A word starting with "/" or holding wildcards is
    // never looked up; any other word becomes a host path only when both the attribute lookup and
    // HostPath succeed. Example: with A.TXT in the current directory, "a.txt /w" gives A.TXT's
    // host path and "/w" as typed.
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
        // This is reached only when the tail ends in blanks and no word is left to take.
        if (start == i) break;
        std::string word(tail.substr(start, i - start));
        std::uint8_t attr = 0;
        std::string host;
        if (word.front() != '/' && !HasWildcards(word) && dos.GetAttributes(word, attr) == kOk &&
            dos.HostPath(word, host) == kOk) {
            arguments.push_back(host);
        } else {
            arguments.push_back(ToLocaleText(word));
        }
    }
    return arguments;
}

// The lines of a batch file, up to a Ctrl-Z.
bool ReadBatchLines(Dos& dos, const FoundProgram& program, std::vector<std::string>& lines) {
    std::string bytes;
    // A program found through DOS is read through DOS, and one with no DOS path is read straight
    // from its host path.
    if (!program.dosPath.empty()) {
        File file;
        if (dos.Open(program.dosPath, OpenMode::kRead, 1, file) != kOk) return false;
        char buffer[4096];
        std::int32_t done = 0;
        while (file.Read(buffer, sizeof buffer, done) == kOk && done > 0) {
            bytes.append(buffer, static_cast<std::size_t>(done));
        }
    } else {
        std::FILE* file = std::fopen(program.hostPath.c_str(), "rb");
        if (file == nullptr) return false;
        char buffer[4096];
        std::size_t done = 0;
        while ((done = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, done);
        std::fclose(file);
    }
    // Everything from the first Ctrl-Z on is dropped. With no Ctrl-Z, find gives npos and substr
    // keeps all.
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::size_t start = 0;
    // Lines are split at LF with a trailing CR removed: "A\r\n\r\nB" gives "A", "" and "B". A file
    // ending in a line feed gives no empty last line, since start then equals the size.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return true;
}

// %0 to %9 are the batch file's name and parameters, %NAME% a variable, %% a percent sign.
std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& arguments,
                            const Environment& environment) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A "%" as the last character is copied as it is.
        if (line[i] != '%' || i + 1 >= line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            const std::size_t index = static_cast<std::size_t>(next - '0');
            if (index < arguments.size()) out += arguments[index];
            ++i;
        } else if (const std::size_t close = line.find('%', i + 1); close != std::string::npos) {
            const std::string name = UpperAscii(line.substr(i + 1, close - i - 1));
            out += environment.Get(name).value_or("");
            i = close;
        } else {
            // A "%" with no closing one is kept, and the characters after it are copied on the
            // following turns.
            out += '%';
        }
    }
    return out;
}

}  // namespace

// The environment is moved into the session, so this processor's SETs change only its own copy.
CommandProcessor::CommandProcessor(Dos& dos, Console& console, Environment environment)
    : session_{dos, console, std::move(environment)} {}

int CommandProcessor::Run(std::string_view parameters) {
    const std::string_view text = TrimBlanks(parameters);
    // Only "/C" or "/K", in either case, as the first two characters count. Any other parameter
    // text is not run, and the prompt starts. Example: "/c dir" runs " dir" and returns its error
    // level.
    const bool hasSwitch = text.size() >= 2 && text[0] == '/';
    const char which = hasSwitch ? static_cast<char>(std::toupper(text[1])) : '\0';
    if (which == 'C' || which == 'K') {
        RunLine(text.substr(2));
        // With /K the line runs and control falls through to the prompt.
        if (which == 'C') return session_.errorLevel;
    }
    Interactive();
    return session_.errorLevel;
}

std::string CommandProcessor::Prompt() const {
    const int drive = session_.dos.CurrentDrive();
    std::string directory;
    // If the current-directory lookup for drive number 0 fails, the prompt says so instead of
    // showing a path.
    if (session_.dos.GetCurrentDirectory(0, directory) != kOk) {
        return "Current drive is no longer valid>";
    }
    return CurrentDirectoryOf(session_.dos, drive) + ">";
}

void CommandProcessor::Interactive() {
    bool first = true;
    while (!session_.exit) {
        // As on DOS, a prompt after CLS stands on the top line.
        if (!first && !session_.console.JustCleared()) session_.console.Write("\n");
        first = false;
        session_.console.Write(Prompt());
        std::string line;
        // A false result from ReadLine means input has ended, and the loop stops without running
        // anything.
        if (!session_.console.ReadLine(line, previousLine_)) break;
        // Blank lines do not replace the line that F3 recalls.
        if (!TrimBlanks(line).empty()) previousLine_ = line;
        RunLine(line);
    }
}

void CommandProcessor::RunLine(std::string_view text) {
    std::string line(text);
    Redirection redirection;
    // TakeRedirections works on the copy in line and fills redirection. A false result rejects the
    // whole line before anything runs.
    if (!TakeRedirections(line, redirection)) {
        session_.console.Write("Syntax error\n");
        return;
    }
    const std::string_view command = TrimBlanks(line);
    if (command.empty()) return;
    if (IsDriveChange(command)) {
        // session_.out points at this stack object only for the call, and is cleared before the
        // object is destroyed.
        ConsoleOutput out(session_.console);
        session_.out = &out;
        ChangeDrive(session_, std::toupper(static_cast<unsigned char>(command[0])) - 'A');
        session_.out = nullptr;
        return;
    }
    // The name is the run of leading letters, so "dir/w" gives a length of 3.
    std::size_t length = 0;
    while (length < command.size() && std::isalpha(static_cast<unsigned char>(command[length]))) {
        ++length;
    }
    const Builtin builtin = FindBuiltin(UpperAscii(command.substr(0, length)));
    // A built-in runs only when its name ends the command or is followed by a character that
    // EndsCommandName accepts. The rest, that character included, becomes the arguments: "cd.."
    // passes "..".
    if (builtin != nullptr && (length == command.size() || EndsCommandName(command[length]))) {
        RunInternal(builtin, command.substr(length), redirection);
        return;
    }
    RunProgram(command, redirection);
}

void CommandProcessor::RunInternal(void (*builtin)(CommandSession&, std::string_view),
                                   std::string_view args, const Redirection& redirection) {
    Console& console = session_.console;
    // Output and input go to the console by default. Each redirection replaces one of them, and a
    // failure to open either is reported and skips the command.
    std::unique_ptr<Output> out = std::make_unique<ConsoleOutput>(console);
    std::unique_ptr<Input> in = std::make_unique<ConsoleInput>(console);
    if (!redirection.output.empty()) {
        File file;
        if (IsNulDevice(redirection.output)) {
            out = std::make_unique<NulOutput>();
        } else if (OpenOutput(session_.dos, redirection, file) == kOk) {
            out = std::make_unique<FileOutput>(std::move(file));
        } else {
            console.Write("File creation error\n");
            return;
        }
    }
    if (!redirection.input.empty()) {
        File file;
        if (IsNulDevice(redirection.input)) {
            in = std::make_unique<NulInput>();
        } else if (session_.dos.Open(redirection.input, OpenMode::kRead, 1, file) == kOk) {
            in = std::make_unique<FileInput>(std::move(file));
        } else {
            console.Write("File not found\n");
            return;
        }
    }
    // The pointers refer to the unique_ptrs above, which are destroyed at return, so they are
    // reset to null straight after the command.
    session_.out = out.get();
    session_.in = in.get();
    builtin(session_, args);
    session_.out = nullptr;
    session_.in = nullptr;
}

void CommandProcessor::RunProgram(std::string_view command, const Redirection& redirection) {
    // The name ends at the first blank or tab, and the tail keeps its leading blank: "COMMAND /C
    // DIR" gives the tail " /C DIR".
    const std::size_t end = command.find_first_of(" \t");
    const std::string_view name = command.substr(0, end);
    const std::string_view tail = end == std::string_view::npos ? "" : command.substr(end);
    const FoundProgram program = FindProgram(session_.dos, session_.environment, name);
    switch (program.kind) {
        case ProgramKind::kNotFound:
            session_.console.Write("Bad command or file name\n");
            return;
        case ProgramKind::kProcessor: {
            // Each copy of COMMAND.COM took its share of memory on DOS, so copies that start
            // copies (a batch file that runs itself through COMMAND /C) ended there.
            if (depth_ >= kMostNestedProcessors) {
                session_.console.Write("Program too big to fit in memory\n");
                return;
            }
            // The nested processor shares the Dos object and the console, so its drive and
            // directory changes remain. It gets a copy of the environment, so its SETs are lost
            // when it ends. Example: "COMMAND /C DIR" calls Run(" /C DIR"), which trims the text
            // and runs " DIR", and the nested error level becomes this one's.
            CommandProcessor nested(session_.dos, session_.console, session_.environment);
            nested.depth_ = depth_ + 1;
            session_.errorLevel = nested.Run(tail);
            return;
        }
        case ProgramKind::kBatch:
            // Inside a batch file another batch file is not nested. It is recorded in chained_,
            // and RunBatch's loop stops the running file after this line and starts the new one.
            if (inBatch_) {
                chained_ = BatchRun{program, std::string(name), std::string(tail)};
                return;
            }
            RunBatch(program, name, tail);
            return;
        case ProgramKind::kHost:
            RunHost(program, name, tail, redirection);
            return;
        case ProgramKind::kOnImage:
            session_.console.Write("Cannot execute " + std::string(name) +
                                   ": programs on a disk image cannot run\n");
            return;
    }
}

void CommandProcessor::RunHost(const FoundProgram& program, std::string_view name,
                               std::string_view tail, const Redirection& redirection) {
    Dos& dos = session_.dos;
    HostProgram host;
    host.path = program.hostPath;
    host.arguments = HostArguments(dos, tail);
    // The working directory is the current DOS directory as a host path. kInvalidFunction from
    // HostPath stops the run with the disk-image message, while other results go on.
    if (dos.HostPath(".", host.workingDirectory) == kInvalidFunction) {
        session_.console.Write("Cannot execute " + std::string(name) +
                               ": the current drive is a disk image\n");
        return;
    }
    host.environment = session_.environment.Entries();
    // Input redirection needs an existing file: GetAttributes must succeed before the host path is
    // taken.
    if (!redirection.input.empty()) {
        std::uint8_t attr = 0;
        if (IsNulDevice(redirection.input)) {
            host.input = "/dev/null";
        } else if (dos.GetAttributes(redirection.input, attr) != kOk ||
                   dos.HostPath(redirection.input, host.input) != kOk) {
            session_.console.Write("File not found\n");
            return;
        }
    }
    // OpenOutput makes the file through DOS, or opens it for ">>", before its host path is taken.
    // The host program is told separately whether to append.
    if (!redirection.output.empty()) {
        File file;
        if (IsNulDevice(redirection.output)) {
            host.output = "/dev/null";
        } else if (OpenOutput(dos, redirection, file) != kOk ||
                   dos.HostPath(redirection.output, host.output) != kOk) {
            session_.console.Write("File creation error\n");
            return;
        }
        host.appendOutput = redirection.append;
    }
    // The terminal goes to the host program before it starts and stays handed over afterwards,
    // even when the program fails to start.
    session_.console.HandOver();
    const int code = RunHostProgram(host);
    if (code < 0) {
        session_.console.Write("Cannot execute " + std::string(name) + "\n");
        return;
    }
    // A negative code means the program could not be started. Otherwise only the low 8 bits become
    // the error level: 300 gives 44, and 256 gives 0.
    session_.errorLevel = code & 0xFF;
}

void CommandProcessor::RunBatch(const FoundProgram& program, std::string_view name,
                                std::string_view tail) {
    // ECHO is saved and restored, so an ECHO OFF inside the batch file ends with it.
    const bool echo = session_.echo;
    inBatch_ = true;
    chained_ = BatchRun{program, std::string(name), std::string(tail)};
    while (chained_ && !session_.exit) {
        const BatchRun batch = std::move(*chained_);
        chained_.reset();
        std::vector<std::string> lines;
        // A file that cannot be read ends the whole chain with "Batch file missing".
        if (!ReadBatchLines(session_.dos, batch.program, lines)) {
            session_.console.Write("Batch file missing\n");
            break;
        }
        // %0 is the name as typed, and %1 onwards are the parameters of the tail as Parameters
        // separates them.
        std::vector<std::string> arguments = {batch.name};
        for (std::string& word : Parameters(batch.tail)) arguments.push_back(std::move(word));
        for (const std::string& raw : lines) {
            // This is checked before each line: after EXIT, or after a line that named another
            // batch file, the rest of this file is skipped.
            if (session_.exit || chained_) break;
            const std::string line = ExpandBatchLine(raw, arguments, session_.environment);
            std::string_view text = TrimBlanks(line);
            // Blank lines and labels (lines starting with ":") are skipped after expansion.
            if (text.empty() || text.front() == ':') continue;
            // A leading "@" hides the echo of this line only.
            const bool quiet = text.front() == '@';
            if (quiet) text.remove_prefix(1);
            if (session_.echo && !quiet)
                session_.console.Write(Prompt() + std::string(text) + "\n");
            RunLine(text);
        }
    }
    chained_.reset();
    // inBatch_ is cleared only after the whole chain, so each batch file named at the prompt
    // starts a fresh loop.
    inBatch_ = false;
    session_.echo = echo;
}

}  // namespace dos
