/*
 * Fills the report entries of the main menu's operation table with the report functions, so the
 * menu runs the summary, searches, wildcard, comment and sorted listings through them.
 */
#include "cataloguer/reports/report_operations.h"

#include "cataloguer/reports/disk_summary.h"
#include "cataloguer/reports/file_searches.h"
#include "cataloguer/reports/sorted_reports.h"

namespace voltary {

void InstallReportOperations(MenuOperations& operations) {
    operations.diskSummary = DiskSummary;
    operations.filesForVolume = FilesForVolume;
    operations.filesForArchive = FilesForArchive;
    operations.filesByWildcard = FilesByWildcard;
    operations.sortedListings = SortedListings;
    operations.filesByComment = FilesByComment;
}

}  // namespace voltary
