// import_export — `datei_l`, `datei_s` and the file picker `dat_list` (see the header).
//
// Screen: row 0 holds the mode's label (colour 3) and the 40-character name field at
// column 20; row 23 the hint and the messages. Both rows are blank again on return, and the
// cursor stands where the editor left it. Publics: mart, memofile, mdatei, mfrage, eresume.
// Calls: messages (meldung), windows (w_schat, pad), dialogs (readEntry), keys (mu_func),
// state (syscolor), ownfiles (programFile);
// platform get (the prompt), achoice, files (FILE, ADIR, readHead, memowrit), keyboard.
//
// Guards that keep data whole and secrets in: the program's own files (ownfiles) are never
// read or written here, nor offered by the picker; a file that cannot be read is never taken
// for an empty one (its reason is shown), so an import never replaces the text by an empty
// one and an export never rewrites a file without the text it held; a joining export keeps
// every byte of the file; a file the user may not write is not replaced (platform rename);
// and an export joins into a copy, so the text to write stays as it was when the prompt asks
// again after a failed write. Sizes are counted on what is read, at most one byte past the
// limit, so a large file is never read whole.
#include "frame/import_export.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/ownfiles.h"
#include "frame/pubval.h"
#include "frame/state.h"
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
// A file that is there but cannot be read: its name and the operating system's reason.
void readError(Program& p, int err) {
    if (err == ENOENT) return notFound(p);
    report(p, 10, textOf(p.v.mdatei) + ": " + platform::osReason(err));
}

// --- the prompt ----------------------------------------------------------------------------

void bindPicker(Program& p, bool on) {
    platform::KeyProc proc;
    if (on) proc = keyProc(p, dat_list);
    platform::setkey(p.rt, key::F7, proc);
    platform::setkey(p.rt, key::F8, std::move(proc));
}

// The typed name without trailing blanks, its file part upper-cased: a directory part is
// someone else's and taken as typed.
std::string typedName(const std::string& typed) {
    std::string name = platform::trim(typed);
    size_t start = name.find_last_of("/\\") + 1;  // 0 when there is no directory part
    return name.substr(0, start) + platform::upper(name.substr(start));
}

// Asks for a file name at row 0, column 20. True with the name (typedName) in `mdatei`;
// false after Esc or an empty name, with the typed-ahead keys dropped and `eresume` set.
bool askName(Program& p, const std::string& caller) {
    Runtime& rt = p.rt;
    syscolor(p, colour::Prompt);
    p.v.mdatei.set(platform::space(kNameWidth));
    meldung(p, msg::FileListKeys);
    platform::GetList getList;
    getList.aadd(platform::qrget(rt, 0, 20, platform::Accessor::of(p.v.mdatei), "mdatei"));
    bindPicker(p, true);
    readEntry(p, getList, {.caller = caller, .cursor = false});
    bindPicker(p, false);
    syscolor(p, colour::Normal);
    if (platform::lastkey(rt) == key::Esc || platform::empty(p.v.mdatei.get())) {
        platform::keyboard(rt);
        p.v.eresume.set(true);
        return false;
    }
    p.v.mdatei.set(typedName(textOf(p.v.mdatei)));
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

// The first `limit` bytes of the file named in `mdatei` (all of it when it is shorter);
// nothing, with the message, when it is not there, is one of the program's own files, or
// cannot be read. A name with wildcards names no file to read.
std::optional<std::string> readNamed(Program& p, size_t limit) {
    std::string name = textOf(p.v.mdatei);
    if (programFile(p, name)) {
        notFound(p);
        return std::nullopt;
    }
    int err = 0;
    std::string text = platform::readHead(p.rt, name, limit, err);
    if (err != 0) {
        readError(p, err);
        return std::nullopt;
    }
    return text;
}

// What a text of `used` bytes leaves of the limit, and one byte more: reading that many tells
// whether a file's text fits.
size_t roomAfter(size_t used) { return used > kMaxMemoText ? 1 : size_t(kMaxMemoText) - used + 1; }

// Import by mode: the file's text up to its first end-of-file byte 0x1A (the DOS end mark,
// which no stored text may hold) replaces, follows or precedes the memo text; that text and
// the memo text it joins stay within the limit.
bool importFile(Program& p) {
    int mart = mode(p);
    if (mart < 1 || mart > 3) return false;
    std::string memo = textOf(p.v.memofile);
    size_t joined = mart == 1 ? 0 : memo.size();
    auto text = readNamed(p, roomAfter(joined));
    if (!text) return false;
    if (size_t end = text->find('\x1A'); end != std::string::npos) text->erase(end);
    if (joined + text->size() > kMaxMemoText) {
        tooLarge(p);
        return false;
    }
    p.v.memofile.set(mart == 1 ? *text : mart == 2 ? memo + *text : *text + memo);
    return true;
}

// Writes `text` as the file named in `mdatei`; the message when it could not.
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

// Export modes 2 and 3: the memo text after or before every byte of the existing file (a
// file's own 0x1A bytes included); where the memo text follows, one end-of-file byte 0x1A
// that ends the file is dropped, so the joined text is one DOS text.
bool exportJoined(Program& p, const std::string& memopriv, int mart) {
    size_t room = roomAfter(memopriv.size());
    auto text = readNamed(p, room + 1);
    if (!text) return false;
    if (mart == 2 && text->size() <= room && text->ends_with('\x1A')) text->pop_back();
    if (memopriv.size() + text->size() > kMaxMemoText) {
        tooLarge(p);
        return false;
    }
    return writeFile(p, mart == 2 ? *text + memopriv : memopriv + *text);
}

// Export by mode; `memopriv` itself is not changed, so a failed write leaves it for the next
// name. One of the program's own files is never written: the write-error message at once.
bool exportFile(Program& p, const std::string& memopriv) {
    int mart = mode(p);
    if (programFile(p, textOf(p.v.mdatei))) {
        writeError(p);
        return false;
    }
    if (mart == 1) return exportReplace(p, memopriv);
    if (mart != 2 && mart != 3) return false;
    return exportJoined(p, memopriv, mart);
}

}  // namespace

void datei_l(Program& p) {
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

// The files of the current directory that may be read and written here: every one but the
// program's own. The pattern is "*", since "*.*" would skip names without a dot here.
static std::vector<std::string> textFiles(Program& p) {
    std::vector<std::string> names = fileNames(p, "*");
    std::erase_if(names, [&p](const std::string& n) { return programFile(p, n); });
    return names;
}

void dat_list(Program& p) {
    Runtime& rt = p.rt;
    bindPicker(p, false);
    int mrow2 = platform::row(rt), mcol2 = platform::col(rt);
    platform::setcursor(rt, 0);
    std::vector<std::string> dbf_list = textFiles(p);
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
