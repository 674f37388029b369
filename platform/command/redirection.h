#pragma once

#include <string>

namespace dos {

// The files a command line names for its input (<) and output (> or >>).
struct Redirection {
    std::string input;
    std::string output;
    bool append = false;
};

// Takes ">", ">>" and "<" with their file names out of a command line, wherever they
// stand; the last of each kind counts. False when one has no file name.
bool TakeRedirections(std::string& line, Redirection& redirection);

}  // namespace dos
