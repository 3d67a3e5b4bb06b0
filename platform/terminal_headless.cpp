// terminal_headless — the terminal of tests: keys from a script, the screen stays in memory.
//
// Tests read the screen back from the Screen model itself (tests/platform/screen_text.h).
// Time-outs do not pass here: the keyboard advances the injected clock instead.
#include "platform/terminal.h"

namespace platform {

int HeadlessTerminal::readKey(int timeoutMs) {
    if (script_.empty()) {
        if (timeoutMs < 0) throw ScriptExhausted();
        return kNoKey;
    }
    int k = script_.front();
    script_.pop_front();
    return k;
}

void HeadlessTerminal::pushText(std::string_view bytes) {
    for (unsigned char b : bytes) script_.push_back(b);
}

}  // namespace platform
