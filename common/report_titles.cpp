/*
 * Builds the headers of printed reports. ReportTitle picks a fixed title per kind and folds the
 * volume, archive, wildcard or comment context into it. DateTimeStamp renders the day and an
 * optional 12-hour time, and ReportTitleLine joins the two. PageHeaderLines puts that line between
 * blank lines under a banner holding the catalog name and page number.
 */
#include "common/report_titles.h"

#include <array>

#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::size_t kStampLimit = 80;

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int index) {
    // A day or month index outside the table yields an empty name rather than reading past the
    // array.
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : std::string_view();
}

std::string TwoDigits(int n) {
    // Values 0 to 9 get a leading zero and others are written whole: 7 gives "07" and 123 gives
    // "123".
    return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

std::string DateTimeStamp(const dos::DateTime& now, bool withTime) {
    std::string text = " on " + std::string(NameOf(kDayNames, now.dayOfWeek)) + " " +
                       std::string(NameOf(kMonthNames, now.month - 1)) + RightAligned(now.day, 3) +
                       "," + RightAligned(now.year, 4);
    if (withTime) {
        // 12 to 23 are PM and, except 12, lose 12; 0 to 11 are AM as they are (00 = midnight).
        const bool pm = now.hour >= 12;
        // Traced: hour 0 gives "00 AM", 11 gives "11 AM", 12 gives "12 PM", 13 gives "01 PM" and
        // 23 gives "11 PM".
        const int hour = now.hour > 12 ? now.hour - 12 : now.hour;
        text += " at " + TwoDigits(hour) + ":" + TwoDigits(now.minute) + ":" +
                TwoDigits(now.second) + (pm ? " PM" : " AM");
    }
    // A normal stamp such as " on Mon Jan  5,1990 at 08:05:07 AM" has 34 characters, so the
    // 80-character cut only bites on values whose numbers come out unusually wide.
    return text.substr(0, kStampLimit);
}

std::string ReportTitle(int kind, std::string_view context) {
    switch (kind) {
        case kReportSummary:
            return "              Disk Summary Report";
        case kReportVolume:
            return "    Listing of Files On Volume " + Fit(context, 11);
        case kReportArchive:
            return "     Listing of Files In Archive " + Fit(context, 8);
        case kReportWildcard:
            return "    Listing of Files Matching " + std::string(context);
        // Kinds 4 to 8 are written as bare numbers. Together with kReportByDateTime they form the
        // sorted-by-one-key range that begins at kReportByExtension.
        case 4:
            return "    Listing of ALL Files By File Extension";
        case 5:
            return "     Listing of ALL Files By Subdirectory";
        case 6:
            return "      Listing of ALL Files By Volume ID";
        case 7:
            return "       Listing of ALL Files By Archive ID";
        case 8:
            return "        Listing of ALL Files By Comment";
        case kReportByDateTime:
            return "       Listing of ALL Files By Date/Time";
        case kReportComment:
            return "Files For Comments Containing " + Fit(context, 30);
        case kReportUnique:
            return "  Listing of ALL Unique Files In The Catalog";
        case kReportDuplicates:
            return "Listing of ALL Duplicate Files In The Catalog";
        default:
            return {};
    }
}

std::string ReportTitleLine(int kind, std::string_view context, const dos::DateTime& now) {
    // Only the comment search report leaves the time out of its stamp.
    return ReportTitle(kind, context) + DateTimeStamp(now, kind != kReportComment);
}

std::vector<std::string> PageHeaderLines(std::string_view activeCatalog, int page, int kind,
                                         std::string_view context, const dos::DateTime& now) {
    // The catalog name is padded or cut to 8 characters. The page number is right-aligned in 6,
    // and a wider number is written whole because RightAligned then adds no padding.
    return {" ORBELAN V" + std::string(kProgramVersion) + " LISTING FOR ACTIVE CATALOG: " +
                Fit(activeCatalog, 8) + "    PAGE " + RightAligned(page, 6),
            "", ReportTitleLine(kind, context, now), ""};
}

}  // namespace voltary
