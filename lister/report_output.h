#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace volview {

// Standard output of the lister: every report and every message goes here. Reports run to
// 32,767 lines, so the text is collected and written in large blocks.
class ReportOutput {
  public:
    explicit ReportOutput(std::FILE* file) : file_(file) { buffer_.reserve(kBlock + 512); }
    ~ReportOutput() { Flush(); }
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    void Write(std::string_view text) {
        buffer_ += text;
        if (buffer_.size() >= kBlock) Flush();
    }
    // The text and a line end.
    void Line(std::string_view text = {}) {
        buffer_ += text;
        buffer_ += '\n';
        if (buffer_.size() >= kBlock) Flush();
    }
    // A line whose text `put` appends to the given string, straight into the block.
    template <typename Put>
    void LineBy(Put&& put) {
        put(buffer_);
        buffer_ += '\n';
        if (buffer_.size() >= kBlock) Flush();
    }
    void Flush() {
        if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        std::fflush(file_);
        buffer_.clear();
    }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::FILE* file_;
    std::string buffer_;
};

}  // namespace volview
