#pragma once

namespace voltary {

// What `voltary --help` prints: the options for a Linux user. The DOS usage text
// still answers any option it does not know.
inline constexpr const char* kLinuxHelp =
    R"(Usage: voltary [/OPTION]... [D:]
Catalogues disks (DOS drives: host directories, USB sticks, CDs, disk images)
into catalog files, one record per file and per archive member, and finds,
comments and lists the catalogued files, in an 80 x 25 text screen.

DOS-style options, separated by a slash, dash or blank; the environment variable
VOLTARY may hold more, read before the command line:
  /NP         no pause after cataloguing, or before reading a disk
  /NW         no warning when a disk's label is already in the catalog
  /NS         no status indicators
  /AC         type file comments on the fly
  /Fname      use the catalog NAME (default VOLTARY); /F? picks one from a list
  /SD  /CO    default report type: with sub-directories, with comments
  /Px         printer format x: 0 files+stats, 1 files+comments, 2 both
  /Rx         report to x: 1 screen, 2 LPT1, 3 LPT2, 4 disk file, 5 ask
  D:          catalogue the disks in drive D:
  /IP         pause at start for the disk that holds the catalog files
  /ALIAS      allow overriding a disk's label
  /NZ         take a ZIP file comment only when extracting its files
  /NZC        do not copy the main ZIP comment to uncommented entries
  --help      show this help and exit
  --version   show the version and exit
Any other option shows the DOS usage text and exits with code 1.

Configuration: ${XDG_CONFIG_HOME:-~/.config}/voltary/dos.conf (drives, labels,
printers, memory, sound, delays) and voltary.conf (colours, limits, catalog
folder).
Exit codes: 0 after Exit To DOS, 1 after the usage text or a stop at start-up.
More: man voltary, man 5 dos.conf, and README.md and docs/ in share/doc/voltary.
)";

}  // namespace voltary
