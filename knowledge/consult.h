// consult — the consultation ("Abfragen"): `abfinit` and the question loop `abfragen`.
//
// Owns: the walk through the base in work area 1 from its first question, the protocol
// record written per question shown, the answer entry "Antwort <J/N> ?", the answer flags in
// the base and the protocol, the answer texts, and moving on by jump or branch.
// Does not own: the context-tree stack (stack: dbf_la2, dbf_la3, dbf_we2), the keys of the
// answer entry (consult_keys), the memo window and descrambling (frame/memo, frame/scramble),
// the screen heads (heads: kopf2), opening and emptying the protocol and calling `abfragen`
// again while it asks for it (the main menu, frame/tsh).
// Work areas: 1 = the base consulted (read: FRAGE, ANTWJA, ANTWNEIN, CRYPTED, PSF, PSJ, PSN,
// VERZJA, VERZNEIN, NVJA, NVNEIN, NSJA, NSNEIN, SPJA, SPNEIN, KB_JA, MA_JA, KB_NEIN, MA_NEIN,
// MARK; written: AJA, ANEIN, AUSSJA, AUSSNEIN, AUSSKB; reset by abfinit: those and FBEMERK);
// 2 = the protocol "tproto.omb" (alias tproto: LT_DBF, LT_NR, LRECNO, AJA, ANEIN, and the
// question's check value LPRUEF where the table has that field).
// Public variables: reads mfdatei, mtdatei, mt_nr, mt_max; writes mt_help, mhelp, mabfrage,
// memofile, mwin, mdatei, mrecno, msrecno, mskb, mmaja, mmanein, mverzja.
// Calls below: knowledge heads (kopf2), kbtable (shownText), protocheck (stampProtocol), stack
// (dbf_la3, dbf_we2, the base rules), consult_keys (binding the six keys); frame messages (meldung,
// winmit), state (syscolor), windows (workw2, to_schat), memo, areas, dialogs; platform workarea,
// get, screen_ops, keyboard, cp850, funcs. Neither stack nor consult_keys calls it.
//
// States of one call of abfragen (each with the function that performs the step):
//   start      -> reset      abfinit when mt_help is set (a fresh tree), then both flags clear
//   reset      -> logged     logQuestion: a protocol record appended for the current question
//                            (skipped when a key procedure asked for a re-show: mhelp)
//   logged     -> shown      showQuestion: question window and answer box
//   shown      -> asked      askAnswer: the answer entry, the six keys bound
//   asked      -> shown      a key procedure ran (mhelp): same question, no new record
//   asked      -> left       F7 entered a tree (mt_help), or Esc (dbf_we2 one level up)
//   asked      -> answered   markAnswer + showAnswerText: flags set in base and protocol
//   answered   -> logged     moveOn: record jump, mark jump, branch, or a failed jump (same
//                            question again, logged again)
//   answered   -> left       moveOn: a jump into another base (dbf_la3, mhelp set), or the
//                            end of the tree (dbf_we2)
// The main menu calls abfragen again while it leaves with mhelp or mt_help set.
//
// Invariants, holding whenever the answer entry waits for a key (checkConsultation tests
// S1 to P2; the scenario tests check P3 by comparing the protocol before and after):
//   S1. 1 <= mt_nr <= mt_max.
//   S2. Work area 1 holds the base of depth mt_nr: mfdatei at depth 1, else mtdatei; when
//       mt_nr > 1, entry 1 of mt_dbf is mfdatei.
//   P1. The protocol is on its last record, and that record names the question asked:
//       LT_DBF = the base of depth mt_nr, LT_NR = mt_nr, LRECNO = recno of area 1.
//   P2. No protocol record has both AJA and ANEIN set.
//   P3. During one consultation protocol records are only appended, never changed except for
//       the answer flags of the last one, never removed.
#pragma once

#include <string>
#include <string_view>

#include "frame/dialogs.h"
#include "frame/program.h"

namespace knowledge {

using frame::Program;

// `abfinit`: resets the consultation fields of every record of the base in area 1, goes to
// its first record and draws the consultation screen (head, title, key bar, chain on row 3).
void abfinit(Program& p);

// `abfragen`: runs the question loop until it has to leave; on return mhelp or mt_help is
// true when the caller must call it again.
void abfragen(Program& p);

// A failed step of the consultation or the stack: the frame's failure message (status
// message 10 with the text, then the row cleared).
using frame::failure;

// "" when the invariants above hold, else the first one broken with a description.
// Selects area 1 again before returning.
std::string checkConsultation(Program& p);

}  // namespace knowledge
