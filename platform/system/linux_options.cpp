#include "platform/system/linux_options.h"

#include <cstdio>
#include <cstring>

#ifndef VOLTARY_VERSION
#error "VOLTARY_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace dos {

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const char* program,
                                       const char* help) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(help, stdout);
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s (voltary) %s\n", program, VOLTARY_VERSION);
        } else {
            continue;
        }
        // A full disk or a closed pipe is an error, as for any Linux tool.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace dos
