/*
 * Maps a command name to its handler by a linear search of a fixed table of 21 names, where the
 * aliases CHDIR, ERASE, MKDIR, RMDIR and RENAME share one handler with their short forms.
 */
#include "platform/command/builtins.h"

#include <array>
#include <utility>

namespace dos {

Builtin FindBuiltin(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Builtin>, 21> kTable = {{
        {"CD", CmdCd},      {"CHDIR", CmdCd},  {"CLS", CmdCls},   {"COPY", CmdCopy},
        {"DEL", CmdDel},    {"ERASE", CmdDel}, {"DIR", CmdDir},   {"ECHO", CmdEcho},
        {"EXIT", CmdExit},  {"MD", CmdMd},     {"MKDIR", CmdMd},  {"PAUSE", CmdPause},
        {"RD", CmdRd},      {"RMDIR", CmdRd},  {"REM", CmdRem},   {"REN", CmdRen},
        {"RENAME", CmdRen}, {"SET", CmdSet},   {"TYPE", CmdType}, {"VER", CmdVer},
        {"VOL", CmdVol},
    }};
    for (const auto& [builtinName, builtin] : kTable) {
        // The comparison is exact and case-sensitive, so a caller has to upper-case the name
        // first.
        if (builtinName == name) return builtin;
    }
    return nullptr;
}

}  // namespace dos
