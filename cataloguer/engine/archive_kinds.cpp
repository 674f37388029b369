#include "cataloguer/engine/archive_kinds.h"

#include <array>
#include <string>

#include "cataloguer/engine/archive_readers.h"
#include "common/catalog_record.h"

namespace voltary {
namespace {

constexpr std::array<ArchiveKind, 8> kKinds = {{
    {"ZIP", "ZIP", kKindZip, ArchiveReader::kZip},
    {"LZH", "LHARC", kKindLzh, ArchiveReader::kLharc},
    {"ARC", "ARC", kKindArc, ArchiveReader::kArc},
    {"PAK", "PAK", kKindPak, ArchiveReader::kArc},
    {"ZOO", "ZOO", kKindZoo, ArchiveReader::kZoo},
    {"DWC", "DWC", kKindDwc, ArchiveReader::kDwc},
    {"LBR", "LIBRARY", kKindLbr, ArchiveReader::kLbr},
    {"LZS", "LARC", kKindLzs, ArchiveReader::kLharc},
}};

}  // namespace

const ArchiveKind* ArchiveKindOf(std::string_view paddedName) {
    if (paddedName.size() < 12) return nullptr;
    const std::string_view extension = paddedName.substr(9, 3);
    for (const ArchiveKind& kind : kKinds)
        if (kind.extension == extension) return &kind;
    return nullptr;
}

int ReadArchive(const ArchiveKind& kind, dos::Dos& dos, std::string_view baseName,
                std::string_view filespec, const DaylightSavingTable& summerTime,
                const FilesFoundUpdate& filesFound, MemberTable& table,
                LpText<30>& mainZipComment) {
    mainZipComment = {};
    const std::string name = std::string(baseName) + "." + std::string(kind.extension);
    switch (kind.reader) {
        case ArchiveReader::kZip:
            return ZipRead(dos, name, filespec, table, mainZipComment, filesFound);
        case ArchiveReader::kLharc:
            return LharcRead(dos, name, filespec, table, filesFound);
        case ArchiveReader::kArc:
            return ArcRead(dos, name, filespec, table, filesFound);
        case ArchiveReader::kZoo:
            return ZooRead(dos, name, filespec, table, filesFound);
        case ArchiveReader::kDwc:
            return DwcRead(dos, name, filespec, table, summerTime, filesFound);
        case ArchiveReader::kLbr:
            return LbrRead(dos, name, filespec, table, filesFound);
    }
    return 0;
}

}  // namespace voltary
