// import_export — `datei_l`, `datei_s` and the file picker `dat_list` (see the header).
//
// Screen: row 0 holds the mode's label (colour 3) and the 40-character name field at
// column 20; row 23 the hint and the messages. Both rows are blank again on return, and the
// cursor stands where the editor left it. Publics: mart, memofile, mdatei, mfrage, eresume.
//
// Guards that keep data whole and secrets in: the program's own files (ownfiles) are never
// read or written here, nor offered by the picker; a name with wildcards names no file; a
// file that cannot be read is never taken for an empty one (its reason is shown), so an
// import never replaces the text by an empty one and an export never rewrites a file without
// the text it held; a FIFO, socket, device or directory is refused before any write; a
// joining export keeps every byte of the file; the export after the file's text appends to
// the file itself (its inode, owner, rights and links stay), the others rewrite it with the
// old file's rights and owner (platform userfiles); a file the user may not write is not
// replaced (platform rename); and an export joins into a copy, so the text to write stays as
// it was when the prompt asks again after a failed write. Sizes are counted on what is read,
// at most one byte past the limit, so a large file is never read whole. Every refusal names
// the file and says why, in a sentence of its own before the wait hint.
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
#include "platform/userfiles.h"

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
// A file refused: its name and the reason, as a sentence.
void refuse(Program& p, const std::string& reason) {
    report(p, 10, textOf(p.v.mdatei) + ": " + reason + ".");
}
// A file that could not be read or written: its name and the operating system's reason.
void failed(Program& p, int err) {
    if (err == ENOENT) return notFound(p);
    refuse(p, platform::osReason(err));
}

// --- the prompt ----------------------------------------------------------------------------

void bindPicker(Program& p, bool on) {
    platform::KeyProc proc;
    if (on) proc = keyProc(p, dat_list);
    platform::setkey(p.rt, key::F7, proc);
    platform::setkey(p.rt, key::F8, std::move(proc));
}

// The typed name without trailing blanks; a name of the current directory upper-cased, as the
// program gives its names, a path into another directory as typed (the file's own name is
// looked up there without regard to case).
std::string typedName(const std::string& typed) {
    std::string name = platform::trim(typed);
    return name.find_first_of("/\\") == std::string::npos ? platform::upper(name) : name;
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

// Whether the name in `mdatei` may name a text file; else the reason is shown. A name with
// wildcards names no one file, and the program's own files are out of reach.
bool mayUse(Program& p) {
    std::string name = textOf(p.v.mdatei);
    if (name.find_first_of("*?") != std::string::npos) {
        refuse(p, "* und ? sind im Dateinamen nicht erlaubt");
        return false;
    }
    if (programFile(p, name)) {
        refuse(p, "Datei des Programms");
        return false;
    }
    return true;
}

// The first `limit` bytes of the file named in `mdatei` (all of it when it is shorter), and
// its whole size in `size` when given; nothing, with the message, when it is not there or
// cannot be read.
std::optional<std::string> readNamed(Program& p, size_t limit, uint64_t* size = nullptr) {
    std::string text;
    uint64_t whole = 0;
    int err = platform::readText(p.rt, textOf(p.v.mdatei), limit, text, whole);
    if (size) *size = whole;
    if (err != 0) {
        failed(p, err);
        return std::nullopt;
    }
    return text;
}

// What a text of `used` bytes leaves of the limit, and one byte more: reading that many tells
// whether a file's text fits.
size_t roomAfter(size_t used) { return used > kMaxMemoText ? 1 : size_t(kMaxMemoText) - used + 1; }

// Cuts `text` (the head of a file of `size` bytes) at its first end-of-file byte 0x1A, the
// DOS end mark, which no stored text may hold. Returns the byte (from 1) at which the mark
// stands when more than end marks follows it, else 0.
uint64_t cutAtEndMark(std::string& text, uint64_t size) {
    size_t end = text.find('\x1A');
    if (end == std::string::npos) return 0;
    bool restLost = text.find_first_not_of('\x1A', end) != std::string::npos || size > text.size();
    text.erase(end);
    return restLost ? end + 1 : 0;
}

// Import by mode: the file's text up to its first 0x1A replaces, follows or precedes the memo
// text; that text and the memo text it joins stay within the limit. Where the mark cut off
// more of the file, the user is told, and the text before it is kept.
bool importFile(Program& p) {
    int mart = mode(p);
    if (mart < 1 || mart > 3 || !mayUse(p)) return false;
    std::string memo = textOf(p.v.memofile);
    size_t joined = mart == 1 ? 0 : memo.size();
    uint64_t size = 0;
    auto text = readNamed(p, roomAfter(joined), &size);
    if (!text) return false;
    uint64_t mark = cutAtEndMark(*text, size);
    if (joined + text->size() > kMaxMemoText) {
        tooLarge(p);
        return false;
    }
    p.v.memofile.set(mart == 1 ? *text : mart == 2 ? memo + *text : *text + memo);
    if (mark != 0) {
        report(p, 10,
               platform::cp850(u8"Dateiendezeichen bei Byte ") + std::to_string(mark) +
                   platform::cp850(u8", Rest nicht übernommen."));
    }
    return true;
}

// The result of a write (0 or its reason); the message when it failed.
bool written(Program& p, int err) {
    if (err == 0) return true;
    failed(p, err);
    return false;
}

// Writes `text` as the whole file named in `mdatei`; the message when it could not.
bool writeFile(Program& p, const std::string& text) {
    return written(p, platform::rewrite(p.rt, textOf(p.v.mdatei), text));
}

// Export mode 1: a new file is written at once, an existing one after the question; a name
// that reaches no regular file (a FIFO, socket, device or directory) is refused with the
// reason.
bool exportReplace(Program& p, const std::string& memopriv) {
    p.v.mfrage.set("J");
    int err = platform::fileError(p.rt, textOf(p.v.mdatei));
    if (err != 0 && err != ENOENT) {
        failed(p, err);
        return false;
    }
    if (err == 0) {
        platform::setcursor(p.rt, 0);
        meldung(p, msg::AskOverwrite, textOf(p.v.mdatei));
        meldung(p, msg::Show, "");
        platform::setcursor(p.rt, 1);
    }
    if (textOf(p.v.mfrage).rfind("J", 0) != 0) return false;
    return writeFile(p, memopriv);
}

// Export modes 2 and 3: the memo text after or before every byte of the existing file (a
// file's own 0x1A bytes included). After it, the text is appended to the file itself, over
// one end-of-file byte 0x1A that ends the file, so the joined text is one DOS text; before
// it, the file is rewritten.
bool exportJoined(Program& p, const std::string& memopriv, int mart) {
    size_t room = roomAfter(memopriv.size());
    auto text = readNamed(p, room + 1);
    if (!text) return false;
    if (mart == 2 && text->size() <= room && text->ends_with('\x1A') && !memopriv.empty())
        text->pop_back();
    if (memopriv.size() + text->size() > kMaxMemoText) {
        tooLarge(p);
        return false;
    }
    if (mart == 2)
        return written(p, platform::writeAfter(p.rt, textOf(p.v.mdatei), memopriv, text->size()));
    return writeFile(p, memopriv + *text);
}

// Export by mode; `memopriv` itself is not changed, so a failed write leaves it for the next
// name.
bool exportFile(Program& p, const std::string& memopriv) {
    int mart = mode(p);
    if (!mayUse(p)) return false;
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
