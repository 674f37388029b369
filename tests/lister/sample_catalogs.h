#pragma once

#include <string>
#include <vector>

#include "volview_fixture.h"

namespace volview_test {

// Catalog VOLTARY: DOC.TXT, three GAME.EXE on DISK1-3 (the last with another size), the
// archive PKZ.ZIP on MY DISK with its member NOTES.DOC, and ZED on volume OL2.
enum MainRecord { kDoc, kGame1, kGame2, kGame3, kNotes, kPkz, kZed };
extern const std::vector<Rec> kMain;
// Its listing lines in printer formats 0, 1 and 2.
extern const std::vector<std::string> kMainLines[3];

// Catalog SORTS: five names whose order differs for each sort key.
enum SortsRecord { kAlpha, kBravo, kCharlie, kDelta, kEcho };
extern const std::vector<Rec> kSorts;
extern const std::vector<std::string> kSortsLines[3];

extern const char* const kColumnHeader[3];

// The header of a report as the lister writes it, after its first empty line, with the
// stamps as WithoutStamps leaves them.
std::string Header(const std::string& titleLine, const std::string& catalog = "VOLTARY ");
// A file report: header, the column header of the format, an empty line, then the lines.
std::string FileReport(const std::string& titleLine, int format,
                       const std::vector<std::string>& lines,
                       const std::string& catalog = "VOLTARY ");

// The catalogs written to C:\CAT, and a summary file with two volumes.
void WriteSamples(const Sandbox& sandbox);

}  // namespace volview_test
