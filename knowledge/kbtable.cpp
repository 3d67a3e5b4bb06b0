// kbtable — field list of the knowledge-base table, `cdbf` and the creation of a base.
// See kbtable.h for what this unit owns.
#include "knowledge/kbtable.h"

#include "platform/files.h"
#include "platform/workarea.h"

namespace knowledge {

using platform::Value;

const std::vector<platform::dbf::FieldDef>& kbFields() {
    static const std::vector<platform::dbf::FieldDef> fields = {
        {"VERZJA", 'L', 1, 0},   {"VERZNEIN", 'L', 1, 0},   {"KBVNEIN", 'C', 80, 0},
        {"AUSVJA", 'N', 12, 0},  {"AUSVNEIN", 'N', 12, 0},  {"EBENE", 'N', 12, 0},
        {"NVJA", 'N', 12, 0},    {"NVNEIN", 'N', 12, 0},    {"PSF", 'N', 12, 0},
        {"PSH", 'N', 12, 0},     {"PSJ", 'N', 12, 0},       {"PSN", 'N', 12, 0},
        {"JAOK", 'L', 1, 0},     {"NEINOK", 'L', 1, 0},     {"FRAGE", 'M', 10, 0},
        {"HILFEF", 'M', 10, 0},  {"ANTWJA", 'M', 10, 0},    {"ANTWNEIN", 'M', 10, 0},
        {"FBEMERK", 'M', 10, 0}, {"AJA", 'L', 1, 0},        {"ANEIN", 'L', 1, 0},
        {"MARK", 'C', 100, 0},   {"SPJA", 'L', 1, 0},       {"SPNEIN", 'L', 1, 0},
        {"NSJA", 'N', 12, 0},    {"NSNEIN", 'N', 12, 0},    {"KB_JA", 'C', 100, 0},
        {"MA_JA", 'C', 100, 0},  {"KB_NEIN", 'C', 100, 0},  {"MA_NEIN", 'C', 100, 0},
        {"AUSSKB", 'C', 100, 0}, {"AUSSJA", 'N', 12, 0},    {"AUSSNEIN", 'N', 12, 0},
        {"SJAOK", 'L', 1, 0},    {"SNEINOK", 'L', 1, 0},    {"CRYPTED", 'L', 1, 0},
        {"AUTOR", 'C', 40, 0},   {"AUTORADR", 'C', 100, 0},
    };
    return fields;
}

void cdbf(Program& p) {
    auto& rt = p.rt;
    for (const auto& f : kbFields()) {
        platform::dbappend(rt);
        platform::fieldput(rt, "FIELD_NAME", Value(f.name));
        platform::fieldput(rt, "FIELD_TYPE", Value(std::string(1, f.type)));
        platform::fieldput(rt, "FIELD_LEN", Value(double(f.len)));
        if (f.type == 'N') platform::fieldput(rt, "FIELD_DEC", Value(0.0));
    }
}

void createBase(Program& p, const std::string& name) {
    auto& rt = p.rt;
    platform::dbcreate(rt, "$temp$");
    platform::dbusearea(rt, false, "$temp$");
    cdbf(p);
    platform::dbclosearea(rt);
    platform::dbcreate(rt, name, "$temp$");
    platform::ferase(rt, "$temp$.dbf");
    platform::copyfile(rt, "terv.mem", name + ".mem");
}

}  // namespace knowledge
