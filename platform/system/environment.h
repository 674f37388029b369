#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The environment block of the program: "NAME=value" entries in their order.
class Environment {
  public:
    Environment() = default;
    explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    // The host environment, with COMSPEC=C:\COMMAND.COM added when the host has none.
    static Environment FromHost();

    const std::vector<std::string>& Entries() const { return entries_; }
    // The value of the first entry whose name equals `name` exactly.
    std::optional<std::string> Get(std::string_view name) const;
    void Set(std::string_view name, std::string_view value);

  private:
    std::vector<std::string> entries_;
};

}  // namespace dos
