// achoice — the scrolling choice list (`ACHOICE`) with its user callback.
//
// Owns: the scrolling core of a list window (current item, first item shown, keep the
// current item visible) over an item source, drawing the window, the list's own moving keys,
// the callback protocol and the first-letter search.
// Does not own: reading keys and running key bindings (keyboard), the cells (screen), what
// the callback decides (the program's own menu callback).
// Calls below: platform screen (drawing), keyboard (waitKey, runSetKey, lastkey), get_edit (upper
// case of a byte), runtime.
//
// The callback protocol. The list calls back with (mode, current item 1-based, its row in
// the window 0-based):
//   mode 0  after a moving key the list handled (Up, Down, PgUp, PgDn, Ctrl+Home and Ctrl+End
//           to the first and last item shown, Ctrl+PgUp and Ctrl+PgDn to the first and last
//           item);
//   mode 1  such a key tried to move above the first item;   mode 2  below the last item;
//   mode 3  any other key (the callback reads it with lastkey);
//   mode 4  no item can be chosen (called before each key the list then reads).
// The callback answers 0 (end, ACHOICE returns 0), 1 (end, returns the current item),
// 2 (go on) or 3 (go to the next choosable item whose first character is the last key's,
// upper and lower case alike, searching after the current item and then from the first;
// nothing moves when none has it). Keys the callback puts into the keyboard buffer are the
// next keys the list reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Runtime;

// --- the scrolling core --------------------------------------------------------------

// What a list shows: its items and which of them can be chosen.
class ItemSource {
  public:
    virtual ~ItemSource() = default;
    virtual int count() const = 0;
    virtual const std::string& text(int i) const = 0;  // 0 <= i < count()
    virtual bool selectable(int i) const = 0;
};

// The window over the items: which item is current and which is shown first.
// Invariants after keepVisible: 0 <= top <= max(0, count - height), and when count > 0,
// top <= cur < top + height.
struct ListView {
    int height = 1;
    int cur = 0;  // current item, 0-based
    int top = 0;  // first item shown
    void keepVisible(int count);
    int row() const { return cur - top; }
};

// --- ACHOICE -------------------------------------------------------------------------

// Which items can be chosen: all, none, or one flag per item (missing flags mean true).
struct Selectable {
    Selectable(bool all = true) : all(all) {}
    Selectable(std::vector<bool> each) : each(std::move(each)) {}
    bool all = true;
    std::vector<bool> each;
};

// The user callback, with the name under which key procedures see the list as the calling
// procedure. An empty function: Enter chooses, Esc ends with 0, other keys do nothing.
struct ChoiceCallback {
    std::string name;
    std::function<int(Runtime&, int mode, int item, int row)> fn;
};

// Callback modes and answers (see the file header).
namespace ac {
constexpr int Idle = 0, HitTop = 1, HitBottom = 2, Exception = 3, NoItem = 4;
constexpr int Abort = 0, Select = 1, Continue = 2, Goto = 3;
}  // namespace ac

// `ACHOICE`: shows `items` in the window (top, left)-(bottom, right) in the current colours
// (items standard, the current item enhanced, items that cannot be chosen unselected),
// starting on item `initial` (1-based) shown on window row `initialRow`, and runs the list
// until the callback ends it. Returns the chosen item (1-based) or 0.
int achoice(Runtime& rt, int top, int left, int bottom, int right,
            const std::vector<std::string>& items, Selectable selectable = true,
            ChoiceCallback callback = {}, int initial = 1, int initialRow = 0);

}  // namespace platform
