/*
 * Writes the lister's usage text, one output line per row, when the command line cannot be parsed
 * as a report request; the caller then exits with kExitFailed.
 */
#include "lister/lister.h"

namespace volview {

void WriteUsage(ReportOutput& out) {
    out.Line();
    // The option letters listed here are the ones whose results RunReport dispatches on, one
    // report per letter.
    out.Line("Usage:  VOLVIEW parameters (each must be separated by a slash or a space)");
    out.Line();
    out.Line("  /Ffilename - Use this file for the catalog (Default is VOLTARY).");
    out.Line("               NOTE:  No space is allowed between the filename and the /F.");
    out.Line("  /Px        - Set printer output format to report type x, where x is:");
    out.Line("               0 - Filenames + Statistics     1 - Filenames + Comments");
    out.Line("               2 - Filenames + Statistics + Comments");
    out.Line("  /S         - Show a summary report.");
    out.Line("  /Vvolume   - Show files for a volume report for the volume label specified.");
    out.Line("  /Aarchive  - Show files for an archive report for the archive specified.");
    out.Line("  /Wpattern  - Show files for a DOS wildcard mask based on the pattern given.");
    out.Line("  /Ccomment  - Show files containing the comment substring specified.");
    out.Line("  /U         - Show all files that are unique in the catalog file.");
    out.Line("  /D         - Show all files that have duplicates in the catalog file.");
    out.Line("  /SIZE      - Use the file size as an additional criteria in generating the");
    out.Line("               unique/duplicate file reports.");
    // /E0 lists in catalog order without sorting, while 1 to 6 go through the external sort; that
    // difference is why the note below warns of a delay.
    out.Line("  /Ex        - Show everything sorted by x, where x is:");
    out.Line("               0 - File Name    1 - File Extension  2 - Subdirectory");
    out.Line("               3 - Volume Name  4 - Archive ID      5 - Comment");
    out.Line("               6 - Date/Time");
    out.Line();
    // The sort reads the whole catalog before it hands back the first record, so nothing is shown
    // until then.
    out.Line("Note:  When printing everything (/E) sorted by options 1 to 6, some processing");
    out.Line("       must be carried out before you will see any results on the screen.");
}

}  // namespace volview
