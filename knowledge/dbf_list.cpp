// dbf_list — the F7 picker of knowledge-base names (see dbf_list.h).
#include "knowledge/dbf_list.h"

#include <vector>

#include "frame/basename.h"
#include "frame/import_export.h"
#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/windows.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"

namespace knowledge {

using namespace platform;

namespace {

// The tables of the current directory that can be knowledge bases: a table whose name before
// its extension no base may have (one of the program's own, or with a dot) is not offered.
std::vector<std::string> baseTables(Program& p) {
    std::vector<std::string> names;
    for (std::string& n : frame::fileNames(p, "*.DBF")) {
        size_t dot = n.rfind('.');
        if (frame::validBaseName(upper(n.substr(0, dot)))) names.push_back(std::move(n));
    }
    return names;
}

}  // namespace

std::string baseNameOf(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    std::string base = dot == std::string::npos ? fileName.substr(0, 7) : fileName.substr(0, dot);
    return frame::pad(base, 7);
}

void bindDbfList(Program& p) { setkey(p.rt, key::F7, frame::keyProc(p, dbf_list)); }

void dbf_list(Program& p) {
    Runtime& rt = p.rt;
    setkey(rt, key::F7, {});
    int mrow2 = row(rt), mcol2 = col(rt);
    setcursor(rt, 0);
    std::vector<std::string> names = baseTables(p);
    if (!names.empty()) {
        int choice = frame::pickFile(p, names);
        if (choice > 0) p.v.mdatei.set(Value(baseNameOf(names[size_t(choice - 1)])));
    } else {
        frame::meldung(p, frame::msg::ShowAndWait, cp850(u8"Keine Datei(en) vorhanden!"));
        frame::meldung(p, frame::msg::Show, "");
    }
    setcursor(rt, 1);
    setpos(rt, mrow2, mcol2);
    bindDbfList(p);
}

}  // namespace knowledge
