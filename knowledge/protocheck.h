// protocheck — the check value that ties a protocol record to the question it names.
//
// Owns: the check value of a question (a CRC-32 over the four texts the consultation shows or
// offers for it: FRAGE, HILFEF, ANTWJA and ANTWNEIN as stored, scrambled or not), its field
// LPRUEF in the protocol (8 hexadecimal digits, readable by any dBASE tool), writing it when a
// question is logged, and reading it back.
// Does not own: appending protocol records (consult), printing from them (printing report),
// the record numbers in the protocol (frame tind renumbers them with their questions).
// Why the texts and not the record number: a base can be replaced under its name (copied
// over, deleted and made anew, edited) while its records keep their numbers; the texts are
// what the user answered. The remark FBEMERK is left out: the consultation itself writes it,
// and the user may write it again afterwards. A reorganisation that renumbers records moves
// the texts with them, so the value stays true.
// A protocol table without the field (one of an older version) and a record with a blank
// value carry no check: such a record names its question by number only.
// Tables: the current record of the current area (a knowledge base); the protocol "tproto"
// in work area 2.
// Calls below: frame areas, protocol (the field's name); platform workarea (fieldget,
// fieldput, fieldpos, dbselectarea, select), funcs (alltrim).
#pragma once

#include <string>

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// The check value of the question that the current area (a knowledge base) stands on.
std::string questionCheck(Program& p);

// Writes the check value of the question the current area stands on into the protocol's
// current record, when the protocol has the field. The current area stays selected.
void stampProtocol(Program& p);

// The check value in the protocol's current record; "" when it carries none.
std::string protocolCheck(Program& p);

}  // namespace knowledge
