#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/system/locale_text.h"

namespace volview {

// Standard output of the lister: every report and every message goes here. Reports run to
// 32,767 lines, so the text is collected and written in large blocks. The text is code page
// 437; with `utf8` it leaves as UTF-8, one character for each byte, so columns stay aligned.
class ReportOutput {
  public:
    explicit ReportOutput(std::FILE* file, bool utf8 = false) : file_(file), utf8_(utf8) {
        buffer_.reserve(kBlock + 512);
    }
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
    // After the first failure nothing more is written: the report is lost anyway.
    void Flush() {
        if (file_ != nullptr && error_ == 0) {
            const std::string converted = utf8_ ? dos::Cp437TextToUtf8(buffer_) : std::string();
            const std::string& bytes = utf8_ ? converted : buffer_;
            if (!bytes.empty() &&
                std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
                error_ = errno != 0 ? errno : EIO;
            }
            if (error_ == 0 && std::fflush(file_) != 0) error_ = errno != 0 ? errno : EIO;
        }
        buffer_.clear();
    }
    // Flushes and closes the stream; nothing is written afterwards.
    void Close() {
        Flush();
        if (file_ != nullptr && std::fclose(file_) != 0 && error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
        file_ = nullptr;
    }
    // The errno of the first write, flush or close that failed; 0 when none did.
    int Error() const { return error_; }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::FILE* file_;
    bool utf8_;
    std::string buffer_;
    int error_ = 0;
};

}  // namespace volview
