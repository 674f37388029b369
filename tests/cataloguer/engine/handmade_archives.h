#pragma once

// RAR and CAB files written byte by byte from the published format descriptions: Debian
// has no RAR writer, and no CAB writer that makes a cabinet of a set or stores a DOS time
// of our choosing. Members are stored (no compression) with correct CRCs, so that lsar
// can check them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive_test_support.h"

namespace voltary::testing {

inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

// DOS date and time in one 32-bit field, the date in the high half.
inline std::uint32_t DosStamp(int year, int month, int day, int hour, int minute, int second) {
    return std::uint32_t{DosDate(year, month, day)} << 16 | DosTime(hour, minute, second);
}

struct HandmadeMember {
    std::string name;  // as stored: "DOCS\\GUIDE.DOC" in RAR 4, UTF-8 in RAR 5
    std::string data;
    std::uint32_t time = 0;  // RAR 4 and CAB: DOS stamp; RAR 5: seconds since 1970 UTC
    bool continues = false;  // goes on in the next volume
};

// RAR 4 (2.9 format). Every block: CRC (low 16 bits of the CRC-32 of the rest), type, flags,
// size; file blocks add sizes, host, CRC, DOS time, version, method, name size, attributes.
class Rar4 {
  public:
    static constexpr unsigned kVolume = 0x0001, kFirstVolume = 0x0100, kNewNumbering = 0x0010,
                              kEncryptedHeaders = 0x0080;

    static std::string Make(const std::vector<HandmadeMember>& members, unsigned mainFlags = 0) {
        Bytes out;
        out.Raw(std::string("Rar!\x1A\x07\x00", 7));
        out.Raw(Block(0x73, mainFlags, std::string(6, '\0')));
        bool continues = false;
        for (const HandmadeMember& m : members) {
            Bytes file;
            file.U32(static_cast<std::uint32_t>(m.data.size()))
                .U32(static_cast<std::uint32_t>(m.data.size()))
                .U8(0)  // host: MS-DOS
                .U32(Crc32(m.data))
                .U32(m.time)
                .U8(20)    // version needed: 2.0
                .U8(0x30)  // method: store
                .U16(static_cast<unsigned>(m.name.size()))
                .U32(0x20)
                .Raw(m.name);
            // 0x8000: a size of data follows the block; 0x02: split into the next volume.
            out.Raw(Block(0x74, 0x8000 | (m.continues ? 0x02 : 0), file.Str())).Raw(m.data);
            continues = continues || m.continues;
        }
        // End of archive; 0x0001: a next volume follows.
        out.Raw(Block(0x7B, 0x4000 | (continues ? 0x0001 : 0), ""));
        return out.Str();
    }

    // A main header that says the rest is encrypted, and bytes that stand for it.
    static std::string EncryptedHeaders() {
        Bytes out;
        out.Raw(std::string("Rar!\x1A\x07\x00", 7));
        out.Raw(Block(0x73, kEncryptedHeaders, std::string(6, '\0')));
        for (int i = 0; i < 64; ++i) out.U8(static_cast<unsigned>(i * 37));
        return out.Str();
    }

  private:
    static std::string Block(unsigned type, unsigned flags, const std::string& fields) {
        Bytes rest;
        rest.U8(type).U16(flags).U16(static_cast<unsigned>(7 + fields.size())).Raw(fields);
        Bytes block;
        block.U16(Crc32(rest.Str()) & 0xFFFF).Raw(rest.Str());
        return block.Str();
    }
};

// RAR 5. Every header: CRC-32 of what follows it, then size, type, flags and fields as
// variable-length numbers (7 bits a byte, low first).
class Rar5 {
  public:
    static std::string Make(const std::vector<HandmadeMember>& members, bool volume = false) {
        Bytes out;
        out.Raw(std::string("Rar!\x1A\x07\x01\x00", 8));
        out.Raw(Header(Vint(1) + Vint(0) + Vint(volume ? 1 : 0)));  // main: archive flags
        bool continues = false;
        for (const HandmadeMember& m : members) {
            // Header flags: 0x0002 data area, 0x0010 continues in the next volume. File flags:
            // 0x0002 Unix time present, 0x0004 CRC present.
            Bytes fixed;
            fixed.U32(m.time).U32(Crc32(m.data));
            const std::string fields = Vint(2) + Vint(0x0002 | (m.continues ? 0x0010 : 0)) +
                                       Vint(m.data.size()) + Vint(0x0006) + Vint(m.data.size()) +
                                       Vint(0x20) + fixed.Str() +
                                       Vint(0) /* compression: version 0, store */ +
                                       Vint(1) /* host: Unix */ + Vint(m.name.size()) + m.name;
            out.Raw(Header(fields)).Raw(m.data);
            continues = continues || m.continues;
        }
        out.Raw(Header(Vint(5) + Vint(0) + Vint(continues ? 1 : 0)));  // end: not the last
        return out.Str();
    }

    // The archive encryption header (type 4): version, flags, KDF count, salt; all headers
    // after it are encrypted.
    static std::string EncryptedHeaders() {
        Bytes out;
        out.Raw(std::string("Rar!\x1A\x07\x01\x00", 8));
        out.Raw(Header(Vint(4) + Vint(0) + Vint(0) + Vint(0) + std::string(1, '\x0F') +
                       std::string(16, '\x5A')));
        for (int i = 0; i < 64; ++i) out.U8(static_cast<unsigned>(i * 37));
        return out.Str();
    }

  private:
    static std::string Vint(std::uint64_t n) {
        std::string out;
        do {
            const auto low = static_cast<char>(n & 0x7F);
            n >>= 7;
            out += static_cast<char>(low | (n != 0 ? 0x80 : 0));
        } while (n != 0);
        return out;
    }
    static std::string Header(const std::string& fields) {
        const std::string sized = Vint(fields.size()) + fields;
        Bytes header;
        header.U32(Crc32(sized)).Raw(sized);
        return header.Str();
    }
};

// A cabinet with one uncompressed folder. Header (36 bytes), the names of the next cabinet
// and its disk when it belongs to a set, the folder, the files (size, offset in the folder,
// folder, DOS date, DOS time, attributes, name), then one data block (checksum 0: none).
inline std::string Cabinet(const std::vector<HandmadeMember>& members, bool nextCabinet = false) {
    const std::string setNames = nextCabinet ? std::string("NEXT.CAB\0DISK2\0", 15) : "";
    Bytes files, data;
    for (const HandmadeMember& m : members) {
        files.U32(static_cast<std::uint32_t>(m.data.size()))
            .U32(static_cast<std::uint32_t>(data.Size()))
            .U16(0)
            .U16(m.time >> 16)
            .U16(m.time & 0xFFFF)
            .U16(0x20)
            .Raw(m.name)
            .U8(0);
        data.Raw(m.data);
    }
    const std::size_t folderAt = 36 + setNames.size();
    const std::size_t filesAt = folderAt + 8;
    const std::size_t dataAt = filesAt + files.Size();
    const std::size_t total = dataAt + 8 + data.Size();
    Bytes out;
    out.Raw("MSCF").U32(0).U32(static_cast<std::uint32_t>(total)).U32(0);
    out.U32(static_cast<std::uint32_t>(filesAt)).U32(0).U8(3).U8(1);
    out.U16(1).U16(static_cast<unsigned>(members.size())).U16(nextCabinet ? 2 : 0).U16(0x1234);
    out.U16(0).Raw(setNames);
    out.U32(static_cast<std::uint32_t>(dataAt)).U16(1).U16(0);  // one data block, no compression
    out.Raw(files.Str());
    out.U32(0).U16(static_cast<unsigned>(data.Size())).U16(static_cast<unsigned>(data.Size()));
    out.Raw(data.Str());
    return out.Str();
}

}  // namespace voltary::testing
