#pragma once

#include <string>
#include <string_view>

#include "platform/command/command_session.h"

namespace dos {

// An internal command: `args` is everything behind its name, the character that ended
// the name included ("." of "cd..", "/" of "dir/w", the blank of "echo x").
using Builtin = void (*)(CommandSession& session, std::string_view args);

// The internal command of an upper-case name, or nullptr.
Builtin FindBuiltin(std::string_view name);

void CmdCd(CommandSession& session, std::string_view args);
void CmdCls(CommandSession& session, std::string_view args);
void CmdCopy(CommandSession& session, std::string_view args);
void CmdDel(CommandSession& session, std::string_view args);
void CmdDir(CommandSession& session, std::string_view args);
void CmdEcho(CommandSession& session, std::string_view args);
void CmdExit(CommandSession& session, std::string_view args);
void CmdMd(CommandSession& session, std::string_view args);
void CmdPause(CommandSession& session, std::string_view args);
void CmdRd(CommandSession& session, std::string_view args);
void CmdRem(CommandSession& session, std::string_view args);
void CmdRen(CommandSession& session, std::string_view args);
void CmdSet(CommandSession& session, std::string_view args);
void CmdType(CommandSession& session, std::string_view args);
void CmdVer(CommandSession& session, std::string_view args);
void CmdVol(CommandSession& session, std::string_view args);

// "X:": makes the drive current; one beyond the last drive is refused.
void ChangeDrive(CommandSession& session, int drive);
// "Press any key to continue . . ." and one key from the command's input.
void PauseForKey(CommandSession& session);
// The volume label of a drive (0 = A:), "" when it has none.
Error ReadVolumeLabel(Dos& dos, int drive, std::string& label);
// The 11-character name form of a pattern applied to a name, as REN and COPY make target
// names: "?" takes the name's character, anything else stands ("*.BAK" of "A.TXT" is
// "A.BAK").
std::string ApplyNamePattern(std::string_view pattern, std::string_view name);

}  // namespace dos
