#pragma once

#include <cstdio>
#include <string_view>

namespace volview {

// Standard output of the lister: every report and every message goes here.
class ReportOutput {
  public:
    explicit ReportOutput(std::FILE* file) : file_(file) {}
    ~ReportOutput() { std::fflush(file_); }
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    void Write(std::string_view text) {
        if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
    }
    // The text and a line end.
    void Line(std::string_view text = {}) {
        Write(text);
        std::fputc('\n', file_);
    }

  private:
    std::FILE* file_;
};

}  // namespace volview
