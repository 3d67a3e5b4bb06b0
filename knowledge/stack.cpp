// stack — entering and leaving levels of the context-tree stack (see stack.h).
#include "knowledge/stack.h"

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "knowledge/dbf_list.h"
#include "knowledge/heads.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

int depth(Program& p) { return int(p.v.mt_nr.get().numberOr()); }
bool full(Program& p) { return p.v.mt_nr.get() == p.v.mt_max.get(); }

// Closes area 1 and opens the base `name` in it, on its first record.
void openInArea1(Program& p, const std::string& name) {
    dbselectarea(p.rt, frame::area::Base);
    dbclosearea(p.rt);
    dbusearea(p.rt, false, name);
}

// The common core of dbf_la2 and dbf_la3: pushes the current base and record and opens the
// base mdatei in area 1 as the new depth.
void enterLevel(Program& p) {
    int d = depth(p);
    p.mt_dbf.at(d - 1) = baseAtCurrentLevel(p);
    p.mt_rec.at(d - 1) = int(recno(p.rt));
    p.v.mt_nr.set(Value(d + 1));
    p.v.mtdatei.set(p.v.mdatei.get());
    openInArea1(p, p.v.mdatei.get().strOr());
}

// The name entry of dbf_la2 on row 0 (F7 picks from the directory).
const frame::NameField kTreeName{17, 7, "DBF_LA2", dbf_list};

// The name loop of dbf_la2: asks until a base was entered or the user gave up.
void askAndEnter(Program& p) {
    for (;;) {
        if (full(p)) {
            frame::failure(p, u8"Maximale Tiefe erreicht.");
            return;
        }
        std::string name = frame::readName(p, kTreeName);
        if (name.empty()) return;  // the typed-ahead keys are dropped by dbf_la2
        p.v.mdatei.set(Value(name));
        if (!baseFileExists(p, name)) {
            frame::meldung(p, frame::msg::NotPresent, name);
            frame::meldung(p, frame::msg::Show, "");
        } else if (!baseHasQuestions(p, name)) {
            frame::meldung(p, frame::msg::IsEmpty, "Datei");
        } else {
            enterLevel(p);
            p.v.mt_help.set(Value(true));
            return;
        }
    }
}

}  // namespace

std::string baseAtCurrentLevel(Program& p) {
    return (long(p.v.mt_nr.get().numberOr()) == 1 ? p.v.mfdatei : p.v.mtdatei).get().strOr();
}

bool baseFileExists(Program& p, const std::string& name) {
    if (!frame::validBaseName(name)) return false;
    return file(p.rt, name + ".DBF");
}

bool baseHasQuestions(Program& p, const std::string& name) {
    Runtime& rt = p.rt;
    int current = select(rt);
    dbselectarea(rt, frame::area::OtherBase);
    dbusearea(rt, false, name);
    bool any = used(rt) && (dbgotop(rt), !eof(rt));
    dbclosearea(rt);
    dbselectarea(rt, current);
    return any;
}

void dbf_la2(Program& p) {
    Runtime& rt = p.rt;
    int mrow = row(rt), mcol = col(rt);
    readkill(rt, true);
    frame::syscolor(p, frame::colour::Prompt);
    devpos(rt, 0, 0);
    devout(rt, Value("Kontextbaumname:"));
    frame::syscolor(p, frame::colour::Normal);
    askAndEnter(p);
    if (!(p.v.mt_help.get() == Value(true))) p.v.mhelp.set(Value(true));  // nothing entered
    devpos(rt, 0, 0);
    devout(rt, Value(space(80)));
    frame::meldung(p, frame::msg::Show, "");
    devpos(rt, mrow, mcol);
    devout(rt, Value(""));
    // No Ctrl+W is left behind to confirm the next answer entry: that entry shows a question
    // the user has not read yet, so it must wait for him. Keys typed ahead are dropped.
    keyboard(rt);
}

void dbf_la3(Program& p) {
    Runtime& rt = p.rt;
    int mrow = row(rt), mcol = col(rt);
    if (full(p)) {
        frame::failure(p, u8"Maximale Tiefe erreicht.");
        return;
    }
    enterLevel(p);
    kopf2(p);
    devpos(rt, mrow, mcol);
    devout(rt, Value(""));
}

void dbf_we2(Program& p) {
    int d = depth(p);
    if (d <= 1) return;
    --d;
    p.v.mt_nr.set(Value(d));
    if (d == 1) {
        openInArea1(p, p.v.mfdatei.get().strOr());
    } else {
        p.v.mtdatei.set(Value(p.mt_dbf.at(d - 1)));
        openInArea1(p, p.mt_dbf.at(d - 1));
    }
    dbgoto(p.rt, p.mt_rec.at(d - 1));
    p.v.mhelp.set(Value(true));
    kopf2(p);
}

}  // namespace knowledge
