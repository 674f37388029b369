#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volview_test {

// One catalog record as the test writes it, field by field.
struct Rec {
    std::string name, subdirectory, volume, archive;
    std::int32_t size = 0;
    std::uint32_t dateTime = 0;
    std::uint8_t attr = 0;
    std::string comment;
};

struct Volume {
    std::string label;
    std::uint32_t date = 0;
    std::int32_t diskSize = 0, spaceUsed = 0;
    std::int16_t files = 0;
    std::int32_t freeBytes = 0;
};

// The packed date-time, unsigned, for years 1980 to 2065.
std::uint32_t Packed(int year, int month, int day, int hour, int minute, int second);

// The exact bytes of the files: 88 bytes per record, 30 per volume, little-endian; the
// bytes behind each text's length are filled with "#", which readers must ignore.
std::string CatalogBytes(const std::vector<Rec>& records);
std::string SummaryBytes(const std::vector<Volume>& volumes);

struct Result {
    std::string out;
    int code = -1;
};

// A temp sandbox: drive C: is <root>/c, the configuration is in <root>/config/voltary with
// catalogDirectory C:\CAT. Runs the built volview with the current directory <root>/c.
class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Root() const { return root_; }
    // A file below the root, created with its directories.
    void Write(const std::string& path, const std::string& bytes) const;
    void WriteDosConf(const std::string& text) const;
    void WriteVoltaryConf(const std::string& text) const;
    // Runs with nothing of the environment but PATH, HOME, XDG_CONFIG_HOME and, when given,
    // LC_ALL.
    Result Run(const std::vector<std::string>& arguments, const std::string& cwd = "c",
               const std::string& locale = "") const;

  private:
    std::string root_;
};

// The date and time stamps replaced by " on DATE" and " at TIME".
std::string WithoutStamps(const std::string& text);

}  // namespace volview_test
