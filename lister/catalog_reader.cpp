/*
 * Serves catalog records one at a time from a buffer that holds up to kReadBufferRecords records;
 * Next refills it with one block read whenever every held record has been handed out.
 */
#include "lister/catalog_reader.h"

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

const std::uint8_t* CatalogReader::Next() {
    if (next_ == held_) {
        std::int32_t done = 0;
        if (file_.Read(buffer_.data(), kReadBufferRecords, done) != dos::kOk || done <= 0)
            return nullptr;
        held_ = done;
        next_ = 0;
    }
    // The returned pointer stays valid only until a later Next refills the buffer and overwrites
    // it.
    return buffer_.data() + static_cast<std::size_t>(next_++) * voltary::kCatalogRecordSize;
}

}  // namespace volview
