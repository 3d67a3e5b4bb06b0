// keys — key reading, data characters, `mu_func` and key bindings. See keys.h for what it
// owns.
#include "frame/keys.h"

#include <string>

#include "platform/keyboard.h"

namespace frame {

using platform::key::Enter;
using platform::key::Esc;

// Polls without waiting and stores the key in mtaste, 0 when none is pending, so callers that run
// after it can read the last key from mtaste.
bool key_ready(Program& p) {
    int k = platform::inkey(p.rt, 0);
    p.v.mtaste.set(Value(k));
    return k != 0;
}

// Spins until key_ready sees a key, then returns the code that key_ready left in mtaste.
int read_key(Program& p) {
    while (!key_ready(p)) {
    }
    return static_cast<int>(p.v.mtaste.get().number());
}

void beep(Program& p) { platform::tone(p.rt, 100, 2); }

// Codes 32 through 248 count as data, except 219 and ';': 'A' (65) is data, while 249 and 31 are
// not.
bool isdata(int k) { return 32 <= k && k < 249 && k != 219 && k != ';'; }

bool istdata(int k) { return isdata(k); }

int mu_func(Program& p, int amod, int /*sel*/, int /*rel*/) {
    namespace ac = platform::ac;
    // With no items to choose from, the pending key (0 if none) is taken into mtaste and the list
    // is aborted.
    if (amod == ac::NoItem) {
        p.v.mtaste.set(Value(platform::inkey(p.rt, 0)));
        return ac::Abort;
    }
    int k = platform::lastkey(p.rt);
    p.v.mtaste.set(Value(k));
    // Only the Exception mode decides anything; in every other mode the key is just recorded and
    // the list goes on.
    if (amod != ac::Exception) return ac::Continue;
    switch (k) {
        case Enter:
            return ac::Select;
        case Esc:
        case platform::key::F4:
        case platform::key::F7:
        case platform::key::F8:
            return ac::Abort;
        // Home and End are not answered directly: CtrlPgUp or CtrlPgDn is pushed into the keyboard
        // buffer and the list goes on, so it handles that key next.
        case platform::key::Home:
            // __keyboard
            platform::keyboard(p.rt, std::string(1, char(platform::key::CtrlPgUp)));
            return ac::Continue;
        case platform::key::End:
            // __keyboard
            platform::keyboard(p.rt, std::string(1, char(platform::key::CtrlPgDn)));
            return ac::Continue;
        default:
            return isdata(k) ? ac::Goto : ac::Continue;
    }
}

platform::ChoiceCallback muFuncCallback(Program& p) {
    return {"mu_func", [&p](platform::Runtime&, int amod, int sel, int rel) {
                return mu_func(p, amod, sel, rel);
            }};
}

// The program is captured by reference, so it must outlive every binding made from it.
platform::KeyProc keyProc(Program& p, void (*proc)(Program&)) {
    return [&p, proc](platform::Runtime&, const std::string&, int, const std::string&) { proc(p); };
}

void bindKeys(Program& p, std::span<const KeyBinding> keys) {
    for (const KeyBinding& b : keys) platform::setkey(p.rt, b.key, keyProc(p, b.proc));
}

void unbindKeys(Program& p, std::span<const KeyBinding> keys) {
    // An empty key procedure removes the binding that bindKeys set for the same key.
    for (const KeyBinding& b : keys) platform::setkey(p.rt, b.key, {});
}

}  // namespace frame
