// import_export — `datei_l`, `datei_s` and the file picker `dat_list` (see the header).
//
// Screen: row 0 holds the mode's label (colour 3) and the 40-character name field at
// column 20; row 23 the hint and the messages. Both rows are blank again on return, and the
// cursor stands where the editor left it. Publics: mart, memofile, mdatei, mfrage, eresume.
// Calls: messages (meldung), windows (w_schat, pad), keys (mu_func), state (syscolor),
// textio (dgroesse);
// platform get (the prompt), achoice, files (FILE, ADIR, memoread, memowrit), keyboard.
//
// Two guards keep data whole where a plain join would lose it: a file that FILE finds but
// that cannot be read as the one file of that size (a name with wildcards, an unreadable
// file) counts as not present, so an import never replaces the text by an empty one and an
// export never rewrites a file without the text it held; and an export joins into a copy,
// so the text to write stays as it was when the prompt asks again after a failed write.
#include "frame/import_export.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/pubval.h"
#include "frame/state.h"
#include "frame/textio.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

namespace key = platform::key;

constexpr int kNameWidth = 40;

// The labels at row 0 by mode 1..3.
std::string label(int mart, bool import) {
    switch (mart) {
        case 1:
            return import ? "Laden ............:" : "Speichern ........:";
        case 2:
            return platform::cp850(import ? u8"Lad. u. anhängen  :" : u8"Spei. u. anhängen :");
        case 3:
            return platform::cp850(import ? u8"Lad. u. einfügen  :" : u8"Spei. u. einfügen :");
        default:
            return {};
    }
}

int mode(Program& p) { return int(numOf(p.v.mart)); }

// The size of the file `name` (it exists: FILE was asked first).
double fileSize(Program& p, const std::string& name) { return dgroesse(p, name).numberOr(); }

// --- messages ------------------------------------------------------------------------------

// A waiting message with the cursor off, then row 23 cleared.
void report(Program& p, int nr, const std::string& text) {
    platform::setcursor(p.rt, 0);
    meldung(p, nr, text);
    if (nr == msg::ShowAndWait) meldung(p, msg::Show, "");
    platform::setcursor(p.rt, 1);
}
void notFound(Program& p) { report(p, 11, textOf(p.v.mdatei)); }
void tooLarge(Program& p) { report(p, 10, platform::cp850(u8"Datei zu groß!")); }
void writeError(Program& p) { report(p, 10, "Schreibfehler!"); }

// --- the prompt ----------------------------------------------------------------------------

void bindPicker(Program& p, bool on) {
    platform::KeyProc proc;
    if (on) proc = keyProc(p, dat_list);
    platform::setkey(p.rt, key::F7, proc);
    platform::setkey(p.rt, key::F8, std::move(proc));
}

// Asks for a file name at row 0, column 20. True with the name upper-cased and trimmed in
// `mdatei`; false after Esc or an empty name, with the typed-ahead keys dropped and
// `eresume` set.
bool askName(Program& p, const std::string& caller) {
    Runtime& rt = p.rt;
    syscolor(p, colour::Prompt);
    p.v.mdatei.set(platform::space(kNameWidth));
    meldung(p, msg::FileListKeys);
    platform::GetList getList;
    getList.aadd(platform::qrget(rt, 0, 20, platform::Accessor::of(p.v.mdatei), "mdatei"));
    bindPicker(p, true);
    readEntry(p, getList, {.caller = caller, .waitsWhenFull = true, .cursor = false});
    bindPicker(p, false);
    syscolor(p, colour::Normal);
    if (platform::lastkey(rt) == key::Esc || platform::empty(p.v.mdatei.get())) {
        platform::keyboard(rt);
        p.v.eresume.set(true);
        return false;
    }
    p.v.mdatei.set(platform::trim(platform::upper(textOf(p.v.mdatei))));
    return true;
}

// The label in colour 3, then colour 1.
void showLabel(Program& p, bool import) {
    syscolor(p, colour::Prompt);
    say(p, 0, 0, label(mode(p), import));
    syscolor(p, colour::Normal);
}

// Row 0 and the message row blank, the cursor back where it was.
void finish(Program& p, int mrow, int mcol) {
    say(p, 0, 0, platform::space(80));
    meldung(p, msg::Show, "");
    platform::setpos(p.rt, mrow, mcol);
}

// --- the transfers -------------------------------------------------------------------------

// The text of the file `name` of `size` bytes, up to its first end-of-file byte 0x1A (the
// DOS end mark, which no stored text may hold); nothing (and the not-found message) when it
// cannot be read as that one file (see the file header).
std::optional<std::string> readFile(Program& p, const std::string& name, double size) {
    std::string text = platform::memoread(p.rt, name);
    if (double(text.size()) != size) {
        notFound(p);
        return std::nullopt;
    }
    if (size_t end = text.find('\x1A'); end != std::string::npos) text.erase(end);
    return text;
}

// The file's text when it exists and, joined with `joinedLen` bytes, stays within the limit.
std::optional<std::string> readWithin(Program& p, double joinedLen) {
    std::string name = textOf(p.v.mdatei);
    if (!platform::file(p.rt, name)) {
        notFound(p);
        return std::nullopt;
    }
    double dpgroesse = joinedLen + fileSize(p, name);
    if (dpgroesse > kMaxMemoText) {
        tooLarge(p);
        return std::nullopt;
    }
    return readFile(p, name, dpgroesse - joinedLen);
}

// Import by mode: the file's text replaces, follows or precedes the memo text.
bool importFile(Program& p) {
    int mart = mode(p);
    if (mart < 1 || mart > 3) return false;
    std::string memo = textOf(p.v.memofile);
    auto text = readWithin(p, mart == 1 ? 0 : double(memo.size()));
    if (!text) return false;
    p.v.memofile.set(mart == 1 ? *text : mart == 2 ? memo + *text : *text + memo);
    return true;
}

bool writeFile(Program& p, const std::string& text) {
    if (platform::memowrit(p.rt, textOf(p.v.mdatei), text)) return true;
    writeError(p);
    return false;
}

// Export mode 1: a new file is written at once, an existing one after the question.
bool exportReplace(Program& p, const std::string& memopriv) {
    p.v.mfrage.set("J");
    if (platform::file(p.rt, textOf(p.v.mdatei))) {
        platform::setcursor(p.rt, 0);
        meldung(p, msg::AskOverwrite, textOf(p.v.mdatei));
        meldung(p, msg::Show, "");
        platform::setcursor(p.rt, 1);
    }
    if (textOf(p.v.mfrage).rfind("J", 0) != 0) return false;
    return writeFile(p, memopriv);
}

// Export by mode: modes 2 and 3 put the memo text after or before the file's text.
bool exportFile(Program& p, const std::string& memopriv) {
    int mart = mode(p);
    if (mart == 1) return exportReplace(p, memopriv);
    if (mart != 2 && mart != 3) return false;
    auto text = readWithin(p, double(memopriv.size()));
    if (!text) return false;
    return writeFile(p, mart == 2 ? *text + memopriv : memopriv + *text);
}

}  // namespace

void datei_l(Program& p) {
    preamble(p);
    int mrow = platform::row(p.rt), mcol = platform::col(p.rt);
    showLabel(p, true);
    while (askName(p, "DATEI_L")) {
        if (importFile(p)) {
            p.v.eresume.set(true);
            break;
        }
    }
    finish(p, mrow, mcol);
}

void datei_s(Program& p, std::string memopriv) {
    preamble(p);
    int mrow = platform::row(p.rt), mcol = platform::col(p.rt);
    showLabel(p, false);
    while (askName(p, "DATEI_S")) {
        if (exportFile(p, memopriv)) {
            p.v.eresume.set(true);
            break;
        }
    }
    finish(p, mrow, mcol);
}

std::vector<std::string> fileNames(Program& p, const std::string& pattern) {
    int count = platform::adir(p.rt, pattern);
    Value names = Value::array(size_t(std::max(count, 0)));
    platform::adir(p.rt, pattern, names);
    std::vector<std::string> out;
    for (const Value& n : names.arr()) out.push_back(n.strOr());
    std::sort(out.begin(), out.end());
    return out;
}

int pickFile(Program& p, const std::vector<std::string>& names) {
    w_schat(p, 7, 61, 16, 75, true);
    syscolor(p, colour::PickList);
    int choice = platform::achoice(p.rt, 8, 62, 15, 74, names, true, muFuncCallback(p));
    syscolor(p, colour::Normal);
    w_schat(p, 7, 61, 16, 75, false);
    return choice;
}

// The picker lists every file of the current directory: the pattern is "*", since "*.*"
// would skip names without a dot here.
void dat_list(Program& p) {
    preamble(p);
    Runtime& rt = p.rt;
    bindPicker(p, false);
    int mrow2 = platform::row(rt), mcol2 = platform::col(rt);
    platform::setcursor(rt, 0);
    std::vector<std::string> dbf_list = fileNames(p, "*");
    if (!dbf_list.empty()) {
        int mchoice = pickFile(p, dbf_list);
        if (mchoice != 0) p.v.mdatei.set(pad(dbf_list[size_t(mchoice) - 1], kNameWidth));
    } else {
        report(p, 10, "Keine Datei(en) vorhanden!");
    }
    platform::setcursor(rt, 1);
    platform::setpos(rt, mrow2, mcol2);
    bindPicker(p, true);
}

}  // namespace frame
