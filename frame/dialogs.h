// dialogs — the dialogs every screen shares, and how every entry of the program ends.
//
// Owns: the program's read of a form (`readEntry`) with its rule for ending and for
// refusals, the J/N question on row 23 (`askYesNo`), the entry of a name on row 0 with a
// picker key (`readName`), a failure shown until Esc and then cleared (`failure`), the menu
// screen (`menuChoice`), and the
// four J/N dialogs `neu`, `mehrneu`, `ende` (the exit dialog; on yes it closes every table
// and leaves the backup reminder) and `loeschen` (marks the current record deleted).
// Writes the publics `mfrage` (the J/N answer) and `mdatei` (the name entry).
// Does not own: reading keys and binding them (keys), the form input itself (platform get),
// the messages' texts (messages), what the main loop does after `ende` (start).
// Calls below: frame keys (beep, keyProc, mu_func), messages (meldung, winmit), state (syscolor),
// windows (mainw), out; platform get, keyboard, screen_ops, workarea, achoice, cp850, funcs,
// runtime.
//
// How an entry ends: Enter after its last field, F10 (Ctrl+W) or Esc, or a key procedure
// that clears the form; never because its field is full. Up and Down move between the fields of a
// form and stay in it at its ends; PgUp and PgDn do nothing. Only the browse's cells leave on them
// (Entry::movesOut). A refusal beeps: a byte the field does not take, or a byte typed into a full
// field; digits that make no date and a value the field's condition refuses are also said on row 23
// (unless the form is read on row 23 itself, where the text would hide the question), and row 23 is
// put back when the read ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"
#include "platform/get.h"

namespace frame {

// How one entry is read.
struct Entry {
    // The procedure name handed to key procedures that run inside the read.
    std::string caller = "READMODAL";
    // Up, Down, PgUp and PgDn leave the form (the browse's cells, which move on with them).
    bool movesOut = false;
    // What row 23 says when the field's condition refuses a value; "" when the condition
    // says it itself.
    std::string invalid = {};
    // What row 23 says when a byte is typed into a full field; "" when it only beeps (the name
    // entries, so that keys typed ahead are not swallowed by a message).
    std::string full = {};
    // The cursor is switched on for the read and off after it.
    bool cursor = true;
};

// Reads the form by the program's rule (see the file header).
void readEntry(Program& p, platform::GetList& form, const Entry& e = {});

// Whether the last J/N answer (`mfrage`) begins with "J": the answer of askYesNo and of the
// questions that messages ask on row 23.
bool answeredYes(Program& p);

// The J/N question on row 23: `mfrage` := "N", the question at column 3 in colour 3, one
// upper-casing field at column `col`, read; colour 1 afterwards (the caller clears the row).
// True when the answer begins with "J".
bool askYesNo(Program& p, std::string_view question, int col,
              const std::string& caller = "READMODAL");

// A one-place field at (row, col) on `var` that takes only "J" or "N" (a typed letter is
// upper-cased), and what row 23 says when it refuses another (for Entry::invalid).
platform::Get yesNoField(Program& p, int row, int col, const Var& var);
std::string yesNoRefused();

// The entry of a name on row 0 at `col`, `width` places, into `mdatei`, with the key F7
// bound to `picker` while it is read; the file-list hint on row 23 first unless `hint` is
// false. Returns the name upper-cased without trailing blanks, or "" when the entry was
// abandoned with Esc or left empty.
struct NameField {
    int col;
    int width;
    std::string caller;
    void (*picker)(Program&);
    bool hint = true;
};
std::string readName(Program& p, const NameField& f);

// Status message 10 with `msg` (beep, wait for Esc), then message 0 clearing the row.
void failure(Program& p, std::u8string_view msg);

// A menu screen: the main screen with `title` on row 6, the items in colour 4 from row 10
// down, one row each, in columns 10-36 under mu_func; colour 1 afterwards. Returns the chosen
// item, 0 when the menu was left (mtaste tells with which key).
int menuChoice(Program& p, std::string_view title, const std::vector<std::string>& items);

bool neu(Program& p);
bool mehrneu(Program& p);
bool ende(Program& p);
void loeschen(Program& p);

}  // namespace frame
