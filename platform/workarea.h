// workarea — numbered work areas with aliases, over dbf tables and their indexes.
//
// Owns: areas 1..kAreas and the selected one; per area the open table, alias, record pointer
// (EOF, BOF, FOUND), filter, and the list of set indexes; navigation that hides deleted records
// (setting `deletedHidden`) and filtered ones; reading and writing fields (also for expressions,
// through FieldAccess); keeping every index of a table current; pack, zap, copy (with a new memo
// file; of the live records with a relink), copy structure, create (structure-extended), append
// from, sort, locate, eval, seek, commit. Every operation the program calls is a free function
// below, named after the platform operation. Does not own: bytes on disk (dbf), index files
// (index), file names (filename), evaluating expression texts (the expression unit builds its text
// forms on top of the callable forms). Calls below: platform dbf, index, files, filename, error,
// cp850, workarea_state.
//
// States of an area (pager-style):
//   Empty     no table; info functions give their defaults (EOF true, RECNO 0), every other
//             operation raises eg::NoTable.
//   Open      a table is open; records and header on disk as of the last flush.
//   Dirty     changed records, appended records or a new record count not yet handed to
//             the operating system; only while the program computes: before it waits for a
//             key every table is flushed (flushAreas), so what the user saw done is in the
//             files when the process is killed or the terminal goes. The steps between two
//             keys (an append and its fields, a pass over every record) reach the files
//             together, in one flush each. commit also syncs.
//   Failed    a write failed: the table refuses writes until the area is closed (reads go on),
//             because its files may be behind what the program believes.
// Open -> Dirty by fieldput/append/delete/recall; Dirty -> Open by the wait for a key, commit or
// close; any -> Failed
// by a failed write; Failed -> Empty by close. pack, zap, copy, sort and copy structure write a
// complete new file under a temporary name, sync it, and rename it over the target, so a kill
// at any moment leaves the original table with all its records and memo texts.
//
// Invariants (checkInvariants() tests them all and names the first one broken):
//   1. An empty area has no alias, no filter, no index; an open area has a non-empty alias.
//   2. 1 <= recno <= count + 1 on an open area; recno == count + 1 exactly when EOF holds
//      (the blank phantom record); an empty table has EOF and BOF.
//   3. The table's size once flushed is header + count * record length + 1 (end byte), and
//      the file on disk is never shorter than the records the header counts, nor holds a
//      whole record where the end mark belongs (appended records stay behind the end mark
//      until the header counts them; see dbf::Table::flush).
//   4. The memo file's next free block lies at or past the end of every text written, so a
//      new text never overwrites an old one.
//   5. Every usable index of an area holds exactly one entry per record, in key order, with
//      the key the table holds now (indexes are updated on append, replace, pack and zap).
//   6. Areas that opened the same file share one table, so no area reads stale bytes.
// Invariants 3 to 5 are not checked on a Failed table: its files may be behind it, and it
// writes nothing more.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf.h"
#include "platform/fieldaccess.h"
#include "platform/value.h"

namespace platform {

class Runtime;

namespace detail {
struct AreaState;
}

class WorkAreas : public FieldAccess {
  public:
    static constexpr int kAreas = 250;

    WorkAreas();
    ~WorkAreas() override;
    WorkAreas(const WorkAreas&) = delete;
    WorkAreas& operator=(const WorkAreas&) = delete;

    // FieldAccess: fields of the current area or of the area under `alias`.
    bool getField(std::string_view alias, std::string_view name, Value& out,
                  char& fieldType) override;
    bool putField(std::string_view alias, std::string_view name, const Value& v) override;
    bool hasAlias(std::string_view alias) override;

    // "" when all invariants hold, else the number and a description of the first broken one.
    std::string checkInvariants() const;

    // The state behind the free functions (defined in workarea_state.h).
    detail::AreaState& state() { return *s_; }
    const detail::AreaState& state() const { return *s_; }

  private:
    std::unique_ptr<detail::AreaState> s_;
};

// --- open and close ----------------------------------------------------------------------

// dbusearea: opens `file` (".dbf" added when it has no extension) in the current area, or in
// the first free area when `newArea`. The alias defaults to the file's base name. The area's
// previous table is closed first; the pointer goes to the first record. A missing table file
// leaves the area empty, raising an error only when `openErrorReport` is on; later operations
// on that area or alias then report the file as missing. A table file that is there but
// cannot be opened (no permission, no regular file) always raises eg::Open with the reason,
// and leaves the area empty when the error is skipped. A damaged file always raises
// eg::Corruption, and a missing memo file beside its table eg::Open.
void dbusearea(Runtime& rt, bool newArea, const std::string& file, const std::string& alias = {});
// DbCloseArea
void dbclosearea(Runtime& rt);
// dbcloseall
void dbcloseall(Runtime& rt);

// --- areas -------------------------------------------------------------------------------

// DbSelectArea: by number (0 = the first free area) or by alias.
void dbselectarea(Runtime& rt, int area);
void dbselectarea(Runtime& rt, std::string_view alias);
// SELECT: the current area's number; with an alias, that area's number (0 when none).
int select(Runtime& rt);
int select(Runtime& rt, std::string_view alias);
// ALIAS: the current area's alias, "" when it is empty.
std::string alias(Runtime& rt);
// USED
bool used(Runtime& rt);

// --- navigation --------------------------------------------------------------------------

// dbgotop, dbgobottom: the first or last visible record (in index order when an index is set).
void dbgotop(Runtime& rt);
void dbgobottom(Runtime& rt);
// dbskip: moves over `n` visible records; past the end to the phantom record (EOF), before
// the first to the first visible record (BOF).
void dbskip(Runtime& rt, long n = 1);
// dbgoto: record `recno` whatever its deleted flag; out of range goes to the phantom record.
void dbgoto(Runtime& rt, long recno);
// EOF, BOF, FOUND, RECNO, RECCOUNT, LASTREC, DELETED
bool eof(Runtime& rt);
bool bof(Runtime& rt);
bool found(Runtime& rt);
long recno(Runtime& rt);
long reccount(Runtime& rt);
long lastrec(Runtime& rt);
bool deleted(Runtime& rt);

// --- fields ------------------------------------------------------------------------------

// FIELDGET by name ("NAME" or "alias->NAME") or by position (1-based). A memo field gives its
// text. At EOF every field gives its blank value.
Value fieldget(Runtime& rt, std::string_view name);
Value fieldget(Runtime& rt, int pos);
// FIELDPUT (replace): by name or position; the value must fit the field's type.
void fieldput(Runtime& rt, std::string_view name, const Value& v);
void fieldput(Runtime& rt, int pos, const Value& v);
// alias_field: a field of the area opened under `alias`, read or written.
Value alias_field(Runtime& rt, std::string_view alias, std::string_view name);
void alias_field(Runtime& rt, std::string_view alias, std::string_view name, const Value& v);
// field_by_name, qrsGetField: write a field of the current area by name.
void field_by_name(Runtime& rt, std::string_view name, const Value& v);
void qrsgetfield(Runtime& rt, std::string_view name, const Value& v);
// FCOUNT, FIELDNAME (1-based; "" out of range), FIELDPOS (0 when none),
// field type letter, width and decimals (by position).
int fcount(Runtime& rt);
std::string fieldname(Runtime& rt, int pos);
int fieldpos(Runtime& rt, std::string_view name);
char fieldtype(Runtime& rt, int pos);
int fieldlen(Runtime& rt, int pos);
int fielddec(Runtime& rt, int pos);

// --- records -----------------------------------------------------------------------------

// dbappend: appends a blank record and goes to it.
void dbappend(Runtime& rt);
// dbdelete, dbrecall: set or clear the deleted flag of the current record.
void dbdelete(Runtime& rt);
void dbrecall(Runtime& rt);
// DbCommit, DbCommitall: write buffers and record counts to the disk and sync; save indexes.
// flushAreas: hands every table's buffered records, record count and texts to the operating
// system, without sync; the keyboard calls it before every wait for a key. A failed write
// is raised once; the table is then Failed and skipped.
void flushAreas(Runtime& rt);
void dbcommit(Runtime& rt);
void dbcommitall(Runtime& rt);

// --- filters, search and evaluation ------------------------------------------------------

// dbsetfilte: only records for which `pred` (evaluated on the current record) is true are
// visible; `text` is kept for dbfilter. The pointer does not move.
void dbsetfilter(Runtime& rt, std::function<bool()> pred, std::string text = {});
// dbclearfil
void dbclearfilter(Runtime& rt);
// dbfilter: the filter's text, "" when none.
std::string dbfilter(Runtime& rt);
// __dblocate: the first visible record from the top for which `pred` holds; FOUND tells.
// Not found: EOF.
void dblocate(Runtime& rt, const std::function<bool()>& pred);
// dbeval: calls `fn` on every visible record from the top (the order taken before the first
// call, so changing a key does not visit a record twice); ends at EOF.
void dbeval(Runtime& rt, const std::function<void()>& fn);
// dbwalk: dbeval that also hands `fn` the current record read in place, so a pass over every
// record decodes the fields it reads without a string each (see dbf::RecordView).
void dbwalk(Runtime& rt, const std::function<void(const dbf::RecordView&)>& fn);

// --- maintenance (new files written aside and renamed into place) -------------------------

// Gives the record numbers that a record holds (its bytes, laid out as `fields`) the numbers
// `map` gives the records a pack or rewrite keeps.
using Relink = std::function<void(const std::vector<dbf::Field>& fields, char* record,
                                  const dbf::Renumbering& map)>;

// __dbpack: removes the records marked deleted; memo texts stay in the memo file. `relink`,
// when given, is called on every record kept (with the numbers they get) before the new file
// is synced, and `numbers` (when given) receives those numbers.
void dbpack(Runtime& rt, const Relink& relink = {}, dbf::Renumbering* numbers = nullptr);
// dbrewrite: the records of the current table not marked deleted, every field, with their
// texts in a new memo file, into a new table `target` and its memo file, written under
// exactly these names and synced; the caller renames them into place when it is ready.
// Their names are durable when it returns true; a failure removes both files (false).
// `relink` and `numbers` as for dbpack.
bool dbrewrite(Runtime& rt, const std::string& target, const Relink& relink = {},
               dbf::Renumbering* numbers = nullptr);
// __dbzap: removes every record and memo text.
void dbzap(Runtime& rt);
// dbdroplast: removes the last record of the table, deleted or not; every other record keeps
// its number and its bytes, memo texts stay in the memo file. The pointer goes to the first
// visible record.
void dbdroplast(Runtime& rt);
// __dbcopy: the visible records, with the fields named (all when empty), into a new table
// `target` with a new memo file holding only the texts these records use. Replaces the target.
void dbcopy(Runtime& rt, const std::string& target, const std::vector<std::string>& fields = {});
// dbcopylive: the records of the current table not marked deleted, every field, in their
// order, into a new table `target` with a new memo file holding only their texts; `relink` as
// for dbpack. Replaces the target.
void dbcopylive(Runtime& rt, const std::string& target, const Relink& relink);
// __dbcopyst: an empty table `target` with the structure of the current table (the fields
// named, or all), with an empty memo file when memo fields are among them.
void dbcopyst(Runtime& rt, const std::string& target, const std::vector<std::string>& fields = {});
// __dbcreate: with no source, the empty structure-extended table (FIELD_NAME C10, FIELD_TYPE
// C1, FIELD_LEN N3, FIELD_DEC N3); with a source (a structure-extended table), a new empty
// table with the fields its visible records describe.
void dbcreate(Runtime& rt, const std::string& file, const std::string& from = {});
// __dbcreate from a field list given in code.
void dbcreate(Runtime& rt, const std::string& file, const std::vector<dbf::FieldDef>& fields);
// __dbapp: appends the visible records of `source`, the fields of the same name and type.
void dbapp(Runtime& rt, const std::string& source, const std::vector<std::string>& fields = {});
// __dbsort: the visible records sorted on `keys` ("NAME", "NAME /D" descending, "/C" case
// ignored) into a new table `target` (all fields, memo texts copied).
void dbsort(Runtime& rt, const std::string& target, const std::vector<std::string>& keys);

// --- indexes -----------------------------------------------------------------------------

// dbcreateindex: builds the index file `file` (".idx" by default) on the character, numeric or
// date field `key`, replacing an earlier file, and makes it the area's only index.
void dbcreateindex(Runtime& rt, const std::string& file, const std::string& key);
// dbsetindex: adds the index file to the area's list (the first one set controls the order).
// A missing file raises an error only when `openErrorReport` is on; a missing, damaged or
// stale index is kept in the list but not used, and indexcheck reports it.
void dbsetindex(Runtime& rt, const std::string& file);
// ordlistcle, dbclearind: closes the area's indexes (saving changed ones).
void ordlistclear(Runtime& rt);
void dbclearindex(Runtime& rt);
// indexcheck: 0 when index `order` (1-based) of the area is usable; 1 missing (also when no
// index is set at that order), 2 damaged, 3 stale.
int indexcheck(Runtime& rt, int order = 1);
// dbseek: the first visible record in key order whose key matches `key` (a text matches every
// key that begins with it); FOUND tells. Not found: EOF. Without a usable index: eg::NoOrder.
void dbseek(Runtime& rt, const Value& key);

}  // namespace platform
