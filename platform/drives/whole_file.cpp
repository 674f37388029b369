/*
 * Rewrites a file through a work file beside it: the bytes are written and closed there, then
 * Dos::ReplaceFile moves it onto the target, and a failure deletes it.
 */
#include "platform/drives/whole_file.h"

namespace dos {

std::string WorkFileName(std::string_view target) {
    std::string name(target);
    const std::size_t nameStart = name.find_last_of(":\\/") + 1;  // npos + 1 is 0
    // The dot is looked for only in the last path part, so "C:\A.B\FILE" gives "C:\A.B\FILE.$".
    const std::size_t dot = name.find('.', nameStart);
    if (dot == std::string::npos) return name + ".$";
    // A name that ends in a dot, such as "X.", gives "X.$".
    if (dot + 1 == name.size()) return name + "$";
    name.back() = name.back() == '$' ? '~' : '$';
    return name;
}

Error WriteWholeFile(Dos& dos, std::string_view target, std::span<const std::uint8_t> bytes) {
    const std::string work = WorkFileName(target);
    File file;
    if (const Error error = dos.Create(work, 1, file); error != kOk) return error;
    const auto size = static_cast<std::int32_t>(bytes.size());
    std::int32_t done = 0;
    Error error = size > 0 ? file.Write(bytes.data(), size, done) : kOk;
    if (error == kOk && done < size) error = kDiskFull;
    // Close runs even after a failed write; its error is kept only when the write succeeded.
    if (const Error closed = file.Close(); error == kOk) error = closed;
    // ReplaceFile flushes the work file to the disk before it takes the name.
    if (error == kOk) error = dos.ReplaceFile(work, target);
    // The result of Delete is ignored, so the error returned is the first one.
    if (error != kOk) dos.Delete(work);
    return error;
}

}  // namespace dos
