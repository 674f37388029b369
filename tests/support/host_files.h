#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// Files in the host directory behind drive C: of a fixture's `services` (a TestServices),
// named by paths relative to it, and the DOS current directory. The fixture derives from
// HostFiles<itself> and makes it a friend.
template <typename Fixture>
class HostFiles {
  public:
    std::string Host(const std::string& relative) const { return (Root() / relative).string(); }
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }
    // A shell script the command processor can start as a host program.
    void WriteScript(const std::string& relative, const std::string& body) const {
        WriteFile(relative, "#!/bin/sh\n" + body);
        chmod(Host(relative).c_str(), 0755);
    }
    void MakeDir(const std::string& relative) const {
        std::filesystem::create_directories(Host(relative));
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(Host(relative));
    }
    // "C:\DIR" and the like.
    std::string CurrentDirectory() const {
        const auto& dos = Self().services.dos;
        std::string directory;
        dos.GetCurrentDirectory(0, directory);
        return std::string(1, static_cast<char>('A' + dos.CurrentDrive())) + ":\\" + directory;
    }

  private:
    const Fixture& Self() const { return static_cast<const Fixture&>(*this); }
    const std::filesystem::path& Root() const { return Self().services.root.path(); }
};

}  // namespace testing_support
