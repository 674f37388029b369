#include "cataloguer/comments/catalog_update.h"

#include <span>

#include "cataloguer/ui/runtime_error.h"

namespace voltary {
namespace {

// What a short write of a full disk ends the program with.
constexpr dos::Error kDiskWriteError = 101;

}  // namespace

void OpenCatalogForUpdate(Cataloguer& cataloguer) {
    CheckIo(cataloguer.services.dos.Open(
        cataloguer.tables.catalog.catalogPath, dos::OpenMode::kReadWrite,
        static_cast<std::int32_t>(kCatalogRecordSize), cataloguer.tables.catalog.input));
}

void WriteCatalogRecordAt(CatalogTables& tables, std::int16_t recordNumber,
                          const CatalogRecord& record) {
    dos::File& file = tables.catalog.input;
    CatalogRecordBytes bytes{};
    CatalogRecordBytes old{};
    EncodeCatalogRecord(record, std::span<std::uint8_t, kCatalogRecordSize>(bytes));
    std::int32_t had = 0;
    CheckIo(file.Seek(recordNumber));
    CheckIo(file.Read(old.data(), 1, had));
    CheckIo(file.Seek(recordNumber));
    std::int32_t done = 0;
    const dos::Error error = file.Write(bytes.data(), 1, done);
    if (error == dos::kOk && done == 1) return;
    // A write that failed part way may have put down part of the record: the old one goes
    // back, so that every record is whole, the old or the new, when the program stops.
    if (had == 1 && file.Seek(recordNumber) == dos::kOk) file.Write(old.data(), 1, had);
    throw RuntimeError(error != dos::kOk ? error : kDiskWriteError);
}

void CloseCatalogAfterUpdate(CatalogTables& tables) {
    // The records written in place reach the disk before the editor or the import is left.
    const dos::Error flushed = tables.catalog.input.Flush();
    const dos::Error closed = tables.catalog.input.Close();
    CheckIo(flushed);
    CheckIo(closed);
}

}  // namespace voltary
