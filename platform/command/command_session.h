#pragma once

#include <string_view>

#include "platform/command/console.h"
#include "platform/command/streams.h"
#include "platform/drives/dos.h"
#include "platform/system/environment.h"

namespace dos {

// What an internal command works with: the DOS services, the processor's own copy of the
// environment, and the output and input of this command line (redirected or the console).
struct CommandSession {
    Dos& dos;
    Console& console;
    Environment environment;
    Output* out = nullptr;
    Input* in = nullptr;
    bool echo = true;
    bool exit = false;
    int errorLevel = 0;

    void Write(std::string_view text) { out->Write(text); }
    void Line(std::string_view text = {}) {
        out->Write(text);
        out->Write("\r\n");
    }
};

}  // namespace dos
