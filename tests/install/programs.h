#pragma once

#include <string>
#include <vector>

namespace install_test {

// The four programs, with what their --help and their manual page must both name: the
// DOS-style options and the files they read.
struct Program {
    std::string name;
    std::string usage;  // the first line of --help
    std::vector<std::string> mentions;
};

inline const std::vector<Program>& Programs() {
    static const std::vector<Program> programs = {
        {"voltary",
         "Usage: voltary [/OPTION]... [D:]",
         {"/NP", "/NW", "/NS", "/AC", "/Fname", "/F?", "/SD", "/CO", "/Px", "/Rx", "D:", "/IP",
          "/ALIAS", "/NZ", "/NZC", "VOLTARY", "dos.conf", "voltary.conf"}},
        {"volview",
         "Usage: volview /OPTION...",
         {"/Fname", "/Px", "/S", "/Vvolume", "/Aarchive", "/Wpattern", "/Ccomment", "/U", "/D",
          "/SIZE", "/Ex", "voltary.conf", "dos.conf"}},
        {"qm", "Usage: qm", {"qm.ini", "dos.conf"}},
        {"qmsetup", "Usage: qmsetup [/NEW]", {"/NEW", "qm.ini", "dos.conf"}},
    };
    return programs;
}

}  // namespace install_test
