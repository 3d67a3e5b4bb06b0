// drbrowse — the table browse of the print manager: columns, screen, user function, cell
// editing and status line.
#include "printing/drbrowse.h"

#include <array>
#include <optional>

#include "frame/dialogs.h"
#include "frame/keys.h"
#include "frame/memo.h"
#include "frame/messages.h"
#include "frame/windows.h"
#include "platform/cp850.h"
#include "platform/dbedit.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/fontdrv.h"
#include "printing/report_kind.h"

namespace printing {

using platform::Value;
namespace key = platform::key;

namespace {

struct Column {
    const char8_t* heading;
    const char* field;
};

// The 26 columns the printer setup and the driver library have in common, after P_ZEILEN.
constexpr std::array<Column, 26> kControlColumns{{
    {u8"SCHÖNSCHRIFT AN", "P_LQ_AN"},
    {u8"SCHÖNSCHRIFT AUS", "P_LQ_AUS"},
    {u8"FETTDRUCK AN", "P_FE_AN"},
    {u8"FETTDRUCK AUS", "P_FE_AUS"},
    {u8"KURSIVDRUCK AN", "P_KU_AN"},
    {u8"KURSIVDRUCK AUS", "P_KU_AUS"},
    {u8"UNTERSTREICHEN AN", "P_UN_AN"},
    {u8"UNTERSTREICHEN AUS", "P_UN_AUS"},
    {u8"SCHMALDRUCK AN", "P_SM_AN"},
    {u8"SCHMALDRUCK AUS", "P_SM_AUS"},
    {u8"SCHATTIG AN", "P_SH_AN"},
    {u8"SCHATTIG AUS", "P_SH_AUS"},
    {u8"HOCHSCHRIFT AN", "P_HO_AN"},
    {u8"HOCHSCHRIFT AUS", "P_HO_AUS"},
    {u8"BREITSCHRIFT AN", "P_BR_AN"},
    {u8"BREITSCHRIFT AUS", "P_BR_AUS"},
    {u8"INDIZES OBEN AN", "P_IN_AN"},
    {u8"INDIZES OBEN AUS", "P_IN_AUS"},
    {u8"INDIZES UNTEN AN", "P_TI_AN"},
    {u8"INDIZES UNTEN AUS", "P_TI_AUS"},
    {u8"SCHWARZ", "P_SCHWAR"},
    {u8"GRÜN", "P_GRUEN"},
    {u8"ROT", "P_ROT"},
    {u8"BLAU", "P_BLAU"},
    {u8"MAGENTA", "P_MAGENT"},
    {u8"CYAN", "P_CYAN"},
}};

constexpr std::array<Column, 5> kFormatColumns{{
    {u8"NAME DER VARIABLEN", "FELDTEXT"},
    {u8"STATUS", "STATUS"},
    {u8"ZEILE", "ZEILE"},
    {u8"SPALTE", "SPALTE"},
    {u8"TEXT", "TEXT"},
}};

void add(BrowseColumns& c, const char8_t* heading, const char* field) {
    c.headings.push_back(platform::cp850(heading));
    c.fields.push_back(field);
}

// Title of the browse on row 6 and key bar (a table name of winmit) on row 21.
struct KindScreen {
    std::string title;
    frame::WinmitName keyBar;
};

// The title of a format table: by `mp_fmt`, compared non-exactly (a longer name that begins
// with the table's name matches too); "" for any other name.
std::string formatTitle(Program& p) {
    std::string fmt = p.v.mp_fmt.get().strOr();
    for (const ReportKindInfo& k : kReportKinds)
        if (fmt.rfind(k.format, 0) == 0)
            return std::string(" > ") + k.letter + " - G U T A C H T E N K O P F < ";
    return {};
}

KindScreen screenOf(Program& p, int foart) {
    switch (foart) {
        case browse_kind::Setup:
            return {" > D R U C K E R E I N R I C H T U N G < ", frame::WinmitName::ubrowsedr};
        case browse_kind::Drivers:
            return {" > D R U C K E R T R E I B E R < ", frame::WinmitName::ubrowse};
        default:
            return {formatTitle(p), frame::WinmitName::ubrowsefo};
    }
}

void say(Program& p, int row, int col, const std::string& text) {
    platform::devpos(p.rt, row, col);
    platform::devout(p.rt, Value(text));
}

// "3/12": the current record number and the record count, without leading blanks.
std::string recordText(Program& p) {
    return platform::ltrim(platform::str(double(platform::recno(p.rt)), 10)) + "/" +
           platform::ltrim(platform::str(double(platform::lastrec(p.rt)), 10));
}

bool onRecord(Program& p) { return !platform::eof(p.rt) && platform::lastrec(p.rt) != 0; }

bool isMemo(Program& p, const std::string& field) {
    int pos = platform::fieldpos(p.rt, field);
    return pos > 0 && platform::fieldtype(p.rt, pos) == 'M';
}

// --- cell editing --------------------------------------------------------------------

// A numeric field's shape: its width and places after the point.
struct NumberShape {
    int len = 0, dec = 0;
};

// The shape of `field` when it is numeric; nothing for the other types.
std::optional<NumberShape> numberShape(Program& p, const std::string& field) {
    int pos = platform::fieldpos(p.rt, field);
    if (pos == 0 || platform::fieldtype(p.rt, pos) != 'N') return std::nullopt;
    return NumberShape{platform::fieldlen(p.rt, pos), platform::fielddec(p.rt, pos)};
}

// The entry picture of a numeric field: as many places as the field has ("9", "999.99"), so
// the entry never reaches into the next column.
std::string numberPicture(const NumberShape& n) {
    if (n.dec == 0) return std::string(size_t(n.len), '9');
    return std::string(size_t(n.len - n.dec - 1), '9') + "." + std::string(size_t(n.dec), '9');
}

// Whether the number fits the field as the table writes it; a number that does not is
// refused in the entry with a message, so that typing never reaches the error handler.
bool fitsField(Program& p, const NumberShape& n, const Value& v) {
    if (!v.isNumber()) return true;
    if (platform::str(v.number(), n.len, n.dec).find('*') == std::string::npos) return true;
    frame::meldung(p, frame::msg::ShowAndWait,
                   platform::cp850(u8"Die Zahl passt nicht in dieses Feld!"));
    return false;
}

// The entry field on the cell at the cursor, as wide as the field; writes the value when the
// read changed it and did not end with Esc. Leaves the ending key in `keypress`. A value the
// field cannot hold keeps the entry open. An error about the entry names the column's
// heading, which is what the user sees of it.
void entryEdit(Program& p, const std::string& e_field, const std::string& heading) {
    auto& rt = p.rt;
    Value get_data = platform::fieldget(rt, e_field);
    platform::setkey(rt, key::F3, frame::keyProc(p, frame::dtsystem));
    platform::GetList form;
    std::optional<NumberShape> shape = numberShape(p, e_field);
    std::string picture = shape ? numberPicture(*shape) : std::string();
    platform::Valid valid;
    if (shape) valid = [&p, n = *shape](const Value& v) { return fitsField(p, n, v); };
    form.aadd(platform::qrget(rt, platform::row(rt), platform::col(rt),
                              platform::Accessor::of(get_data), "get_data", picture, valid,
                              "Spalte " + heading));
    // A date cell holds a two-digit year: a digit typed past it is refused with the reason,
    // so "01012025" never silently becomes 01.01.20.
    std::string full =
        get_data.isDate()
            ? platform::cp850(u8"Das Datum ist vollständig: das Jahr hat zwei Stellen!")
            : std::string();
    frame::readEntry(p, form, {.movesOut = true, .full = full, .cursor = false});
    platform::setkey(rt, key::F3, {});
    say(p, 0, 0, platform::space(80));
    int k = platform::lastkey(rt);
    p.v.keypress.set(Value(k));
    if (k != key::Esc && platform::updated(rt)) platform::field_by_name(rt, e_field, get_data);
}

// The memo window over the browse; a text left with Ctrl+W (or F10) is written when it
// changed, and the browse then moves to the next column. `keypress` is 0 afterwards.
void memoEdit(Program& p, const std::string& e_field) {
    auto& rt = p.rt;
    std::string memo_buff = platform::savescreen(rt, 10, 5, 20, 74);
    Value prev_memo = platform::fieldget(rt, e_field);
    p.v.memofile.set(prev_memo);
    platform::scroll(rt, 10, 5, 20, 74);
    say(p, 21, 1, platform::replicate(platform::chr(205), 78));
    // Only a window left with Ctrl+W (or F10) writes, and only a changed text; a text that
    // cannot be stored stays in the editor.
    auto leftWithCtrlW = [&rt] { return platform::lastkey(rt) == key::CtrlW; };
    frame::memo(p, 10, 6, 19, 73, true, true, true, [&] {
        if (!leftWithCtrlW() || p.v.memofile.get().strOr() == prev_memo.strOr()) return true;
        return frame::storeMemoField(p, e_field);
    });
    if (leftWithCtrlW()) rt.kbd.stuff(std::vector<int>{key::Right});
    platform::restscreen(rt, 10, 5, 20, 74, memo_buff);
    p.v.keypress.set(Value(0));
}

// The key that carries the browse on after an entry ended by `k`; 0 for none.
int followKey(int k) {
    switch (k) {
        case key::Up:
        case key::PgUp:
            return key::Up;
        case key::Down:
        case key::PgDn:
            return key::Down;
        case key::Enter:
            return key::Right;
        default:
            return frame::istdata(k) ? key::Right : 0;
    }
}

// Edits the current cell; a key other than Enter becomes the editor's first keystroke.
void cellEdit(Program& p, const std::string& e_field, const std::string& heading, int k) {
    auto& rt = p.rt;
    if (k != key::Enter) rt.kbd.stuff(std::vector<int>{k});
    platform::setcursor(rt, 1);
    if (isMemo(p, e_field))
        memoEdit(p, e_field);  // leaves keypress 0: no key follows
    else
        entryEdit(p, e_field, heading);
    platform::setcursor(rt, 0);
    int next = followKey(int(p.v.keypress.get().number()));
    if (next != 0) rt.kbd.stuff(std::vector<int>{next});
}

// Mode 4: F7, Esc, Enter and data characters on the cell of `column` (from 1). Returns the
// user function's answer.
int keyAction(Program& p, BrowseState& s, int column, int k) {
    if (k == key::F7) {
        if (s.foart == browse_kind::Setup) t_list(p);
        if (s.foart == browse_kind::Format) fonts(p);
        return 1;
    }
    if (k == key::Esc) return 0;
    size_t c = size_t(column - 1);
    if ((k == key::Enter || frame::istdata(k)) && onRecord(p))
        cellEdit(p, s.columns.fields.at(c), s.columns.headings.at(c), k);
    return 1;
}

// Modes 1 and 2: the record text and the edge the user ran into, on the status row.
void edge(Program& p, BrowseState& s, const char* word) {
    if (!platform::eof(p.rt)) say(p, 7, 18, frame::pad(recordText(p), 25) + word);
    s.force_rec = true;
}

bool movedByKey(const BrowseState& s, int k) {
    return k > 0 && k < 256 && s.move_chrs.find(char(k)) != std::string::npos;
}

}  // namespace

BrowseColumns browseColumns(int foart) {
    BrowseColumns c;
    if (foart == browse_kind::Format) {
        for (const Column& col : kFormatColumns) add(c, col.heading, col.field);
        return c;
    }
    if (foart == browse_kind::Setup) {
        add(c, u8"DRUCKBEREICH", "P_ART");
        add(c, u8"PORT", "P_PORT");
    }
    add(c, u8"DRUCKERNAME", "P_NAME");
    if (foart == browse_kind::Drivers) add(c, u8"BEMERKUNGEN", "P_BEM");
    add(c, u8"INITIALISIERUNG", "P_INIT");
    add(c, u8"RAND LINKS", "P_LINKS");
    add(c, u8"PERFORATIONSSPRUNG", "P_PERFO");
    add(c, foart == browse_kind::Setup ? u8"ZEILEN PRO ZOLL/SEITE" : u8"ZEILEN PRO ZOLL",
        "P_ZEILEN");
    for (const Column& col : kControlColumns) add(c, col.heading, col.field);
    return c;
}

void drbrowse(Program& p, int foart) {
    auto& rt = p.rt;
    BrowseState s;
    s.foart = foart;
    s.columns = browseColumns(foart);
    KindScreen screen = screenOf(p, foart);
    platform::scroll(rt, 7, 1, 20, 78);
    say(p, 6, 1, platform::replicate(platform::chr(205), 78));
    frame::winmit(p, screen.title, 6);
    frame::winmit(p, screen.keyBar, 21);
    say(p, 9, 0, platform::chr(204));
    say(p, 9, 79, platform::chr(185));
    platform::dbgotop(rt);
    // A table that could not be opened, once the error handler let it go, leaves nothing to
    // browse: back to the menu.
    if (!platform::used(rt)) return;
    frame::meldung(p, frame::msg::Show, "");
    platform::DbeditCallback uf{"dxbrowse", [&p, &s](platform::Runtime&, int mode, int column) {
                                    return dxbrowse(p, s, mode, column);
                                }};
    platform::dbedit(rt, 8, 1, 20, 78, s.columns.fields, uf, s.columns.headings);
}

int dxbrowse(Program& p, BrowseState& s, int xstatus, int xfld_ptr) {
    auto& rt = p.rt;
    int r = 1;
    if (xfld_ptr == 1) rt.kbd.stuff(std::vector<int>{key::Right});
    int k = platform::lastkey(rt);
    p.v.keypress.set(Value(k));
    if (platform::recno(rt) != s.prev_rec) {
        s.prev_rec = platform::recno(rt);
        s.force_rec = true;
    }
    switch (xstatus) {
        case platform::dbedit_mode::Idle:
            if (movedByKey(s, k) || s.force_rec) drstatus(p, s);
            break;
        case platform::dbedit_mode::Top:
            edge(p, s, "Anfang");
            break;
        case platform::dbedit_mode::Bottom:
            edge(p, s, "Ende  ");
            break;
        case platform::dbedit_mode::Empty:
            drstatus(p, s);
            break;
        case platform::dbedit_mode::Key:
            r = keyAction(p, s, xfld_ptr, k);
            break;
    }
    return r;
}

int drstatus(Program& p, BrowseState& s) {
    say(p, 7, 1, platform::space(10) + "Pos.   ");
    if (platform::lastrec(p.rt) == 0) {
        say(p, 7, 18, "Keiner" + platform::space(23));
    } else if (platform::eof(p.rt)) {
        say(p, 7, 18, platform::space(26) + "Ende ");
    } else {
        say(p, 7, 18, frame::pad(recordText(p), 31));
        say(p, 7, 58,
            platform::deleted(p.rt) ? platform::cp850(u8"<gelöscht>") : platform::space(10));
    }
    s.force_rec = false;
    return 0;
}

}  // namespace printing
