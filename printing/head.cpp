// head — `font_fmt` and the head lines of the format table.
#include "printing/head.h"

#include <array>
#include <functional>
#include <string_view>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/out.h"
#include "platform/dates.h"
#include "platform/expr.h"
#include "platform/funcs.h"
#include "platform/printer.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/controls.h"
#include "printing/failures.h"

namespace printing {

using platform::Value;

namespace {

bool blank(const std::string& s) { return platform::trim(s).empty(); }

int numField(Program& p, const char* name) {
    return int(platform::fieldget(p.rt, name).numberOr());
}

std::string charField(Program& p, const char* name) {
    return platform::fieldget(p.rt, name).strOr();
}

// One head line: at (row, col) the text wrapped in the line's sequences.
void at(Program& p, int row, int col, const FontSeq& f, const std::string& text) {
    platform::devpos(p.rt, row, col);
    platform::devout(p.rt, Value(f.an + text + f.aus));
}

// The value of FELDVAR as printed text, evaluated with the format table current.
std::string feldvarText(Program& p, const std::string& expression) {
    std::string where = "FELDVAR " + platform::trim(expression);
    ErrorContext context(p.rt, where);
    Value v = platform::exp_eval(p.rt, platform::trim(expression));
    if (v.isDate()) return platform::dtoc(p.rt, v.date());
    if (v.isNumber()) return platform::str(v.number(), 10, 2);
    return resultText(p.rt, v, where);
}

// An address name, looked up as a field of the format table, then as a variable.
std::string addressValue(Program& p, const char* name) {
    ErrorContext context(p.rt, std::string("ADRESSATFORMAT ") + name);
    return resultText(p.rt, platform::exp_eval(p.rt, name), name);
}

void printDate(Program& p, int row, int col, const FontSeq& f) {
    Value day = p.v.day.get();
    std::string date = platform::dtoc(p.rt, day.isDate() ? day.date() : platform::Date{});
    at(p, row, col, f, dateLine(frame::textOf(p.v.mfzeile[4]), date));
}

void printSender(Program& p, int row, int col, const FontSeq& f) {
    std::string line = senderLine(frame::textOf(p.v.mfzeile[1]), frame::textOf(p.v.mfzeile[3]),
                                  frame::textOf(p.v.mfzeile[4]));
    if (!line.empty()) at(p, row, col, f, line);
}

// The address block: name, first initial and surname, an optional third line, street, an
// empty line, town.
void printAddress(Program& p, int row, int col, const FontSeq& f) {
    using platform::trim;
    at(p, row, col, f, trim(addressValue(p, "NAME_1")));
    std::string vorname = addressValue(p, "VORNAME"), name2 = trim(addressValue(p, "NAME_2"));
    std::string second = blank(vorname) ? name2 : vorname.substr(0, 1) + ". " + name2;
    at(p, platform::prow(p.rt) + 1, col, f, second);
    std::string name3 = addressValue(p, "NAME_3");
    if (!blank(name3)) at(p, platform::prow(p.rt) + 1, col, f, trim(name3));
    at(p, platform::prow(p.rt) + 1, col, f, trim(addressValue(p, "STRASSE")));
    at(p, platform::prow(p.rt) + 2, col, f, trim(addressValue(p, "ORT")));
}

using KeywordLine = void (*)(Program&, int, int, const FontSeq&);
struct Keyword {
    std::string_view word;
    KeywordLine print;
};
constexpr std::array<Keyword, 3> kKeywords{{
    {"DATUMSFORMAT", printDate},
    {"ABSENDERFORMAT", printSender},
    {"ADRESSATFORMAT", printAddress},
}};

// The current format record: TEXT, else FELDVAR, else the keyword of FELDTEXT (a text that
// begins with a keyword matches it, as the non-exact comparison does).
void printHeadLine(Program& p) {
    FontSeq f = font_esc(p);
    int row = numField(p, "ZEILE"), col = numField(p, "SPALTE");
    std::string text = charField(p, "TEXT"), feldvar = charField(p, "FELDVAR");
    if (!blank(text)) return at(p, row, col, f, platform::trim(text));
    if (!blank(feldvar)) return at(p, row, col, f, platform::trim(feldvarText(p, feldvar)));
    std::string word = platform::upper(platform::trim(charField(p, "FELDTEXT")));
    for (const Keyword& k : kKeywords)
        if (word.starts_with(k.word)) return k.print(p, row, col, f);
}

// Opens the format table in the current area; false when it cannot be opened and the user
// skips the error. A name from the printer setup that is not a plain name of the current
// directory is never opened: it counts as a table that cannot be opened.
bool openFormat(Program& p) {
    std::string name = platform::trim(frame::textOf(p.v.mp_fmt));
    std::string file = name + ".OMB";
    for (;;) {
        if (frame::plainFileName(name)) platform::dbusearea(p.rt, false, file);
        if (platform::used(p.rt)) return true;
        if (!tableMissing(p.rt, file)) return false;
    }
}

}  // namespace

std::string dateLine(const std::string& mfzeile4, const std::string& date) {
    if (blank(mfzeile4)) return date;
    return platform::trim(platform::left(mfzeile4, 20)) + ", " + date;
}

std::string senderLine(const std::string& z1, const std::string& z3, const std::string& z4) {
    if (blank(z1) || blank(z3) || blank(z4)) return {};
    using platform::trim;
    return trim(z1) + " - " + trim(z3) + " - " + trim(z4);
}

void font_fmt(Program& p) {
    font_ini(p);
    int sel = platform::select(p.rt);
    platform::dbselectarea(p.rt, frame::area::Format);
    if (openFormat(p)) {
        platform::dbsetfilter(p.rt, platform::exprPredicate(p.rt, "STATUS >0"), "STATUS >0");
        for (platform::dbgotop(p.rt); !platform::eof(p.rt); platform::dbskip(p.rt, 1))
            printHeadLine(p);
        platform::dbclearfilter(p.rt);
        platform::dbclosearea(p.rt);
    }
    platform::dbselectarea(p.rt, sel);
}

}  // namespace printing
