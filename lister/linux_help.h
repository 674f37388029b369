#pragma once

namespace volview {

// What `volview --help` prints: the options for a Linux user. The DOS usage text
// stays the answer to no options or a bad one.
inline constexpr const char* kLinuxHelp =
    R"(Usage: volview /OPTION...
Writes one report of a voltary catalog to standard output, for a file, a pipe or
a printer. It reads the catalog and never changes it.

DOS-style options, each after a slash; the last report option wins:
  /Fname      use the catalog NAME (default VOLTARY); no blank after /F
  /Px         format x: 0 names+statistics, 1 names+comments, 2 both
  /S          summary of the catalogued disks
  /Vvolume    files of the volume with that label
  /Aarchive   members of that archive
  /Wpattern   files that match the DOS wildcard pattern
  /Ccomment   files whose comment holds the text
  /U          files that are unique in the catalog
  /D          files that have duplicates
  /SIZE       with /U and /D: the size counts too
  /Ex         everything, sorted by x: 0 name, 1 extension, 2 directory,
              3 volume, 4 archive, 5 comment, 6 date and time
  --help      show this help and exit
  --version   show the version and exit
No option, or one it does not know, writes the DOS usage text (exit code 1).

Configuration: catalogDirectory in voltary.conf says where the catalogs are, and
dos.conf maps the drives; both in ${XDG_CONFIG_HOME:-~/.config}/voltary/.
Exit codes: 0 after a report, 1 for usage or nothing to do, 2 for a catalog or
summary file error.
More: man volview, man 5 dos.conf, and README.md and docs/ in share/doc/voltary.
)";

}  // namespace volview
