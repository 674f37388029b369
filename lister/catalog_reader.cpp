#include "lister/catalog_reader.h"

#include <span>

namespace volview {

bool CatalogReader::CountRecords(const std::string& path, std::int32_t& records) {
    dos::File file;
    if (dos_.Open(path, dos::OpenMode::kRead, voltary::kCatalogRecordSize, file) != dos::kOk)
        return false;
    const bool counted = file.Size(records) == dos::kOk;
    file.Close();
    return counted;
}

bool CatalogReader::Open(const std::string& path) {
    held_ = next_ = 0;
    return dos_.Open(path, dos::OpenMode::kRead, voltary::kCatalogRecordSize, file_) == dos::kOk;
}

bool CatalogReader::Next(voltary::CatalogRecord& record) {
    if (next_ == held_) {
        std::int32_t done = 0;
        if (file_.Read(buffer_.data(), kReadBufferRecords, done) != dos::kOk || done <= 0)
            return false;
        held_ = done;
        next_ = 0;
    }
    const std::uint8_t* bytes = buffer_.data() + next_ * voltary::kCatalogRecordSize;
    record =
        voltary::DecodeCatalogRecord(std::span<const std::uint8_t, voltary::kCatalogRecordSize>(
            bytes, voltary::kCatalogRecordSize));
    ++next_;
    return true;
}

}  // namespace volview
