/*
 * Presents a FAT disk image as a DOS drive. Mount reads the geometry into a FatVolume on first
 * use, and again whenever the device reports a new medium; the listing, file and label calls then
 * work through that volume. ReadDirectory turns raw 32-byte entries into ImageEntry values, and
 * their start field carries the cluster that is later passed back to ReadDirectory or OpenFile.
 * File reads walk the cluster chain lazily and read neighbouring clusters together. The label
 * calls look first for a label entry in the root, then use the boot sector's copy as a fallback
 * when reading and also update that copy when writing.
 */
#include "platform/drives/fat_drive.h"

#include <algorithm>
#include <ctime>

#include "platform/drives/disk_space.h"
#include "platform/drives/host_attributes.h"

namespace dos {

namespace {

// Attribute value of a long-name slot: read-only, hidden, system and volume-label bits all set
// together. This is why IsLongName compares the masked value instead of testing a single bit.
constexpr std::uint8_t kLongName = 0x0F;
// The six attribute bits DOS knows, read-only through archive; any higher bits are stripped before
// an entry is shown.
constexpr std::uint8_t kDosBits = 0x3F;
// First name byte of a deleted slot.
constexpr std::uint8_t kDeleted = 0xE5;
constexpr std::size_t kLabelLength = 11;

bool IsLongName(const FatDirEntry& entry) {
    return (entry.attr & kDosBits) == kLongName;
}

// A label is a live entry with the volume-label bit that is not a long-name slot. A name starting
// with 00h (the end mark) or E5h (deleted) does not count, since RootLabelEntry reads those slots
// too.
bool IsLabel(const FatDirEntry& entry) {
    return !IsLongName(entry) && (entry.attr & kAttrVolumeLabel) != 0 && entry.name[0] != 0 &&
           entry.name[0] != kDeleted;
}

// Matches "." and "..": a dot followed only by spaces or dots in the 11 name bytes.
bool IsDotEntry(const FatDirEntry& entry) {
    return entry.name[0] == '.' && std::all_of(entry.name.begin() + 1, entry.name.end(),
                                               [](std::uint8_t c) { return c == ' ' || c == '.'; });
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// The volume is read when first used: only then is it sure that the medium is the one in
// its unit (a drive of several media shares one).
FatDrive::FatDrive(std::shared_ptr<SectorDevice> device) : device_(std::move(device)) {}

// Whether the medium can be read: looking reads it in, which only fills caches.
bool FatDrive::Ready() const {
    // Mount replaces the cached volume, so constness is cast away here. A geometry that cannot be
    // read is what makes the drive not ready.
    return const_cast<FatDrive*>(this)->Mount() == kOk;
}

Error FatDrive::Mount() {
    // A change flag from the device, or having no volume yet, forces a fresh read. The old
    // directory view is dropped first so nothing from the previous medium survives, and volume_
    // stays empty if the new geometry cannot be read.
    if (device_->Changed() || !volume_) {
        ForgetDirectories();
        volume_.reset();
        FatGeometry geometry;
        if (const Error error = ReadGeometry(*device_, geometry); error != kOk) return error;
        volume_ = std::make_shared<FatVolume>(device_, geometry);
    }
    return kOk;
}

Error FatDrive::Root(ImageEntry& root) {
    root = ImageEntry{};
    root.info.attr = kAttrDirectory;
    root.info.date = (1 << 5) | 1;  // the root has no date of its own: 1 January 1980
    // FAT12 and FAT16 keep the root in a fixed area with no cluster, marked by start 0. FAT32's
    // root is an ordinary chain, so its first cluster is used.
    root.start = volume_->Geometry().bits == 32 ? volume_->Geometry().rootCluster : 0;
    return kOk;
}

Error FatDrive::ReadDirectory(const ImageEntry& dir, std::vector<ImageEntry>& entries) {
    entries.clear();
    const FatGeometry& geometry = volume_->Geometry();
    const auto rootStart = geometry.bits == 32 ? geometry.rootCluster : 0;
    // The root's start maps back to cluster 0, which FatVolume::ReadDirectory takes as the root
    // for every FAT width. For example, on FAT32 with rootCluster 2, a start of 2 reads the root.
    const auto cluster = static_cast<std::uint32_t>(dir.start == rootStart ? 0 : dir.start);
    std::vector<FatDirEntry> raw;
    if (const Error error = volume_->ReadDirectory(cluster, false, raw); error != kOk) {
        return error;
    }
    for (const FatDirEntry& entry : raw) {
        // Long-name slots, entries with the label bit, and the dot entries are not shown. Deleted
        // slots and the end mark are already left out because slots is false.
        if (IsLongName(entry) || (entry.attr & kAttrVolumeLabel) != 0 || IsDotEntry(entry)) {
            continue;
        }
        ImageEntry image;
        image.info.name = FatEntryName(entry.name);
        if (image.info.name.empty() || image.info.name[0] == '.') continue;  // no name to show
        image.info.attr = entry.attr & kDosBits;
        image.info.time = entry.time;
        image.info.date = entry.date;
        const bool directory = (image.info.attr & kAttrDirectory) != 0;
        // Directories report size 0. Files get their DOS-visible size from DosSize, while bytes
        // keeps the true 32-bit length that bounds reads.
        image.info.size = directory ? 0 : DosSize(entry.size);
        image.bytes = directory ? 0 : entry.size;
        // A directory whose cluster is 0 points at the root, as ".." does.
        image.start = directory && entry.cluster == 0 ? rootStart : entry.cluster;
        entries.push_back(std::move(image));
    }
    return kOk;
}

Error FatDrive::OpenFile(const ImageEntry& file, std::unique_ptr<FileHandle>& handle) {
    struct Data {
        std::shared_ptr<FatVolume> volume;
        std::uint32_t first = 0;
        std::uint64_t size = 0;
        bool walked = false;
        Error chainError = kOk;
        std::vector<std::uint32_t> clusters;
    };
    // The handle holds its own pointer to the volume, so its reads keep going to the volume that
    // was current when the file was opened, even if Mount later replaces volume_.
    auto data = std::make_shared<Data>();
    data->volume = volume_;
    data->first = static_cast<std::uint32_t>(file.start);
    data->size = file.bytes;
    handle = std::make_unique<ImageFileHandle>(
        file.bytes, [data](std::uint64_t offset, std::uint64_t bytes, std::uint8_t* out) {
            FatVolume& volume = *data->volume;
            const std::uint64_t clusterBytes = volume.Geometry().ClusterBytes();
            // The chain is walked on the first read only, and only as far as the size needs. For
            // example, 5000 bytes with 2048-byte clusters asks for 3 clusters. A chain error is
            // kept and reported only when a read reaches past the clusters found.
            if (!data->walked) {
                data->walked = true;
                data->chainError = volume.Chain(
                    data->first, (data->size + clusterBytes - 1) / clusterBytes, data->clusters);
            }
            while (bytes > 0) {
                const std::uint64_t index = offset / clusterBytes;
                if (index >= data->clusters.size()) {
                    // The file is longer than its chain.
                    return data->chainError != kOk ? data->chainError : kGeneralFailure;
                }
                std::uint64_t run = 1;  // neighbouring clusters are read at once
                // The run grows while the next cluster number follows on and the run does not yet
                // cover the request. With 2048-byte clusters, offset 3000 and 5000 bytes, within
                // is 952; the run stops at 3 because 3*2048-952 = 5192 covers 5000, and one
                // 5000-byte read follows.
                while (index + run < data->clusters.size() &&
                       data->clusters[index + run] == data->clusters[index] + run &&
                       run * clusterBytes - offset % clusterBytes < bytes) {
                    ++run;
                }
                const std::uint64_t within = offset % clusterBytes;
                const std::uint64_t count = std::min(bytes, run * clusterBytes - within);
                if (const Error error = volume.ReadBytes(
                        volume.Geometry().ClusterOffset(data->clusters[index]) + within, count,
                        out);
                    error != kOk) {
                    return error;
                }
                offset += count;
                bytes -= count;
                out += count;
            }
            return kOk;
        });
    return kOk;
}

Error FatDrive::FreeSpace(DiskSpace& space) {
    if (const Error error = Mount(); error != kOk) return error;
    const FatGeometry& g = volume_->Geometry();
    std::uint32_t free = 0;
    if (const Error error = volume_->FreeClusters(free); error != kOk) return error;
    const std::uint64_t clusterBytes = g.ClusterBytes();
    // DiskSpace's 16-bit fields take the real geometry only when the counts fit and the volume is
    // under 2 GiB. Larger volumes get values that CapDiskSpace builds from the total and free byte
    // counts.
    if (g.clusterCount <= 0xFFFF && g.sectorsPerCluster <= 0xFFFF &&
        clusterBytes * g.clusterCount < (std::uint64_t{1} << 31)) {
        space.sectorsPerCluster = static_cast<std::uint16_t>(g.sectorsPerCluster);
        space.bytesPerSector = static_cast<std::uint16_t>(g.bytesPerSector);
        space.totalClusters = static_cast<std::uint16_t>(g.clusterCount);
        space.freeClusters = static_cast<std::uint16_t>(free);
        return kOk;
    }
    space = CapDiskSpace(clusterBytes * g.clusterCount, clusterBytes * free, g.bytesPerSector);
    return kOk;
}

// Reads the root with every slot included, so WriteLabel can reuse a free one and knows each
// slot's offset. label points into root, so the caller must keep root alive while using it.
Error FatDrive::RootLabelEntry(std::vector<FatDirEntry>& root, const FatDirEntry*& label) {
    label = nullptr;
    if (const Error error = volume_->ReadDirectory(0, true, root); error != kOk) return error;
    for (const FatDirEntry& entry : root) {
        if (IsLabel(entry)) {
            label = &entry;
            break;
        }
    }
    return kOk;
}

Error FatDrive::ReadLabel(std::string& label) {
    label.clear();
    if (const Error error = Mount(); error != kOk) return error;
    std::vector<FatDirEntry> root;
    const FatDirEntry* entry = nullptr;
    if (const Error error = RootLabelEntry(root, entry); error != kOk) return error;
    if (entry != nullptr) {
        // The 11 name bytes are taken whole, without the dot FatEntryName would insert, and only
        // trailing spaces are trimmed.
        label = Trimmed(std::string(entry->name.begin(), entry->name.end()));
        return kOk;
    }
    // With no label entry, the boot sector's field is read when the parameter block has one. "NO
    // NAME" stored there reads as no label.
    const std::uint32_t field = volume_->Geometry().labelField;
    if (field == 0) return kOk;
    char boot[kLabelLength];
    if (const Error error =
            volume_->ReadBytes(field, kLabelLength, reinterpret_cast<std::uint8_t*>(boot));
        error != kOk) {
        return error;
    }
    label = Trimmed(std::string(boot, kLabelLength));
    if (label == "NO NAME") label.clear();
    return kOk;
}

Error FatDrive::WriteLabel(std::string_view label) {
    if (const Error error = Mount(); error != kOk) return error;
    // Checked before anything is written, so a read-only image is left unchanged.
    if (!device_->Writable()) return kWriteProtected;
    std::vector<FatDirEntry> root;
    const FatDirEntry* entry = nullptr;
    if (const Error error = RootLabelEntry(root, entry); error != kOk) return error;
    std::uint8_t bytes[32] = {};
    std::uint64_t at = 0;
    // An empty label deletes the entry by marking its first byte E5h. With no entry, nothing in
    // the root is written.
    if (label.empty()) {
        if (entry != nullptr) {
            const std::uint8_t deleted = kDeleted;
            if (const Error error = volume_->WriteBytes(entry->offset, 1, &deleted); error != kOk) {
                return error;
            }
        }
    } else {
        // A new label takes the first free or deleted root slot, the end mark included; a root
        // with no such slot gives kCannotMake.
        if (entry == nullptr) {
            const auto free = std::find_if(root.begin(), root.end(), [](const FatDirEntry& e) {
                return e.name[0] == 0 || e.name[0] == kDeleted;
            });
            if (free == root.end()) return kCannotMake;
            entry = &*free;
        }
        at = entry->offset;
        std::fill(bytes, bytes + kLabelLength, ' ');
        std::copy_n(label.begin(), std::min(label.size(), kLabelLength), bytes);
        // The entry follows the stored layout, little-endian: name at 0, attribute at 11, time at
        // 22 and date at 24. Every other byte, including cluster and size, is written as zero.
        bytes[11] = kAttrVolumeLabel;
        std::uint16_t date = 0;
        std::uint16_t time = 0;
        PackDosTime(std::time(nullptr), date, time);
        bytes[22] = static_cast<std::uint8_t>(time);
        bytes[23] = static_cast<std::uint8_t>(time >> 8);
        bytes[24] = static_cast<std::uint8_t>(date);
        bytes[25] = static_cast<std::uint8_t>(date >> 8);
        if (const Error error = volume_->WriteBytes(at, sizeof bytes, bytes); error != kOk) {
            return error;
        }
    }
    // The root has just changed, so the directories read before are dropped, as Mount does for a
    // new medium.
    ForgetDirectories();
    // The boot sector keeps a copy where it has room for one; "NO NAME" when there is none.
    if (const std::uint32_t field = volume_->Geometry().labelField; field != 0) {
        std::uint8_t boot[kLabelLength];
        std::fill(boot, boot + kLabelLength, ' ');
        const std::string_view text = label.empty() ? std::string_view("NO NAME") : label;
        std::copy_n(text.begin(), std::min(text.size(), kLabelLength), boot);
        if (const Error error = volume_->WriteBytes(field, kLabelLength, boot); error != kOk) {
            return error;
        }
    }
    return kOk;
}

DriveInfo FatDrive::Data() {
    // A drive that cannot be mounted reports an empty DriveInfo rather than an error.
    if (Mount() != kOk) return DriveInfo{};
    const FatGeometry& g = volume_->Geometry();
    return DriveInfo{static_cast<std::uint16_t>(g.bytesPerSector), g.media};
}

}  // namespace dos
