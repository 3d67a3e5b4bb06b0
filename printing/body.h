// body — the blocks that one protocol record adds to the report body.
//
// Owns: which blocks a record prints for each report kind (question, help text, remark,
// answer sentence, answer text), the sentence at a change of context tree and the note on
// questions left out, as plain data (`recordBlocks`, `changeBlock`, `gapBlock`: pure
// functions); reading a question's texts from the
// knowledge base, descrambled when the record is scrambled (`readTexts`); and sending a
// block to the printer (`printBlock`).
// Does not own: walking the protocol and opening bases (report), the control sequences
// (controls).
// Layout of a block: its label in wide print at `gap` rows below the printer row, then on
// the next row its text, switched to italic or bold around the text. A memo text keeps its
// own line breaks (soft ones made hard) and is followed by a carriage return; the printer's
// row counter stays on the text's first row, so the next gap is measured from there.
// Tables: `readTexts` reads the current record of the current area (a knowledge base).
// Calls below: printing controls (switches); knowledge kbtable (shownText); platform workarea,
// screen_ops, printer, memo_text (hardcr), cp850, funcs.
#pragma once

#include <string>
#include <vector>

#include "frame/program.h"
#include "printing/report_kind.h"

namespace printing {

using frame::Program;

// The texts of one question, as the consultation showed them.
struct KbTexts {
    std::string frage, hilfef, fbemerk, antwja, antwnein;
};

enum class Style { Plain, Italic, Bold };

struct Block {
    int gap = 2;        // rows from the printer row to the label
    std::string label;  // printed wide
    std::string text;
    Style style = Style::Plain;
    bool sentence = false;  // a one-line sentence: no carriage return after it
};

// The blocks of one record in a report of kind `kind`: the help text in A always, in B never,
// in C where the question has a remark.
std::vector<Block> recordBlocks(ReportKind kind, const KbTexts& t, bool aja, bool anein);

// The block at a change of context tree towards the base `name`: into it when the next
// depth is greater than the current one, else back to it.
Block changeBlock(const std::string& name, int nextDepth, int depth);

// What the report says of a base whose questions it leaves out: "Kontextbaum N fehlt" when
// the base is gone (`gone`), "Kontextbaum N geändert" when it no longer holds them.
std::string gapNote(const std::string& base, bool gone);

// The block that stands in the report in place of `questions` questions of `base` left out,
// such as "Kontextbaum N fehlt: 5 Fragen nicht gedruckt." (the same sentence row 23 shows).
Block gapBlock(const std::string& base, bool gone, long questions);

// The texts of the current record of the current area; FRAGE, HILFEF, ANTWJA and ANTWNEIN
// through `decrypt` with PSF, PSH, PSJ, PSN when CRYPTED is set.
KbTexts readTexts(Program& p);

// Sends one block to the printer.
void printBlock(Program& p, const Block& b);

}  // namespace printing
