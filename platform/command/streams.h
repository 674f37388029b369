#pragma once

#include <cstdint>
#include <string_view>

#include "platform/command/console.h"
#include "platform/drives/dos.h"

namespace dos {

// Where an internal command writes: the console, a DOS file (> and >>) or NUL.
class Output {
  public:
    virtual ~Output() = default;
    virtual void Write(std::string_view text) = 0;
    virtual bool IsConsole() const { return false; }
};

// Where an internal command reads its answers (PAUSE, DEL's question) from.
class Input {
  public:
    virtual ~Input() = default;
    // False at the end of the input.
    virtual bool ReadChar(std::uint8_t& ch) = 0;
};

class ConsoleOutput : public Output {
  public:
    explicit ConsoleOutput(Console& console) : console_(console) {}
    void Write(std::string_view text) override { console_.Write(text); }
    bool IsConsole() const override { return true; }

  private:
    Console& console_;
};

class FileOutput : public Output {
  public:
    explicit FileOutput(File file) : file_(std::move(file)) {}
    // Write errors (a full disk) are dropped, as DOS drops them for redirected output.
    void Write(std::string_view text) override;

  private:
    File file_;
};

class NulOutput : public Output {
  public:
    void Write(std::string_view) override {}
};

class ConsoleInput : public Input {
  public:
    explicit ConsoleInput(Console& console) : console_(console) {}
    // An extended key reads as 0, as DOS gives its first byte.
    bool ReadChar(std::uint8_t& ch) override;

  private:
    Console& console_;
};

class FileInput : public Input {
  public:
    explicit FileInput(File file) : file_(std::move(file)) {}
    bool ReadChar(std::uint8_t& ch) override;

  private:
    File file_;
};

class NulInput : public Input {
  public:
    bool ReadChar(std::uint8_t&) override { return false; }
};

}  // namespace dos
