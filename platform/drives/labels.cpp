/*
 * Handles the FCB calls that find, delete and create a volume label, and answers 0xFF to any FCB
 * that is not an extended FCB asking for the label. Each call turns the FCB's one-based drive byte
 * into a drive, takes that drive only if it is ready, and reads or writes its label through
 * ReadLabel and WriteLabel. Names are compared and stored as 11 bytes padded with spaces, and
 * LabelFcb builds an FCB of the form these calls read.
 */
#include <algorithm>
#include <cstring>

#include "platform/drives/dos_state.h"

namespace dos {

namespace {

// The 11-byte name field starts at byte 8, after the 0xFF flag at byte 0, the attribute at byte 6
// and the drive at byte 7.
constexpr std::size_t kNameAt = 8;
constexpr std::size_t kNameLength = 11;

// A label call needs an extended FCB (first byte 0xFF) whose search attribute has the volume-label
// bit; every caller returns 0xFF for anything else.
bool IsLabelSearch(const ExtendedFcb& fcb) {
    return fcb[0] == 0xFF && (fcb[6] & kAttrVolumeLabel) != 0;
}

// Cuts the label to 11 characters and pads it with spaces, so "DATA" becomes "DATA" plus seven
// spaces and lines up byte for byte with the FCB name field.
std::string PaddedLabel(const std::string& label) {
    std::string padded = label.substr(0, kNameLength);
    padded.resize(kNameLength, ' ');
    return padded;
}

// Each '?' matches any character, padding included, so eleven '?' match every label.
bool LabelMatches(const ExtendedFcb& fcb, const std::string& label) {
    const std::string padded = PaddedLabel(label);
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const auto c = static_cast<char>(fcb[kNameAt + i]);
        if (c != '?' && c != padded[i]) return false;
    }
    return true;
}

// Characters DOS refuses in a volume label: wildcards, controls and the separators.
bool RefusedInLabel(unsigned char c) {
    return c < 32 || c == 127 || std::strchr("?*.\"/\\[]:|<>+=;,", c) != nullptr;
}

}  // namespace

// `error` marks a drive that is not ready or whose label cannot be read, apart from a plain
// "nothing found"; both cases return 0xFF. On a match the transfer area gets an extended FCB with
// the one-based drive, the padded label and the label attribute.
std::uint8_t Dos::FcbFindFirst(const ExtendedFcb& fcb, ExtendedFcb& transfer, bool& error) {
    error = false;
    if (!IsLabelSearch(fcb)) return 0xFF;
    const int drive = impl_->FromOneBased(fcb[7]);
    Drive* backend = nullptr;
    std::string label;
    if (impl_->ReadyDrive(drive, backend) != kOk || backend->ReadLabel(label) != kOk) {
        error = true;
        return 0xFF;
    }
    // An empty label means the drive has none, so nothing is found.
    if (label.empty() || !LabelMatches(fcb, label)) return 0xFF;
    transfer.fill(0);
    transfer[0] = 0xFF;
    transfer[6] = kAttrVolumeLabel;
    transfer[7] = static_cast<std::uint8_t>(drive + 1);
    const std::string padded = PaddedLabel(label);
    std::copy(padded.begin(), padded.end(), transfer.begin() + kNameAt);
    transfer[kNameAt + kNameLength] = kAttrVolumeLabel;  // the entry's own attribute byte
    return 0;
}

// Removes the label by writing "", but only after the current label matches the FCB name. No
// label, no match or a failed write all give 0xFF.
std::uint8_t Dos::FcbDelete(const ExtendedFcb& fcb) {
    if (!IsLabelSearch(fcb)) return 0xFF;
    Drive* backend = nullptr;
    std::string label;
    if (impl_->ReadyDrive(impl_->FromOneBased(fcb[7]), backend) != kOk ||
        backend->ReadLabel(label) != kOk || label.empty() || !LabelMatches(fcb, label)) {
        return 0xFF;
    }
    return backend->WriteLabel("") == kOk ? 0 : 0xFF;
}

std::uint8_t Dos::FcbCreate(const ExtendedFcb& fcb) {
    if (!IsLabelSearch(fcb)) return 0xFF;
    const auto name = fcb.begin() + kNameAt;
    // All 11 bytes are checked before trimming: padding spaces pass, and a refused character
    // anywhere fails the call.
    if (std::any_of(name, name + kNameLength, RefusedInLabel)) return 0xFF;
    std::string label(name, name + kNameLength);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (label.empty()) return 0xFF;
    Drive* backend = nullptr;
    if (impl_->ReadyDrive(impl_->FromOneBased(fcb[7]), backend) != kOk) return 0xFF;
    return backend->WriteLabel(label) == kOk ? 0 : 0xFF;
}

// `drive` goes into byte 7 unchanged, so it must already be one-based, as FromOneBased reads it.
// Longer names are cut to 11 characters and shorter ones are padded with spaces.
ExtendedFcb LabelFcb(int drive, std::string_view name) {
    ExtendedFcb fcb{};
    fcb[0] = 0xFF;
    fcb[6] = kAttrVolumeLabel;
    fcb[7] = static_cast<std::uint8_t>(drive);
    for (std::size_t i = 0; i < kNameLength; ++i) {
        fcb[kNameAt + i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
    }
    return fcb;
}

}  // namespace dos
