#include "common/report_lines.h"

#include "common/text_forms.h"

namespace voltary {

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
    std::string line = Fit(record.subdirectory.view(), withComment ? 13 : 11);
    line += Fit(record.fileName.view(), 13);
    line += Fit(record.volumeId.view(), 12);
    line += Fit(record.archiveId.view(), 9);
    const std::string statistics = SizeText(record.fileSize) + " " + DateText(record.dateTime) +
                                   " " + TimeText(record.dateTime, 2) + " " +
                                   AttributeText(record.attr);
    if (printerFormat == kFormatComments) {
        line += " ";
        line += record.comment.view();
    } else if (printerFormat == kFormatStatisticsComments) {
        line += " " + statistics + " ";
        line += record.comment.view();
    } else {
        line += statistics;
    }
    return line;
}

}  // namespace voltary
