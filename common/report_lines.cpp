/*
 * Builds the printed file-listing lines. ColumnHeaderLine gives the heading for each printer
 * format. AppendListingLine lays one record out in fixed-width columns inside a stack buffer and
 * appends the filled part, and ListingLine wraps it for a single string. The format sets the path
 * width and whether the statistics and the comment appear.
 */
#include "common/report_lines.h"

#include <algorithm>

#include "common/text_forms.h"

namespace voltary {

std::string ColumnHeaderLine(int printerFormat) {
    switch (printerFormat) {
        case kFormatComments:
            // The comment formats use a path heading of 13 characters, not 11, matching the path
            // width chosen at the start of AppendListingLine.
            return std::string("-- P a t h --") + "Filename.ext  Volume ID  Archive  " + " Comment";
        case kFormatStatisticsComments:
            return std::string("-- P a t h --") + "Filename.ext  Volume ID  Archive  " +
                   "  File Size    D a t e    Time Attr Comment";
        default:
            return std::string("- P a t h -") + "Filename.ext  Volume ID  Archive  " +
                   " File Size    D a t e    Time Attr";
    }
}

void AppendListingLine(std::string& out, const CatalogRecord& record, int printerFormat) {
    const bool withComment =
        printerFormat == kFormatComments || printerFormat == kFormatStatisticsComments;
    // Fields 13 + 13 + 12 + 9, a blank, the statistics and the comment.
    char line[48 + 4 * (kLongestForm + 1) + decltype(record.comment)::kCapacity];
    // The path column is 13 wide when a comment follows and 11 otherwise, so the columns line up
    // with ColumnHeaderLine's path label.
    char* at = PutFitted(line, record.subdirectory.view(), withComment ? 13 : 11);
    at = PutFitted(at, record.fileName.view(), 13);
    at = PutFitted(at, record.volumeId.view(), 12);
    at = PutFitted(at, record.archiveId.view(), 9);
    if (withComment) *at++ = ' ';
    // Format 1 skips size, date, time and attributes. Formats 0 and 2 write them with a blank
    // between each, and only format 2 adds a blank after the attributes, so a format 0 line ends
    // right at the attribute text.
    if (printerFormat != kFormatComments) {
        at = PutSizeText(at, record.fileSize);
        *at++ = ' ';
        at = PutDateText(at, record.dateTime);
        *at++ = ' ';
        at = PutTimeText(at, record.dateTime, 2);
        *at++ = ' ';
        at = PutAttributeText(at, record.attr);
        if (withComment) *at++ = ' ';
    }
    // The comment is copied unpadded, so a comment line ends at the comment's last character.
    if (withComment) at = std::copy(record.comment.view().begin(), record.comment.view().end(), at);
    out.append(line, at);
}

std::string ListingLine(const CatalogRecord& record, int printerFormat) {
    std::string line;
    AppendListingLine(line, record, printerFormat);
    return line;
}

}  // namespace voltary
