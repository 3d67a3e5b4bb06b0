// body — blocks of a protocol record and their output.
#include "printing/body.h"

#include "knowledge/kbtable.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/memo_text.h"
#include "platform/printer.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/controls.h"

namespace printing {

using platform::Value;

namespace {

// Builds the blocks one protocol record adds to a report and prints them. recordBlocks,
// changeBlock and gapBlock only assemble Block values from texts and flags, with no output and no
// table access. readTexts takes the texts from the current record of the current area, and
// printBlock turns one Block into printer output. A text counts as present when platform::empty
// judges its value not empty.
bool present(const std::string& text) { return !platform::empty(Value(text)); }

// Plain sends no switch at all, so a Plain block's text is printed with no switch around it.
void style(Program& p, Style s, bool on) {
    if (s == Style::Italic) fkursiv(p, on);
    if (s == Style::Bold) ffett(p, on);
}

}  // namespace

std::vector<Block> recordBlocks(ReportKind kind, const KbTexts& t, bool aja, bool anein) {
    std::vector<Block> out;
    if (present(t.frage)) out.push_back({3, "Frage:", t.frage, Style::Italic});
    // Kind A always qualifies, C only with a remark, and B never, since it is neither A nor C.
    bool help = kind == ReportKind::A || (kind == ReportKind::C && present(t.fbemerk));
    if (help && present(t.hilfef)) out.push_back({2, "Hilfetext:", t.hilfef});
    if (present(t.fbemerk)) out.push_back({2, "Bemerkung:", t.fbemerk, Style::Bold});
    // When aja and anein are both set, both answer sentences are added, JA first.
    if (aja) out.push_back({2, "Antwort:", "Es wurde mit <JA> geantwortet.", Style::Bold, true});
    if (anein)
        out.push_back({2, "Antwort:", "Es wurde mit <NEIN> geantwortet.", Style::Bold, true});
    // NEIN wins over JA for the answer text: with anein set, antwnein is used whatever aja says;
    // with neither set the text is empty and no block is added.
    std::string answer = anein ? t.antwnein : aja ? t.antwja : std::string();
    if (present(answer)) out.push_back({2, "Antworttext:", answer});
    return out;
}

Block changeBlock(const std::string& name, int nextDepth, int depth) {
    std::string quoted = "\"" + name + "\"";
    // Only a deeper next level counts as consulting. For example, nextDepth 2 and depth 1 gives
    // "konsultiert", while equal or smaller depths give the sentence that goes back.
    std::string sentence = nextDepth > depth
                               ? "Es wurde der Kontextbaum " + quoted + " konsultiert."
                               : platform::cp850(u8"Zurück zum Kontextbaum ") + quoted + ".";
    return {2, "Neuer Kontextbaum:", sentence, Style::Bold, true};
}

std::string gapNote(const std::string& base, bool gone) {
    return "Kontextbaum " + base + (gone ? " fehlt" : platform::cp850(u8" geändert"));
}

Block gapBlock(const std::string& base, bool gone, long questions) {
    // Only exactly 1 takes the singular, so 0 prints "0 Fragen".
    std::string n = std::to_string(questions) + (questions == 1 ? " Frage" : " Fragen");
    return {3, "Hinweis:", gapNote(base, gone) + ": " + n + " nicht gedruckt.", Style::Bold, true};
}

KbTexts readTexts(Program& p) {
    using knowledge::shownText;
    return {shownText(p, "FRAGE", "PSF"), shownText(p, "HILFEF", "PSH"),
            platform::fieldget(p.rt, "FBEMERK").strOr(), shownText(p, "ANTWJA", "PSJ"),
            shownText(p, "ANTWNEIN", "PSN")};
}

void printBlock(Program& p, const Block& b) {
    platform::Runtime& rt = p.rt;
    // The label is printed wide, and wide print is switched off before the text's own style is
    // switched on.
    fbreit(p, true);
    platform::devpos(rt, platform::prow(rt) + b.gap, 0);
    platform::devout(rt, Value(b.label));
    fbreit(p, false);
    style(p, b.style, true);
    platform::devpos(rt, platform::prow(rt) + 1, 0);
    // Sentence blocks are printed as they are; other texts go through hardcr first.
    platform::devout(rt, Value(b.sentence ? b.text : platform::hardcr(b.text)));
    style(p, b.style, false);
    if (b.sentence) return;
    // After a non-sentence text, a carriage return and setprc put the column back to 0 but keep
    // the row prow reports, so the next block's gap counts from that row.
    platform::qqout6(rt, "\r");
    platform::setprc(rt, platform::prow(rt), 0);
}

}  // namespace printing
