#pragma once

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"

struct archive;

namespace voltary {

// What one kind reads with through libarchive.
struct LibarchiveFormats {
    // Enables on a new reader exactly the formats and filters of the kind: never all of
    // them, or a compressed text file would be taken for some archive it is not.
    void (*enable)(archive* reader);
    // For kinds whose archives come in volumes: whether the file is one part of a set, its
    // members going on in another file. Null where there are no volumes.
    bool (*volumePart)(ArchiveFile& file) = nullptr;
};

// The frame of the kinds read through libarchive. The file is read through the DOS
// services, its headers walked once from the start; member data is skipped by seeking
// where the format allows and otherwise streamed through the decompressor without being
// kept. A single compressed file (libarchive's raw format, over a decompression filter)
// is one member, named after the name in its gzip header or else after the archive
// without its extension, its size counted by streaming it. Names in UTF-8 become code
// page 437; time stamps become local time through the host's time zone, and a member
// without one gets the archive file's own date and time.
//
// A damaged, truncated or encrypted archive, a volume of a set, or a compressed stream
// that expands beyond a bound set by the file's size (a decompression bomb) ends the
// reading as a failure that keeps the members read before it.
int LibarchiveRead(const ArchiveRequest& request, const LibarchiveFormats& formats);

}  // namespace voltary
