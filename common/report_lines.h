#pragma once

#include <string>

#include "common/catalog_record.h"

namespace voltary {

// printerFormat: what a printed file listing shows of each record.
inline constexpr int kFormatStatistics = 0;
inline constexpr int kFormatComments = 1;
inline constexpr int kFormatStatisticsComments = 2;

// The column header line of a printed file listing, without line end.
std::string ColumnHeaderLine(int printerFormat);

// One record of a printed file listing, without line end. With format 2 and a size below
// 1,000,000,000 the name stands in columns 14-25, the volume in 27-37 and the comment from
// column 84 on, where the comment import reads them back.
std::string ListingLine(const CatalogRecord& record, int printerFormat);
// The same appended to `out`: a listing writes one per record.
void AppendListingLine(std::string& out, const CatalogRecord& record, int printerFormat);

}  // namespace voltary
