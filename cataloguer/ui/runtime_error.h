#pragma once

#include <stdexcept>
#include <string>

#include "platform/dos_error.h"

namespace voltary {

// The one unplanned stop: an error on the catalog, summary or report files that no dialog
// handles. It unwinds to main, which restores the terminal and prints "Runtime error N".
class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(dos::Error code)
        : std::runtime_error("Runtime error " + std::to_string(code)), code_(code) {}
    dos::Error Code() const { return code_; }

  private:
    dos::Error code_;
};

// Throws RuntimeError unless the result is success.
inline void CheckIo(dos::Error result) {
    if (result != dos::kOk) throw RuntimeError(result);
}

}  // namespace voltary
