// get — form input: entry fields on variables, the form list and the modal read.
//
// Owns: the entry field (`_qrget_`) with its place, picture, validation and colour; the form
// list (`GetList` with AADD/ATAIL); the read (`READMODAL`) with its keys; the read's state
// (`readkill`, `readsave`, `updated`) and the insert mode (`readinsert`, kept in the settings).
// Does not own: the variables (the caller passes an accessor), the text of a field and its
// editing operations (get_edit), key bindings (keyboard runs them), the screen (screen).
// Calls below: platform get_edit, screen (drawing, cursor), keyboard (waitKey, runSetKey), runtime.
//
// The read, field by field:
//   entered   -> the field's text is loaded from its variable, the cursor on its first place;
//   editing   -> data bytes overwrite (or insert) from the cursor; a field that is full stays
//                open, and a byte typed past its last place is refused;
//   leaving   -> Enter/Down go to the next field (after the last the read ends), Up to the
//                previous one (before the first it ends), PgUp/PgDn/Ctrl+W end
//                the read. Each of these first checks the entry (a valid date, the validation
//                condition): when it fails the field stays; otherwise the value is stored.
//                A byte the field cannot take, digits that make no date and a value the
//                validation refuses are reported to the read's `refused` hook (ReadOptions).
//                An option of the read changes this (ReadOptions): `keepAtEnds` makes Up in
//                the first field, Down in the last and PgUp/PgDn keys that do nothing.
//   abandoned -> Esc ends the read without storing the field being edited; a key procedure
//                that calls readkill(true) ends it the same way when it returns.
// A stand-in field (Get::standIn) is cleared by its first edit and stores only when edited.
// A hidden field (Get::hidden) never draws its text: blanks stand in every place.
// Fields already left keep what was stored. A key bound with setkey runs its procedure
// inside the read; when the procedure changed the field's variable, the field shows the
// new value.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/get_edit.h"
#include "platform/screen.h"
#include "platform/value.h"
#include "platform/vars.h"

namespace platform {

class Runtime;

// --- entry fields ------------------------------------------------------------------

// Reads and writes the variable behind a field.
struct Accessor {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    // An accessor on a value held by the caller (a local, or a variable's slot).
    static Accessor of(Value& v);
    // An accessor on a variable reached through its handle (a public of the program).
    static Accessor of(const Var& v);
};

// A validation condition: called with the value the field would store; false keeps the
// field open.
using Valid = std::function<bool(const Value&)>;

class Get;

// `_qrget_`: creates an entry field at (row, col) on the variable `name` reached through
// `acc`, with a picture ("", "!", "999"; see get_edit) and an optional validation, in the
// enhanced colour of the current colour string, and displays it at once. Every value a
// table can hold is editable (text, number, date, logical). A value that a field cannot
// edit (nil, array) or a picture that does not fit it raises a data-type error naming
// `label` (what the user sees of the entry; the variable's name when empty); the error
// may be retried (after the callback corrected the variable) or skipped: a skipped field
// is passed over by the read, so the user is back where the read was started.
Get qrget(Runtime& rt, int row, int col, Accessor acc, std::string name,
          std::string_view picture = "", Valid valid = {}, std::string label = {});

class Get {
  public:
    int width() const { return pic_.width(); }
    int row() const { return row_; }
    // Draws the field with its variable's current value, in the field's colour.
    void display(Runtime& rt);
    // Marks the text the field starts with as a stand-in for a value the user cannot see
    // (a password kept only as its hash). The first edit (a byte typed, Backspace or Del)
    // clears the whole field and puts the cursor on its first place, so what the field
    // holds then is exactly what was typed; a field left without an edit stores nothing.
    // Whether the user changed the field is so known from the editing, never from its bytes.
    Get& standIn() {
        standIn_ = true;
        return *this;
    }
    // Never draws the field's text, in any colour on any terminal: the field shows blanks in
    // its colour and only the cursor moves (a password entry).
    Get& hidden() {
        hidden_ = true;
        return *this;
    }

  private:
    friend Get qrget(Runtime& rt, int row, int col, Accessor acc, std::string name,
                     std::string_view picture, Valid valid, std::string label);
    friend class FieldEditor;
    Get() = default;
    // Draws `text` as the field's text (blanks when the field is hidden).
    void shown(Runtime& rt, const std::string& text) const;
    int row_ = 0, col_ = 0;
    std::string name_;
    Accessor acc_;
    getedit::Picture pic_;
    Valid valid_;
    Attr color_ = 0;
    bool standIn_ = false;
    bool hidden_ = false;
    bool skipped_ = false;  // the value could not be edited and the error was skipped
};

// `GetList`: the fields of a form, in reading order.
struct GetList {
    std::vector<Get> items;
    void aadd(Get g) { items.push_back(std::move(g)); }  // AADD
    Get& atail() { return items.back(); }                // ATAIL (the list is not empty)
    bool empty() const { return items.empty(); }
    void clear() { items.clear(); }
};

// --- the read ------------------------------------------------------------------------

// What a field refused, as the read reports it to ReadOptions::refused.
enum class Refusal {
    Full,     // a byte typed while the field is full (it waits for a key that leaves it)
    Byte,     // a byte the field's picture does not take at the cursor (a letter in a number)
    Date,     // the field's digits make no date
    Invalid,  // the validation condition refused the value
};

// How a read treats the ends of its form (off by default), and who hears its refusals.
struct ReadOptions {
    // Up in the first field, Down in the last and PgUp/PgDn stay in the form: only Enter in
    // the last field, Ctrl+W (F10) and Esc end the read. For forms whose ending saves what
    // they hold, so that a movement key never saves by surprise.
    bool keepAtEnds = false;
    // Called with what a field refused; the field stays as it was. None: refusals are silent.
    std::function<void(Refusal)> refused = {};
};

// `READMODAL`: reads the fields of the list until an ending key (see the file header).
// `caller` is the procedure name handed to key procedures. The read works on a copy of the
// list, so key procedures may empty or refill the caller's list; a read ended by readkill
// leaves the list empty. lastkey afterwards is the key that ended the read.
void readmodal(Runtime& rt, GetList& list, const std::string& caller = "READMODAL",
               ReadOptions options = {});

// `readkill`: with true, the innermost read ends (without storing the field being edited)
// when the key procedure that called it returns. Returns the previous request; outside a
// read there is nothing to end, the call does nothing and returns false.
bool readkill(Runtime& rt, bool kill);
bool readkill(Runtime& rt);
// `readsave`: whether callers keep the form list after a read (false unless set).
bool readsave(Runtime& rt, bool save);
bool readsave(Runtime& rt);
// `updated`: whether the last read stored a value different from the variable's former one.
bool updated(Runtime& rt);
// `readinsert`: the insert mode of form input and the memo editor (Ins toggles it).
bool readinsert(Runtime& rt, bool on);
bool readinsert(Runtime& rt);

// The state of the reads in progress (held by the runtime).
struct ReadState {
    std::vector<bool> kill;  // one entry per read in progress, innermost last
    bool save = false;
    bool updated = false;
};

}  // namespace platform
