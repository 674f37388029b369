#include "common/sort_keys.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "common/little_endian.h"

namespace voltary {
namespace {

// Where the key fields lie in an encoded catalog record.
constexpr std::size_t kFileNameAt = 0, kSubdirectoryAt = 13, kVolumeIdAt = 27, kArchiveIdAt = 39,
                      kDateTimeAt = 52, kCommentAt = 57;
constexpr std::size_t kRecordNumberAt = kCatalogRecordSize;
static_assert(kRecordNumberAt + 2 == kSortItemSize);

// The counted characters of the text at `offset` with capacity n; a damaged length byte
// counts as the capacity, as LpText reads it.
std::string_view TextAt(const std::uint8_t* record, std::size_t offset, std::size_t n) {
    return {reinterpret_cast<const char*>(record + offset + 1),
            std::min<std::size_t>(record[offset], n)};
}

// The field that opens the key of `key` for the keys that join one field and fileName.
std::string_view FirstPart(const std::uint8_t* record, SortKey key, std::string_view fileName) {
    switch (key) {
        case SortKey::kExtension:
            return fileName.substr(std::min<std::size_t>(9, fileName.size()), 3);
        case SortKey::kSubdirectory:
            return TextAt(record, kSubdirectoryAt, 13);
        case SortKey::kVolume:
            return TextAt(record, kVolumeIdAt, 11);
        default:
            return TextAt(record, kArchiveIdAt, 8);
    }
}

// CompareText for the short texts of a record, eight bytes at a time: the order function
// runs for every comparison of a sort of up to 32,767 items.
[[gnu::always_inline]] inline int CompareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + k, 8);
        std::memcpy(&y, b.data() + k, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
    for (; k < n; ++k) {
        if (a[k] != b[k])
            return static_cast<unsigned char>(a[k]) < static_cast<unsigned char>(b[k]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

[[gnu::always_inline]] inline std::uint64_t BigEndianAt(const std::uint8_t* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return __builtin_bswap64(x);
}

// CompareBytes for texts of up to 16 characters inside a sort item, with 16 bytes readable
// at both: whole words are loaded and the bytes past the shorter text masked off.
[[gnu::always_inline]] inline int CompareShort(const std::uint8_t* a, std::size_t na,
                                               const std::uint8_t* b, std::size_t nb) {
    std::size_t rest = std::min(na, nb);
    std::uint64_t x = BigEndianAt(a), y = BigEndianAt(b);
    if (rest >= 8) {
        if (x != y) return x < y ? -1 : 1;
        rest -= 8;
        x = rest > 0 ? BigEndianAt(a + 8) : 0;
        y = rest > 0 ? BigEndianAt(b + 8) : 0;
    }
    const std::uint64_t mask = rest == 0 ? 0 : ~std::uint64_t{0} << (64 - 8 * rest);
    x &= mask;
    y &= mask;
    if (x != y) return x < y ? -1 : 1;
    return na == nb ? 0 : na < nb ? -1 : 1;
}

// A field of a sort item: where its characters start and how many count.
struct Field {
    const std::uint8_t* at;
    std::size_t size;
};

[[gnu::always_inline]] inline Field FieldAt(const std::uint8_t* record, std::size_t offset,
                                            std::size_t n) {
    return {record + offset + 1, std::min<std::size_t>(record[offset], n)};
}

[[gnu::always_inline]] inline int CompareFields(Field a, Field b) {
    return CompareShort(a.at, a.size, b.at, b.size);
}

// A key as up to three pieces of the encoded record, compared as one text without
// decoding the record or copying the key.
struct KeyPieces {
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    char dateText[12];  // the decimal form of dateTime for the date/time key

    KeyPieces(const KeyPieces&) = delete;  // the pieces may point into dateText
    KeyPieces& operator=(const KeyPieces&) = delete;

    void Add(std::string_view part) { parts[count++] = part; }

    KeyPieces(const std::uint8_t* record, SortKey key) {
        static constexpr std::string_view kBlanks = "                              ";
        const std::string_view fileName = TextAt(record, kFileNameAt, 12);
        switch (key) {
            case SortKey::kExtension:
            case SortKey::kSubdirectory:
            case SortKey::kVolume:
            case SortKey::kArchive:
                Add(FirstPart(record, key, fileName));
                break;
            case SortKey::kComment: {
                const std::string_view comment = TextAt(record, kCommentAt, 30);
                Add(comment);
                Add(kBlanks.substr(comment.size()));
                break;
            }
            case SortKey::kDateTime:
                Add(DecimalText(DateTimeOf(record)));
                break;
        }
        Add(fileName);
    }

    // Right-aligned in 12 characters; the packed value is unsigned.
    std::string_view DecimalText(std::uint32_t value) {
        std::size_t at = sizeof dateText;
        do {
            dateText[--at] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        std::fill_n(dateText, at, ' ');
        return {dateText, sizeof dateText};
    }

    static std::uint32_t DateTimeOf(const std::uint8_t* record) {
        return GetUint32(std::span<const std::uint8_t>(record, kCatalogRecordSize), kDateTimeAt);
    }

    std::string Text() const {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += parts[i];
        return text;
    }
};

// <0, 0 or >0 as the joined texts compare: unsigned bytes, a proper prefix first.
int CompareJoined(const KeyPieces& a, const KeyPieces& b) {
    std::size_t ia = 0, ib = 0;
    std::string_view ra = a.parts[0], rb = b.parts[0];
    for (;;) {
        while (ra.empty() && ++ia < a.count) ra = a.parts[ia];
        while (rb.empty() && ++ib < b.count) rb = b.parts[ib];
        if (ra.empty() || rb.empty()) return rb.empty() ? (ra.empty() ? 0 : 1) : -1;
        const std::size_t n = std::min(ra.size(), rb.size());
        if (const int c = CompareBytes(ra.substr(0, n), rb.substr(0, n)); c != 0) return c;
        ra.remove_prefix(n);
        rb.remove_prefix(n);
    }
}

}  // namespace

void EncodeSortItem(const CatalogRecord& record, std::int16_t recordNumber,
                    std::span<std::uint8_t, kSortItemSize> item) {
    EncodeCatalogRecord(record, item.first<kCatalogRecordSize>());
    PutInt16(item, kRecordNumberAt, recordNumber);
}

void EncodeSortItem(std::span<const std::uint8_t, kCatalogRecordSize> recordBytes,
                    std::int16_t recordNumber, std::span<std::uint8_t, kSortItemSize> item) {
    std::copy(recordBytes.begin(), recordBytes.end(), item.begin());
    PutInt16(item, kRecordNumberAt, recordNumber);
}

CatalogRecord SortItemRecord(std::span<const std::uint8_t, kSortItemSize> item) {
    return DecodeCatalogRecord(item.first<kCatalogRecordSize>());
}

std::int16_t SortItemRecordNumber(std::span<const std::uint8_t, kSortItemSize> item) {
    return GetInt16(item, kRecordNumberAt);
}

std::string SortKeyText(const CatalogRecord& record, SortKey key) {
    CatalogRecordBytes bytes;
    EncodeCatalogRecord(record, bytes);
    return KeyPieces(bytes.data(), key).Text();
}

namespace {

// The first key part of the keys that join one field and fileName.
[[gnu::always_inline]] inline Field FirstField(const std::uint8_t* record, SortKey key,
                                               Field fileName) {
    switch (key) {
        case SortKey::kExtension: {
            const std::size_t start = std::min<std::size_t>(9, fileName.size);
            return {fileName.at + start, std::min<std::size_t>(3, fileName.size - start)};
        }
        case SortKey::kSubdirectory:
            return FieldAt(record, kSubdirectoryAt, 13);
        case SortKey::kVolume:
            return FieldAt(record, kVolumeIdAt, 11);
        default:
            return FieldAt(record, kArchiveIdAt, 8);
    }
}

// Up to 32 key bytes as four big-endian words, zero past `size`. Two keys compare as
// their words and then their sizes: past the shorter key the longer one meets zeros, and
// a character equal to zero there makes it the longer, so a proper prefix still comes first.
struct KeyWords {
    std::array<std::uint64_t, 4> words;
    std::size_t size;
};

// The bits of the first n bytes (0 to 8) of a big-endian word.
[[gnu::always_inline]] inline std::uint64_t LeadingBytes(std::size_t n) {
    return n == 0 ? 0 : ~std::uint64_t{0} << (64 - 8 * n);
}

// How many of the bytes of word k lie inside the first `size` bytes.
[[gnu::always_inline]] inline std::size_t BytesInWord(std::size_t size, std::size_t k) {
    return size > 8 * k ? std::min<std::size_t>(size - 8 * k, 8) : 0;
}

[[gnu::always_inline]] inline KeyWords WordsOf(const std::uint8_t* bytes, std::size_t size) {
    KeyWords key{{}, size};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t valid = BytesInWord(size, k);
        key.words[k] = valid == 0 ? 0 : BigEndianAt(bytes + 8 * k) & LeadingBytes(valid);
    }
    return key;
}

[[gnu::always_inline]] inline int CompareWords(const KeyWords& a, const KeyWords& b) {
    for (std::size_t k = 0; k < 4; ++k) {
        if (a.words[k] != b.words[k]) return a.words[k] < b.words[k] ? -1 : 1;
    }
    return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
}

// A first field of up to 13 characters joined with fileName, as words.
[[gnu::always_inline]] inline KeyWords JoinedWords(Field first, Field fileName) {
    std::uint8_t joined[48] = {};
    std::memcpy(joined, first.at, 16);  // whole words; the bytes past the field are masked
    std::memcpy(joined + first.size, fileName.at, 16);
    return WordsOf(joined, first.size + fileName.size);
}

template <SortKey key>
bool Before(const std::uint8_t* a, const std::uint8_t* b) {
    const Field na = FieldAt(a, kFileNameAt, 12), nb = FieldAt(b, kFileNameAt, 12);
    if constexpr (key == SortKey::kDateTime) {
        // Right-aligned decimal texts of one width order non-negative values as numbers.
        const std::int32_t ta = KeyPieces::DateTimeOf(a), tb = KeyPieces::DateTimeOf(b);
        if (ta >= 0 && tb >= 0) return ta != tb ? ta < tb : CompareFields(na, nb) < 0;
        return CompareJoined(KeyPieces(a, key), KeyPieces(b, key)) < 0;
    } else if constexpr (key == SortKey::kComment) {
        // Blank-padded to 30: past the shorter comment the longer one meets blanks.
        const std::string_view ca = TextAt(a, kCommentAt, 30), cb = TextAt(b, kCommentAt, 30);
        const std::size_t n = std::min(ca.size(), cb.size());
        if (const int c = CompareBytes(ca.substr(0, n), cb.substr(0, n)); c != 0) return c < 0;
        const bool aLonger = ca.size() > n;
        for (const char ch : (aLonger ? ca : cb).substr(n)) {
            if (ch != ' ') return (static_cast<unsigned char>(ch) < ' ') == aLonger;
        }
        return CompareFields(na, nb) < 0;
    } else {
        // The first parts decide unless one is a prefix of the other; then, with unequal
        // widths, fileName joins in at different places.
        const Field fa = FirstField(a, key, na), fb = FirstField(b, key, nb);
        const std::size_t n = std::min(fa.size, fb.size);
        if (const int c = CompareShort(fa.at, n, fb.at, n); c != 0) return c < 0;
        if (fa.size == fb.size) return CompareFields(na, nb) < 0;
        return CompareWords(JoinedWords(fa, na), JoinedWords(fb, nb)) < 0;
    }
}

template <SortKey key>
bool BeforeIn(const void*, const std::uint8_t* a, const std::uint8_t* b) {
    return Before<key>(a, b);
}

}  // namespace

bool SortItemBefore(SortKey key, const std::uint8_t* a, const std::uint8_t* b) {
    return SortItemOrderFor(key)(nullptr, a, b);
}

SortItemOrder SortItemOrderFor(SortKey key) {
    switch (key) {
        case SortKey::kExtension:
            return BeforeIn<SortKey::kExtension>;
        case SortKey::kSubdirectory:
            return BeforeIn<SortKey::kSubdirectory>;
        case SortKey::kVolume:
            return BeforeIn<SortKey::kVolume>;
        case SortKey::kArchive:
            return BeforeIn<SortKey::kArchive>;
        case SortKey::kComment:
            return BeforeIn<SortKey::kComment>;
        case SortKey::kDateTime:
            return BeforeIn<SortKey::kDateTime>;
    }
    // A value outside the six keys orders as SortItemBefore always did: by the archive
    // when the widths agree, else by fileName alone.
    return BeforeIn<SortKey{0}>;
}

}  // namespace voltary
