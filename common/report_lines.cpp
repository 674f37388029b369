#include "common/report_lines.h"

#include <algorithm>

#include "common/text_forms.h"

namespace voltary {
namespace {

// Fit, appended in place: the listing builds one line per record of the catalog.
void AppendFitted(std::string& line, std::string_view text, std::size_t n) {
    const std::size_t used = std::min(text.size(), n);
    line.append(text.data(), used).append(n - used, ' ');
}

}  // namespace

std::string ColumnHeaderLine(int printerFormat) {
    switch (printerFormat) {
        case kFormatComments:
            return std::string("-- P a t h --") + "Filename.ext  Volume ID  Archive  " + " Comment";
        case kFormatStatisticsComments:
            return std::string("-- P a t h --") + "Filename.ext  Volume ID  Archive  " +
                   "  File Size    D a t e    Time Attr Comment";
        default:
            return std::string("- P a t h -") + "Filename.ext  Volume ID  Archive  " +
                   " File Size    D a t e    Time Attr";
    }
}

std::string ListingLine(const CatalogRecord& record, int printerFormat) {
    const bool withComment =
        printerFormat == kFormatComments || printerFormat == kFormatStatisticsComments;
    std::string line;
    line.reserve(128);  // one allocation per line: listings run to 32,767 lines
    AppendFitted(line, record.subdirectory.view(), withComment ? 13 : 11);
    AppendFitted(line, record.fileName.view(), 13);
    AppendFitted(line, record.volumeId.view(), 12);
    AppendFitted(line, record.archiveId.view(), 9);
    if (withComment) line += ' ';
    if (printerFormat != kFormatComments) {
        AppendSizeText(line, record.fileSize);
        line += ' ';
        AppendDateText(line, record.dateTime);
        line += ' ';
        AppendTimeText(line, record.dateTime, 2);
        line += ' ';
        AppendAttributeText(line, record.attr);
        if (withComment) line += ' ';
    }
    if (withComment) line += record.comment.view();
    return line;
}

}  // namespace voltary
