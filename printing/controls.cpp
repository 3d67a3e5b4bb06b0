// controls — control expressions of the printer setup and the font sequences.
#include "printing/controls.h"

#include "platform/expr.h"
#include "platform/funcs.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/failures.h"

namespace printing {

using platform::Value;

// Assembles printer control sequences from the control fields of the printer setup. control reads
// a field through the alias druart, trims it and evaluates it as an expression. send writes the
// result unpositioned, and only when it is not empty. font_ini and the four switches use send.
// font_esc reads the sixteen flags of the current record and passes control to joinFonts as its
// lookup. joinFonts itself only calls the lookup, so it can be fed any function.
FontSeq joinFonts(const std::array<bool, 16>& flags, const ControlLookup& control) {
    FontSeq f;
    for (size_t i = 0; i < kFontFlags.size(); ++i)
        if (flags[i]) f.an += control(kFontFlags[i].on);
    // Off sequences are taken only for the first kBlack (10) attributes, because the colours have
    // no off field.
    for (size_t i = 0; i < kBlack; ++i)
        if (flags[i]) f.aus += control(kFontFlags[i].off);
    bool coloured = false;
    // Only the flags after SCHWAR count. For example, ROT alone appends P_SCHWAR once to aus,
    // while SCHWAR alone appends nothing.
    for (size_t i = kBlack + 1; i < kFontFlags.size(); ++i) coloured = coloured || flags[i];
    if (coloured) f.aus += control("P_SCHWAR");
    return f;
}

std::string control(Program& p, std::string_view field) {
    Value stored = platform::alias_field(p.rt, "druart", field);
    std::string text = platform::trim(stored.strOr());
    // A blank field returns "" before any evaluation, so it never reaches the error handler.
    if (platform::empty(Value(text))) return {};
    std::string where = "DRUART.OMB " + std::string(field);
    // The context is set before evaluation, so a failing expression is reported with "DRUART.OMB"
    // and the field name.
    ErrorContext context(p.rt, where);
    return resultText(p.rt, platform::exp_eval(p.rt, text), where);
}

namespace {

// Sends a control field at the printer's current position (unpositioned output).
void send(Program& p, std::string_view field) {
    std::string bytes = control(p, field);
    if (!bytes.empty()) platform::qqout6(p.rt, bytes);
}

bool toggle(Program& p, bool man, const char* on, const char* off) {
    send(p, man ? on : off);
    // Always false, whichever field was sent.
    return false;
}

}  // namespace

void font_ini(Program& p) {
    // The four fields are sent in this fixed order, each skipped when blank.
    for (const char* field : {"P_INIT", "P_LINKS", "P_PERFO", "P_ZEILEN"}) send(p, field);
}

FontSeq font_esc(Program& p) {
    std::array<bool, 16> flags{};
    for (size_t i = 0; i < kFontFlags.size(); ++i)
        flags[i] = platform::fieldget(p.rt, kFontFlags[i].flag).logicalOr();
    return joinFonts(flags, [&p](std::string_view field) { return control(p, field); });
}

bool ffett(Program& p, bool man) { return toggle(p, man, "P_FE_AN", "P_FE_AUS"); }
bool fkursiv(Program& p, bool man) { return toggle(p, man, "P_KU_AN", "P_KU_AUS"); }
bool fschmal(Program& p, bool man) { return toggle(p, man, "P_SM_AN", "P_SM_AUS"); }
bool fbreit(Program& p, bool man) { return toggle(p, man, "P_BR_AN", "P_BR_AUS"); }

}  // namespace printing
