#pragma once

namespace qm {

// What `qm --help` prints; qm itself takes no options.
inline constexpr const char* kLinuxHelp =
    R"(Usage: qm
A menu shell and file manager with a Swedish interface, in an 80 x 25 text
screen: the files of the current directory, a DOS command line, and ten menus of
ten commands each (F10) from the menu file qm.ini. F1 shows the keys.

It takes no options; other arguments are ignored.
  --help      show this help and exit
  --version   show the version and exit

Configuration: qm.ini in the directory qm starts in (qmsetup edits it), and
${XDG_CONFIG_HOME:-~/.config}/voltary/dos.conf (drives, printers, sound).
Exit code: 1 after Avsluta (Alt-Q or Alt-X).
More: man qm, man qmsetup, man 5 dos.conf, and README.md and docs/ in
share/doc/voltary.
)";

}  // namespace qm
