// consulted — the consulted base's name and head while a report prints (see consulted.h).
#include "printing/consulted.h"

#include <vector>

#include "frame/basename.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/memfile.h"
#include "printing/body.h"

namespace printing {

using platform::Value;

namespace {

// The value of `name` in the memory file of base `base`, an empty text when the file cannot
// be read or holds no such text. Read quietly: the report is not the place to report a base's
// memory file.
std::string headText(platform::Runtime& rt, const std::string& base, const char* name) {
    std::vector<platform::MemVar> vars;
    std::string why;
    if (!frame::validBaseName(base) ||
        !platform::decodeMemFile(platform::memoread(rt, base + ".mem"), vars, why))
        return {};
    for (const auto& v : vars)
        if (v.name == name && v.value.isChar()) return v.value.str();
    return {};
}

}  // namespace

ConsultedHead::ConsultedHead(Program& p, const std::string& base) : p_(p) {
    if (base.empty() || platform::upper(base) == platform::upper(frame::currentBaseName(p))) return;
    saved_ = {p.v.mfdatei.get(), p.v.d1kopf.get(), p.v.d1autor.get(), p.v.d1autoradr.get()};
    changed_ = true;
    p.v.mfdatei.set(Value(base));
    std::string title = headText(p.rt, base, "D1KOPF");
    // A base that is gone leaves no title to print: the line says that it is gone.
    bool gone = !frame::validBaseName(base) || !platform::file(p.rt, base + ".DBF");
    p.v.d1kopf.set(Value(title.empty() && gone ? gapNote(base, true) : title));
    p.v.d1autor.set(Value(headText(p.rt, base, "D1AUTOR")));
    p.v.d1autoradr.set(Value(headText(p.rt, base, "D1AUTORADR")));
}

ConsultedHead::~ConsultedHead() {
    if (!changed_) return;
    p_.v.mfdatei.set(saved_[0]);
    p_.v.d1kopf.set(saved_[1]);
    p_.v.d1autor.set(saved_[2]);
    p_.v.d1autoradr.set(saved_[3]);
}

}  // namespace printing
