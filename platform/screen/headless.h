#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"

namespace dos {

// Thrown by ReadKey when the script has no keys left, so a test that expects more input
// than it scripted fails instead of hanging.
class ScriptExhausted : public std::runtime_error {
  public:
    ScriptExhausted() : std::runtime_error("the key script is used up") {}
};

// Keys for a text, one plain key (with its scan code) per character. The text is UTF-8;
// characters that have a code page 437 byte become that byte.
std::vector<Key> TextKeys(std::string_view text);

// The front end of tests: keys from a script, the screen read back as text and
// attributes, and the calls a program makes on its front end counted.
class Headless : public FrontEnd {
  public:
    explicit Headless(const Screen& screen, std::vector<Key> script = {})
        : screen_(screen), script_(std::move(script)) {}

    void Add(Key key) { script_.push_back(key); }
    void Add(const std::vector<Key>& keys) {
        script_.insert(script_.end(), keys.begin(), keys.end());
    }
    void AddText(std::string_view text) { Add(TextKeys(text)); }
    std::size_t KeysLeft() const { return script_.size() - next_; }

    Key ReadKey() override;
    bool KeyPressed() override { return next_ < script_.size(); }
    void Flush() override { ++flushes_; }
    void Bell() override { ++bells_; }
    void Suspend() override;
    void Resume() override;
    void Leave() override { left_ = true; }

    int Flushes() const { return flushes_; }
    int Bells() const { return bells_; }
    int Suspends() const { return suspends_; }
    bool Suspended() const { return suspended_; }
    bool Left() const { return left_; }

    // Full-screen row (1-25) as UTF-8, all 80 columns.
    std::string Row(int row) const;
    // The columns from..to (inclusive, 1-based) of a row as UTF-8.
    std::string Text(int row, int fromColumn, int toColumn) const;
    // The attributes of a row, two hex digits per column.
    std::string AttrRow(int row) const;
    std::uint8_t Attr(int column, int row) const { return screen_.ReadCell(column, row).attr; }
    std::vector<std::string> Rows() const;
    std::vector<std::string> AttrRows() const;
    // Every row as text and then as attributes, numbered, for failure messages.
    std::string Dump() const;

  private:
    const Screen& screen_;
    std::vector<Key> script_;
    std::size_t next_ = 0;
    int flushes_ = 0, bells_ = 0, suspends_ = 0;
    bool suspended_ = false, left_ = false;
};

}  // namespace dos
