// keys — key reading, the beep, data characters, the menu callback and key bindings.
//
// Owns: `key_ready`, `read_key`, `beep`, `isdata`, `istdata`, `mu_func` (the callback of
// every menu and pick list, named "mu_func" for the choice list) and the binding of program
// procedures to keys. Writes the public `mtaste` (the last key).
// Does not own: the dialogs that read an answer and the menu screen (dialogs), the choice
// list itself (platform achoice), the key codes and the typed-ahead buffer (platform
// keyboard), the texts of the key bars (messages).
// Calls below: platform keyboard (inkey, setkey), achoice (the callback's modes and answers).
#pragma once

#include <span>

#include "frame/program.h"
#include "platform/achoice.h"

namespace frame {

bool key_ready(Program& p);
int read_key(Program& p);
void beep(Program& p);
bool isdata(int k);
bool istdata(int k);
// `mu_func`: the callback of every menu and pick list.
int mu_func(Program& p, int amod, int sel, int rel);
// The callback as the choice list takes it, named "mu_func".
platform::ChoiceCallback muFuncCallback(Program& p);
// A procedure of the program as a key procedure for setkey; the three arguments that the
// runtime passes to key procedures are not used by any of them.
platform::KeyProc keyProc(Program& p, void (*proc)(Program&));
// A table of keys bound to procedures of the program while a form or an entry runs.
struct KeyBinding {
    int key;
    void (*proc)(Program&);
};
void bindKeys(Program& p, std::span<const KeyBinding> keys);
void unbindKeys(Program& p, std::span<const KeyBinding> keys);

}  // namespace frame
