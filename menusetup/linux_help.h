#pragma once

namespace qmsetup {

// What `qmsetup --help` prints.
inline constexpr const char* kLinuxHelp =
    R"(Usage: qmsetup [/NEW]
Edits qm.ini, the menu file of qm: the titles of its ten menus, the names and
command strings of their entries, the sort order of qm's file list and the
colours of its command area. Leaving the last screen saves the file.

  /NEW        when the current drive's root has no qm.ini, make one (ten empty
              menus, white on red, sorted by name) and edit it
  --help      show this help and exit
  --version   show the version and exit

Files: reads \qm.ini in the root of the current DOS drive and writes qm.ini
into the current directory. ${XDG_CONFIG_HOME:-~/.config}/voltary/dos.conf
maps the drives.
More: man qmsetup, man qm, man 5 dos.conf, and README.md and docs/ in
share/doc/voltary.
)";

}  // namespace qmsetup
