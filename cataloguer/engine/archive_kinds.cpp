/*
 * Maps a file's padded 8.3 name to its archive kind through a fixed table, then runs that kind's
 * reader on the dotted DOS name rebuilt from it. Rows are searched in order, and the first whose
 * extensions hold the name's extension wins. PAK shares the ARC reader, and LZS shares the LHarc
 * reader.
 */
#include "cataloguer/engine/archive_kinds.h"

#include <algorithm>
#include <string>

#include "cataloguer/engine/automatic_comments.h"
#include "common/catalog_record.h"

namespace voltary {
namespace {

// A new kind is a reader (one file, of the ArchiveReader form) and a row here, with its
// member code in common/catalog_record.h and the code's text in common/text_forms.cpp.
constexpr std::array<ArchiveKind, 16> kKinds = {{
    {{"ZIP"}, "ZIP", kKindZip, ZipRead},
    {{"LZH"}, "LHARC", kKindLzh, LharcRead},
    {{"ARC"}, "ARC", kKindArc, ArcRead},
    {{"PAK"}, "PAK", kKindPak, ArcRead},
    {{"ZOO"}, "ZOO", kKindZoo, ZooRead},
    {{"DWC"}, "DWC", kKindDwc, DwcRead},
    {{"LBR"}, "LIBRARY", kKindLbr, LbrRead},
    {{"LZS"}, "LARC", kKindLzs, LharcRead},
    {{"TAR"}, "TAR", kKindTar, TarRead},
    {{"TGZ", "TAZ"}, "TGZ", kKindTgz, TgzRead},
    {{"GZ"}, "GZ", kKindGz, GzRead},
    {{"BZ2", "TBZ", "TB2"}, "BZ2", kKindBz2, Bz2Read},
    {{"XZ", "TXZ"}, "XZ", kKindXz, XzRead},
    {{"7Z"}, "7Z", kKind7z, SevenZipRead},
    {{"RAR"}, "RAR", kKindRar, RarRead},
    {{"CAB"}, "CAB", kKindCab, CabRead},
}};

std::string_view ExtensionOf(std::string_view paddedName) {
    if (paddedName.size() < 12) return {};
    // Characters 10 to 12 of "GAMES   .GZ " give "GZ ", then "GZ". A name shorter than 12
    // characters has no extension.
    std::string_view extension = paddedName.substr(9, 3);
    while (!extension.empty() && extension.back() == ' ') extension.remove_suffix(1);
    return extension;
}

}  // namespace

const ArchiveKind* ArchiveKindOf(std::string_view paddedName) {
    const std::string_view extension = ExtensionOf(paddedName);
    // An all-blank extension returns null here, so the empty slots of a row's extensions never
    // match.
    if (extension.empty()) return nullptr;
    for (const ArchiveKind& kind : kKinds)
        if (std::find(kind.extensions.begin(), kind.extensions.end(), extension) !=
            kind.extensions.end())
            return &kind;
    return nullptr;
}

int ReadArchive(const ArchiveKind& kind, dos::Dos& dos, std::string_view paddedName,
                std::string_view filespec, const DaylightSavingTable& summerTime,
                const FilesFoundUpdate& filesFound, MemberTable& table,
                LpText<30>& mainZipComment) {
    // Emptied before any reader runs, so a reader that never writes it leaves it empty.
    mainZipComment = {};
    // "GAMES   .ZIP" becomes "GAMES.ZIP", the name the reader opens in the current directory.
    const std::string name = BaseNameOf(paddedName) + "." + std::string(ExtensionOf(paddedName));
    return kind.reader({dos, name, filespec, table, filesFound, summerTime, &mainZipComment});
}

}  // namespace voltary
