// kbtable — the knowledge-base table: its 38 fields, `cdbf`, and the creation of a new base.
//
// Owns: the field list of a knowledge base (name, type, width; the order is the physical
// order in N.DBF), `cdbf`, which writes that list into a structure-extended table, and
// `createBase`, which makes an empty base N.DBF/N.DBT with N.MEM copied from "terv.mem" (or
// the new-base head when that template is missing), and
// `keepStrayMemo`, which keeps a memo file without its table before a base of its name is made,
// and `shownText`, a question's text as the user reads it (descrambled).
// Does not own: reading or writing questions (consultation, editor), other ways to make a
// base (knowledge-base files), the table format (platform dbf/workarea).
// Calls below: frame messages (row 23), scramble (decrypt); platform workarea (dbcreate, dbusearea,
// dbappend, fieldput, dbclosearea), files (ferase, frename, copyfile), error, filename, memfile,
// runtime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"
#include "platform/dbf.h"

namespace knowledge {

using frame::Program;

// The 38 fields of a knowledge base, in their physical order.
const std::vector<platform::dbf::FieldDef>& kbFields();

// `cdbf`: appends one record per field to the structure-extended table of the current area
// (FIELD_NAME, FIELD_TYPE, FIELD_LEN; FIELD_DEC 0 for numeric fields). Opens and closes
// nothing; leaves the pointer on the last record appended.
void cdbf(Program& p);

// Before a base N is made where N.DBF is missing: a memo file N.DBT left there is renamed to
// N.DBT.ALT (N.DBT.ALT2, ... when that is taken), which no base can own, and row 23 says so.
// False when it could not be renamed and the error handler was answered with "Ignorieren":
// then N must not be made, as that would overwrite the old texts.
bool keepStrayMemo(Program& p, const std::string& name);

// Creates the empty base `name` (N.DBF with its N.DBT) through a structure table in the
// current area, erases that table and copies "terv.mem" to N.MEM; a memo file N.DBT without
// its table is kept first (keepStrayMemo). When the template is missing (deleting the base
// TERV deletes it), N.MEM gets the new-base head instead, without a word. False, with nothing
// created, when it could not be.
bool createBase(Program& p, const std::string& name);
// The files of createBase, with no memo file kept first: the table `table` (its memo file
// beside it) and the memory file `memory`, full names.
void writeEmptyBase(Program& p, const std::string& table, const std::string& memory);

// The title line of a new base; its author fields are empty.
extern const char* const kNewBaseHead;
// Sets d1kopf, d1autor and d1autoradr to the head of a new base.
void setNewBaseHead(Program& p);
// Writes the memory file of base `name` (or the memory file so named, with an extension) with
// the head of a new base, leaving the variables
// as they are. A failed write goes to the error handler.
void writeNewBaseHead(Program& p, const std::string& name);

// The text of memo field `field` of the current record as the user reads it: descrambled
// with the scramble count in `countField` when the record's CRYPTED is set.
std::string shownText(Program& p, std::string_view field, std::string_view countField);

}  // namespace knowledge
