// kbtable — field list of the knowledge-base table, `cdbf` and the creation of a base.
// See kbtable.h for what this unit owns.
#include "knowledge/kbtable.h"

#include "frame/messages.h"
#include "frame/scramble.h"
#include "platform/error.h"
#include "platform/filename.h"
#include "platform/files.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "platform/workarea.h"

namespace knowledge {

using platform::Value;

// Built once, on the first call, and the same vector is returned on every later call; the memo
// fields ('M', width 10) keep their texts in the base's N.DBT, not in N.DBF.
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

// Each field of kbFields becomes one appended record, in list order; only numeric fields get
// FIELD_DEC written, so the other types keep whatever the appended blank record holds there.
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

namespace {

// The structure table of a new base. Its extension is none of a base's (DBF, DBT, MEM, TBK)
// and a base name holds no dot, so no base, current or not, can own this file.
constexpr const char* kStructureTable = "$temp$.tmp";

// The memory file a new base starts from: the one of the default base TERV.
constexpr const char* kTemplate = "terv.mem";

// The first of `name`, `name`2, `name`3, ... that names no file.
std::string freeName(platform::Runtime& rt, const std::string& name) {
    std::string candidate = name;
    // Tries the plain name first, then appends 2, 3, ...; e.g. with "X.DBT.ALT" and "X.DBT.ALT2"
    // taken, the result is "X.DBT.ALT3".
    for (int n = 2; platform::file(rt, candidate); ++n) candidate = name + std::to_string(n);
    return candidate;
}

}  // namespace

// With no N.DBT present there is nothing to keep and the answer is true at once; otherwise the
// rename is repeated as long as the error handler answers Retry.
bool keepStrayMemo(Program& p, const std::string& name) {
    auto& rt = p.rt;
    std::string memo = name + ".DBT";
    if (!platform::file(rt, memo)) return true;
    std::string kept = freeName(rt, memo + ".ALT");
    while (platform::frename(rt, memo, kept) != 0) {
        auto e = platform::makeError(platform::eg::Write, 0,
                                     "Alte Memodatei kann nicht umbenannt werden in " + kept, memo,
                                     "frename");
        e.canretry = e.candefault = true;
        // Any outcome other than Retry gives up with the memo file left under its own name, so the
        // caller must not create the base.
        if (rt.err.raise(e) != platform::Outcome::Retry) return false;
    }
    frame::meldung(p, frame::msg::ShowAndWait,
                   "Alte Memodatei " + memo + " gesichert als " + kept + "!");
    // The empty message follows the acknowledged notice so that the notice does not stay on row
    // 23.
    frame::meldung(p, frame::msg::Show, "");
    return true;
}

// The structure table must be filled by cdbf and closed again before dbcreate builds the real
// table from it; only then can it be erased.
void writeEmptyBase(Program& p, const std::string& table, const std::string& memory) {
    auto& rt = p.rt;
    platform::dbcreate(rt, kStructureTable);
    platform::dbusearea(rt, false, kStructureTable);
    cdbf(p);
    platform::dbclosearea(rt);
    platform::dbcreate(rt, table, kStructureTable);
    platform::ferase(rt, kStructureTable);
    // Without the template the memory file gets the new-base head, written directly to the file
    // rather than through the variables.
    if (platform::file(rt, kTemplate))
        platform::copyfile(rt, kTemplate, memory);
    else
        writeNewBaseHead(p, memory);
}

bool createBase(Program& p, const std::string& name) {
    // The stray memo is moved first because writeEmptyBase creates N.DBT beside N.DBF and would
    // overwrite its texts.
    if (!keepStrayMemo(p, name)) return false;
    writeEmptyBase(p, name + ".DBF", name + ".MEM");
    return true;
}

const char* const kNewBaseHead = ">>>    Z  V  -  T  E  R  V  A  N    <<<";

void setNewBaseHead(Program& p) {
    // Only the variables change here; nothing is written to disk.
    p.v.d1kopf.set(Value(kNewBaseHead));
    p.v.d1autor.set(Value(""));
    p.v.d1autoradr.set(Value(""));
}

void writeNewBaseHead(Program& p, const std::string& name) {
    auto& rt = p.rt;
    std::string bytes = platform::encodeMemFile(
        {{"D1KOPF", Value(kNewBaseHead)}, {"D1AUTOR", Value("")}, {"D1AUTORADR", Value("")}},
        rt.set.decimals);
    // The "mem" extension applies to a bare name; a name that already has an extension is used
    // with it, as the header states.
    std::string path = platform::diskName(rt.set, name, "mem");
    platform::guard(rt.err, 0, [&] {
        rt.files.replace(path, bytes);
        return 0;
    });
}

std::string shownText(Program& p, std::string_view fieldName, std::string_view countField) {
    std::string stored = platform::fieldget(p.rt, fieldName).strOr();
    if (!platform::fieldget(p.rt, "CRYPTED").logicalOr()) return stored;
    // The scramble count is read as a number and truncated to a whole one before descrambling;
    // when CRYPTED is false the stored text is returned unchanged.
    return frame::decrypt(stored, int(long(platform::fieldget(p.rt, countField).numberOr())));
}

}  // namespace knowledge
