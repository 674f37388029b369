/*
 * Strips redirections from a command line in one pass. Every other character is copied to a new
 * line, and a blank takes the place of each redirection. For example, "DIR>OUT.TXT /W" becomes
 * "DIR  /W" with output OUT.TXT.
 */
#include "platform/command/redirection.h"

namespace dos {

bool TakeRedirections(std::string& line, Redirection& redirection) {
    std::string rest;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c != '<' && c != '>') {
            rest += c;
            ++i;
            continue;
        }
        bool append = false;
        ++i;
        if (c == '>' && i < line.size() && line[i] == '>') {
            append = true;
            ++i;
        }
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string name;
        // A file name ends at a blank, a tab or the next < or >, so "<A>B" sets both.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '<' &&
               line[i] != '>') {
            name += line[i++];
        }
        // A sign with no name after it fails and leaves `line` unchanged, though `redirection` may
        // already hold names taken before it.
        if (name.empty()) return false;
        if (c == '<') {
            redirection.input = name;
        } else {
            redirection.output = name;
            redirection.append = append;
        }
        rest += ' ';
    }
    line = rest;
    return true;
}

}  // namespace dos
