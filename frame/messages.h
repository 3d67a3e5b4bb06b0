// messages — numbered status messages on row 23, key bars and window titles.
//
// Owns: `meldung` with its numbered texts, `meldung2` (both keep a message inside the foot
// box's frame, columns 1 to 78 of row 23), `winmit` with its table of key-bar and title
// texts, `center`, `rechts`. Reads and writes the publics `mtaste` (through read_key) and
// `mfrage` (the J/N answer of messages 12 and 13).
// Does not own: alerts (platform alert, errors), questions and entries on row 23 (dialogs),
// colours (state: syscolor), the beep and key reading (keys).
// Calls below: frame keys, out, state; platform screen_ops (devpos/devout), keyboard (a message
// that waits for Esc), funcs (text helpers), cp850.
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

// The numbers of the messages `meldung` writes.
namespace msg {
constexpr int Show = 0;             // `text` as it is
constexpr int PleaseWait = 1;       // "Bitte warten ... "
constexpr int OneFieldOnly = 2;     // only one entry field may be filled (waits)
constexpr int EnterNewData = 3;     // centred request for new data
constexpr int NotFound = 4;         // `text` " nicht gefunden!" (waits)
constexpr int PrinterNotReady = 5;  // (waits)
constexpr int EnterChanges = 6;     // centred request for the changes
constexpr int FileListKeys = 7;     // centred key bar of the file list
constexpr int AccessDenied = 8;     // (waits)
constexpr int IsEmpty = 9;          // `text` " ist leer!" (waits)
constexpr int ShowAndWait = 10;     // `text` as it is (waits)
constexpr int NotPresent = 11;      // `text` " ist nicht vorhanden!" (waits)
constexpr int AskOverwrite = 12;    // `text` " ist bereits vorhanden!", asks J/N
constexpr int AskCreate = 13;       // `text` " ist nicht vorhanden!", asks J/N
}  // namespace msg

// `meldung`: writes message `nr` (with `text` where the number uses one) on row 23; the
// waiting numbers beep and wait for Esc, 12 and 13 ask J/N into `mfrage`.
void meldung(Program& p, int nr, std::string_view text = {});
// `meldung2`: the reduced variant; restores `currColor` after a waiting message.
void meldung2(Program& p, int nr, std::string_view text, std::string_view currColor);

// The names of the key bars ("u...") and window titles ("o...") of `winmit`'s table. Code
// names a bar or title through these, so that a misspelt name does not compile; the same
// names as text still stand for their texts. ORDER: kWinmitTexts in messages.cpp.
enum class WinmitName {
    usuchmenue,
    uedit,
    ueditieren,
    ueditieren2,
    ueditieren3,
    ueditieren3b,
    ueditieren4,
    ueditieren5,
    uabfragen,
    utextlesen,
    ubrowse,
    ubrowsedr,
    ubrowsefo,
    ohelp,
    ohaupt,
    odruck,
    okonf,
    oimp,
    oinst,
    oloesch,
    odruckkonf,
    oini,
    odalo,
    opass,
    odatum,
    odruex,
    okopf,
    oeingabe,
};
constexpr size_t kWinmitNames = 28;
static_assert(size_t(WinmitName::oeingabe) + 1 == kWinmitNames);

// `winmit`: writes a key bar or title (a table name stands for its text) centred in
// `width` columns on `row`; width < 0 means the argument was not passed.
void winmit(Program& p, std::string_view text, int row, int width = -1);
// `winmit` with the text of the table's entry `name`.
void winmit(Program& p, WinmitName name, int row, int width = -1);
// The text of the table's entry `name` (CP850), for callers that pass a title on.
std::string winmitText(WinmitName name);
// `center`, `rechts`: the column at which the text (without trailing blanks) is centred or
// right-aligned within `width`.
int center(std::string_view text, int width = 80);
int rechts(std::string_view text, int width = 80);

}  // namespace frame
