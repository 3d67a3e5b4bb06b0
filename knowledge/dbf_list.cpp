// dbf_list — the F7 picker of knowledge-base names (see dbf_list.h).
#include "knowledge/dbf_list.h"

#include <algorithm>
#include <vector>

#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"

namespace knowledge {

using namespace platform;

namespace {

// The names of the tables of the current directory, sorted ascending.
std::vector<std::string> tableNames(Runtime& rt) {
    Value names = Value::array(0);
    int count = adir(rt, "*.DBF");
    names.arr().resize(size_t(count));
    adir(rt, "*.DBF", names);
    std::vector<std::string> out;
    for (const Value& v : names.arr())
        if (v.isChar()) out.push_back(v.str());
    std::sort(out.begin(), out.end());
    return out;
}

// The pick list in its shadowed window; the name chosen, or "" on Esc.
std::string pick(Program& p, const std::vector<std::string>& names) {
    frame::w_schat(p, 7, 61, 16, 75, true);
    frame::syscolor(p, 5);
    int choice = achoice(p.rt, 8, 62, 15, 74, names, true, frame::muFuncCallback(p));
    frame::syscolor(p, 1);
    frame::w_schat(p, 7, 61, 16, 75, false);
    return choice > 0 ? names[size_t(choice - 1)] : std::string();
}

}  // namespace

std::string baseNameOf(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    std::string base = dot == std::string::npos ? fileName.substr(0, 7) : fileName.substr(0, dot);
    return frame::pad(base, 7);
}

void bindDbfList(Program& p) {
    setkey(p.rt, key::F7,
           [&p](Runtime&, const std::string&, int, const std::string&) { dbf_list(p); });
}

void dbf_list(Program& p) {
    Runtime& rt = p.rt;
    setkey(rt, key::F7, {});
    int mrow2 = row(rt), mcol2 = col(rt);
    setcursor(rt, 0);
    std::vector<std::string> names = tableNames(rt);
    if (!names.empty()) {
        std::string chosen = pick(p, names);
        if (!chosen.empty()) p.v.mdatei.set(Value(baseNameOf(chosen)));
    } else {
        frame::meldung(p, 10, cp850(u8"Keine Datei(en) vorhanden!"));
        frame::meldung(p, 0, "");
    }
    setcursor(rt, 1);
    setpos(rt, mrow2, mcol2);
    bindDbfList(p);
}

}  // namespace knowledge
