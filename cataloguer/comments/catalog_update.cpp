#include "cataloguer/comments/catalog_update.h"

#include <span>

#include "cataloguer/shell/runtime_error.h"

namespace voltary {
namespace {

// What a short write of a full disk ends the program with.
constexpr dos::Error kDiskWriteError = 101;

}  // namespace

void OpenCatalogForUpdate(Cataloguer& c) {
    CheckIo(c.sv.dos.Open(c.catalog.catalogPath, dos::OpenMode::kReadWrite,
                          static_cast<std::int32_t>(kCatalogRecordSize), c.catalog.input));
}

void WriteCatalogRecordAt(Cataloguer& c, std::int16_t recordNumber, const CatalogRecord& record) {
    CatalogRecordBytes bytes{};
    EncodeCatalogRecord(record, std::span<std::uint8_t, kCatalogRecordSize>(bytes));
    std::int32_t done = 0;
    CheckIo(c.catalog.input.Seek(recordNumber));
    CheckIo(c.catalog.input.Write(bytes.data(), 1, done));
    if (done != 1) throw RuntimeError(kDiskWriteError);
}

}  // namespace voltary
