// kbfiles — the knowledge-base file procedures (see kbfiles.h).
#include "knowledge/kbfiles.h"

#include <functional>
#include <utility>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/kblinks.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "frame/tind.h"
#include "knowledge/dbf_list.h"
#include "knowledge/kbtable.h"
#include "knowledge/stack.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

// What a procedure's own step asks of the name entry.
enum class Next { Done, AskAgain };
using OwnStep = std::function<Next(Program&, const std::string&)>;

// One member of the name entry: prompt on row 0 and its field (column and width, the name
// the read hands to key procedures, and whether the F7 hint is shown per pass rather than
// once before the first).
struct NameEntry {
    const char* prompt;
    frame::NameField field;
};

const NameEntry kLa{"Dateiname:", {11, 7, "DBF_LA", dbf_list}};
const NameEntry kNe{"Dateiname:", {11, 7, "DBF_NE", dbf_list}};
const NameEntry kLo{"Dateiname:", {11, 7, "DBF_LO", dbf_list}};
const NameEntry kLdbf{"Laden aus Datei:", {17, 40, "LDBF", dbf_list, false}};

// Message 11 ("N ist nicht vorhanden!") with the cursor off while it waits.
void notThere(Program& p, const std::string& name) {
    setcursor(p.rt, 0);
    frame::meldung(p, frame::msg::NotPresent, name);
    setcursor(p.rt, 1);
}

// The name entry: asks for names until the own step is done or the user gives up, refusing
// the open base; then clears row 0 and the message row and puts the cursor back.
void nameEntry(Program& p, const NameEntry& e, const OwnStep& own) {
    Runtime& rt = p.rt;
    int mrow = row(rt), mcol = col(rt);
    frame::syscolor(p, frame::colour::Prompt);
    frame::say(p, 0, 0, e.prompt);
    frame::syscolor(p, frame::colour::Normal);
    if (!e.field.hint) frame::meldung(p, frame::msg::FileListKeys);
    for (;;) {
        std::string name = frame::readName(p, e.field);
        if (name.empty()) {
            keyboard(rt);  // keys typed ahead are dropped
            break;
        }
        if (isCurrentBase(p, name))
            frame::meldung(p, frame::msg::ShowAndWait, cp850(u8"Zur Zeit in Bearbeitung!"));
        else if (own(p, name) == Next::Done)
            break;
    }
    frame::say(p, 0, 0, space(80));
    frame::meldung(p, frame::msg::Show, "");
    frame::say(p, mrow, mcol, "");
}

// --- names and messages ----------------------------------------------------------------

// Why `name` may name no base, "" when it may: one of the program's own names, or a name
// that is no plain file name of the current directory.
std::string nameFault(const std::string& name) {
    if (frame::reservedBaseName(name)) return "Datei des Programms";
    if (name.front() == ' ') return "Leerzeichen am Anfang";
    if (name.find_first_of("/\\:*?.") != std::string::npos) return "kein / \\ : * ? oder Punkt";
    if (!frame::plainFileName(name)) return "Steuerzeichen";
    return {};
}

// True, after message 10 saying why, when `name` may name no base: it is asked again.
bool refused(Program& p, const std::string& name) {
    std::string why = nameFault(name);
    if (why.empty()) return false;
    frame::meldung(p, frame::msg::ShowAndWait, "Name " + name + " nicht erlaubt: " + why + "!");
    frame::meldung(p, frame::msg::Show, "");
    return true;
}

// "1 Frage", "15 Fragen".
std::string questions(long n) { return std::to_string(n) + (n == 1 ? " Frage" : " Fragen"); }

std::string createdText(const std::string& name) {
    return "Kontextbaum " + name + " neu angelegt, ohne Fragen.";
}

std::string failedText(const std::string& name) {
    return "Kontextbaum " + name + " nicht angelegt: nichts " + cp850(u8"geändert.");
}

// --- making a base ---------------------------------------------------------------------

// Writes a base to the table `table` (its memo file beside it) and the memory file `memory`:
// the records of the open base not marked deleted, numbered anew with their links moved, with
// the current head (`records`), or its structure only (a knowledge base's when none is open:
// no usable base was named at start) with the head of a new base. False when a step failed
// and the user skipped it.
bool writeBase(Program& p, const std::string& table, const std::string& memory, bool records) {
    Runtime& rt = p.rt;
    long skipped = rt.err.skipped();
    auto fine = [&rt, skipped] { return rt.err.skipped() == skipped; };
    if (records) {
        int lost = 0;  // the copy's links moved by the rule, as a reorganisation moves them
        dbcopylive(rt, table, frame::relinkKept(lastrec(rt), lost));
        if (fine()) msave(rt, memory, "d1*");
    } else {
        if (used(rt))
            dbcopyst(rt, table);
        else
            writeEmptyBase(p, table, memory);
        if (fine()) writeNewBaseHead(p, memory);
    }
    return fine();
}

// Makes base N from the open base (see writeBase). False when a step failed and the user
// skipped it; N is then as it was. N, new or existing, gets its files only once the whole
// base is written, through the work files of the reorganisation (frame::replaceBase): a
// failure, the error handler's "Abbrechen" or a kill on the way leaves only work files, which
// the next start removes. For a new N an old memo file N.DBT without its table is kept
// first, and when it cannot be, nothing is made.
bool makeBase(Program& p, const std::string& name, bool records) {
    if (!file(p.rt, name + ".DBF") && !keepStrayMemo(p, name)) return false;
    return frame::replaceBase(p, name,
                              [&p, records](const std::string& table, const std::string& memory) {
                                  return writeBase(p, table, memory, records);
                              });
}

// --- the own steps ---------------------------------------------------------------------

// dbf_la: switch to N, or create N empty and switch to it.
Next switchOrCreate(Program& p, const std::string& name, std::string& done) {
    dbselectarea(p.rt, frame::area::Base);
    if (refused(p, name)) return Next::AskAgain;
    if (baseExists(p, name)) {
        switchBase(p, name);
        return Next::Done;
    }
    frame::meldung(p, frame::msg::AskCreate, name);
    frame::meldung(p, frame::msg::Show, "");
    if (!frame::answeredYes(p)) return Next::AskAgain;
    if (!makeBase(p, name, false)) {
        done = failedText(name);
        return Next::Done;
    }
    switchBase(p, name);
    done = createdText(name);
    return Next::Done;
}

// True, after row 23 said why, when no base is open in the current area (no usable base was
// named at start, or its memo file is missing): there is nothing to copy or to append to.
bool noBaseOpen(Program& p) {
    if (used(p.rt)) return false;
    frame::tellNoBase(p);
    return true;
}

// dbf_ne: copy the current base to N (after "J" when N exists) and switch to it. A copy that
// failed switches nothing.
Next copyAndSwitch(Program& p, const std::string& name, bool mneu, std::string& done) {
    dbselectarea(p.rt, frame::area::Base);
    if (refused(p, name)) return Next::AskAgain;
    if (baseExists(p, name)) {
        frame::meldung(p, frame::msg::AskOverwrite, name);
        frame::meldung(p, frame::msg::Show, "");
        if (!frame::answeredYes(p)) return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::PleaseWait);
    std::string from = frame::currentBaseName(p);
    if (!makeBase(p, name, !mneu)) {
        done = failedText(name);
        return Next::Done;
    }
    switchBase(p, name);
    done = mneu ? createdText(name)
                : from + " nach " + name + " kopiert: " + questions(reccount(p.rt)) + ".";
    return Next::Done;
}

// Deletes N's files, the table first, then the side, memo and memory files; says what was
// done and which file could not be deleted.
std::string eraseBase(Program& p, const std::string& name) {
    if (ferase(p.rt, name + ".DBF") != 0)
        return "Kontextbaum " + name + cp850(u8" konnte nicht gelöscht werden!");
    std::string kept;
    for (const char* ext : {".TBK", ".DBT", ".MEM"})
        if (file(p.rt, name + ext) && ferase(p.rt, name + ext) != 0) kept += " " + name + ext;
    std::string text = "Kontextbaum " + name + cp850(u8" gelöscht");
    return kept.empty() ? text + "." : text + cp850(u8"; nicht gelöscht:") + kept;
}

// dbf_lo: delete N's files after "J".
Next deleteBase(Program& p, const std::string& name, std::string& done) {
    if (refused(p, name)) return Next::AskAgain;
    if (!baseExists(p, name)) {
        notThere(p, name);
        return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::Show, "");
    if (frame::askYesNo(p, cp850(u8"LÖSCHEN  <J/N> ?"), 20, "DBF_LO")) done = eraseBase(p, name);
    frame::meldung(p, frame::msg::Show, "");
    return Next::Done;
}

// Where the records of base N go when they are appended behind the `held` records of the
// current table: record n of N that is not marked deleted becomes held + its place among
// those; a deleted one is not carried over. N is read in a work area of its own.
frame::NewNumber appendedNumbers(Program& p, const std::string& name, long held) {
    Runtime& rt = p.rt;
    int current = select(rt);
    dbselectarea(rt, frame::area::OtherBase);
    dbusearea(rt, false, name);
    dbf::Renumbering left;
    for (long r = 1; r <= lastrec(rt); ++r) {
        dbgoto(rt, r);
        if (rt.set.deletedHidden && deleted(rt)) left.drop(uint32_t(r));
    }
    long records = lastrec(rt);
    dbclosearea(rt);
    dbselectarea(rt, current);
    return frame::renumbered(held, records, std::move(left));
}

// Maps the links of the records behind the first `held`, appended from base N, through
// `newNumber`; each record's old links are read from the record of N it came from (N is read
// in a work area of its own, its records in the order the append took them). Returns how many
// links named no record that was carried over (they are 0 now).
int mapAppendedLinks(Program& p, const std::string& name, long held,
                     const frame::NewNumber& newNumber) {
    Runtime& rt = p.rt;
    int current = select(rt);
    dbselectarea(rt, frame::area::OtherBase);
    dbusearea(rt, false, name);
    dbgotop(rt);
    dbselectarea(rt, current);
    int lost = 0;
    for (long r = held + 1; r <= lastrec(rt); ++r) {
        dbgoto(rt, r);
        lost += frame::mapRecordLinks(rt, newNumber, frame::area::OtherBase);
        dbselectarea(rt, frame::area::OtherBase);
        dbskip(rt, 1);
        dbselectarea(rt, current);
    }
    dbcommit(rt);
    dbselectarea(rt, frame::area::OtherBase);
    dbclosearea(rt);
    dbselectarea(rt, current);
    return lost;
}

// After an append that failed: the records behind the first `held` are marked deleted, so
// the reorganisation that follows drops them and the base holds what it held before.
void dropAppended(Program& p, long held) {
    std::string table = alias(p.rt);
    dbclosearea(p.rt);  // a table that refused writes after its failure takes them again
    dbusearea(p.rt, false, table);
    for (long r = held + 1; r <= lastrec(p.rt); ++r) {
        dbgoto(p.rt, r);
        dbdelete(p.rt);
    }
    dbcommit(p.rt);
}

// What the append did, for row 23.
std::string appendedText(const std::string& name, long count, int lost) {
    std::string text = questions(count) + " aus " + name + cp850(u8" angehängt.");
    if (lost == 0) return text;
    return text + " " + std::to_string(lost) + cp850(u8" Verweis(e) auf gelöschte Fragen: 0.");
}

// ldbf: append N's records behind the last record, their record links moved on by the number
// of records the table held before (and mapped past N's deleted records), then reorganise. A
// failed append is taken back: the base holds what it held before.
Next appendBase(Program& p, const std::string& name, std::string& done) {
    Runtime& rt = p.rt;
    if (refused(p, name)) return Next::AskAgain;
    if (!baseExists(p, name)) {
        notThere(p, name);
        return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::Show, "");
    frame::meldung(p, frame::msg::PleaseWait);
    long held = lastrec(rt), skipped = rt.err.skipped();
    frame::NewNumber to = appendedNumbers(p, name, held);
    dbgobottom(rt);
    dbapp(rt, name);
    int lost = mapAppendedLinks(p, name, held, to);
    long count = lastrec(rt) - held;
    bool ok = rt.err.skipped() == skipped;
    if (!ok) dropAppended(p, held);
    frame::tind(p);
    done =
        ok ? appendedText(name, count, lost) : cp850(u8"Anhängen aus ") + name + " fehlgeschlagen!";
    return Next::Done;
}

// Runs the name entry `e` with an own step that reports what it did; returns that report.
std::string reported(Program& p, const NameEntry& e,
                     const std::function<Next(Program&, const std::string&, std::string&)>& own) {
    std::string done;
    nameEntry(p, e, [&done, &own](Program& q, const std::string& n) { return own(q, n, done); });
    return done;
}

}  // namespace

bool isCurrentBase(Program& p, const std::string& name) {
    return name == upper(alltrim(frame::textOf(p.v.mfdatei)));
}

bool baseExists(Program& p, const std::string& name) {
    return frame::validBaseName(name) && baseFileExists(p, name);
}

void switchBase(Program& p, const std::string& name) {
    Runtime& rt = p.rt;
    dbselectarea(rt, frame::area::Base);
    dbclosearea(rt);
    dbusearea(rt, false, name);
    mrestore(rt, name, true);
    p.v.mfdatei.set(Value(name));
    msave(rt, "udat", "mf*");
}

std::string dbf_la(Program& p) { return reported(p, kLa, switchOrCreate); }

std::string dbf_ne(Program& p, bool mneu) {
    if (!mneu && noBaseOpen(p)) return {};
    return reported(p, kNe, [mneu](Program& q, const std::string& n, std::string& done) {
        return copyAndSwitch(q, n, mneu, done);
    });
}

std::string dbf_lo(Program& p) { return reported(p, kLo, deleteBase); }

std::string ldbf(Program& p) {
    if (noBaseOpen(p)) return {};
    return reported(p, kLdbf, appendBase);
}

}  // namespace knowledge
