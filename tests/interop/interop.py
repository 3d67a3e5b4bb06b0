"""Interoperability of our tables with dbfread and python-dbf.

Usage: interop.py TOOL WORKDIR
  1. TOOL writes ours.dbf/.dbt; dbfread and python-dbf must read the same rows, deleted
     flag included, taking the code page from the table's language-driver mark (byte 29)
     without being told it.
  2. python-dbf writes theirs.dbf/.dbt; TOOL must read the same rows.
Exits non-zero with a message on the first difference.
"""
import datetime
import os
import shutil
import subprocess
import sys

import dbf
import dbfread

CP = "cp850"

# The rows interop_tool writes: name, nr, ok, day, text, note, deleted.
OURS = [
    ("Anna \u00e4\u00f6\u00fc\u00df", 12.5, True, datetime.date(2024, 2, 29), "Frage \u00c4\u00d6\u00dc", "", False),
    ("Bernd", -3.0, False, None, "x" * 600, "n2", True),
    ("", 0.0, False, datetime.date(1999, 12, 31), "line1\r\nline2", "y" * 1100, False),
]

# The rows python-dbf writes for us to read.
THEIRS = [
    ("Zoe \u00fc", 7.25, True, datetime.date(2000, 1, 1), "Hilfe " + "h" * 700),
    ("Gone", 1.0, False, datetime.date(1987, 6, 5), "deleted text"),
    ("Empty", -12.0, False, None, ""),
]
THEIRS_DELETED = {1}


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def check_equal(what, got, want):
    if got != want:
        fail(f"{what}: got {got!r}, want {want!r}")


def check_ours_with_dbfread(path):
    table = dbfread.DBF(path, char_decode_errors="strict")
    check_equal("dbfread code page", table.encoding, CP)
    live = [r for r in OURS if not r[6]]
    rows = list(table)
    check_equal("dbfread live count", len(rows), len(live))
    for rec, want in zip(rows, live):
        # dbfread gives None for a memo field without text
        got = (rec["NAME"], float(rec["NR"]), rec["OK"], rec["DAY"], rec["TEXT"] or "",
               rec["NOTE"] or "")
        check_equal("dbfread row", got, want[:6])
    deleted = list(table.deleted)
    check_equal("dbfread deleted count", len(deleted), 1)
    check_equal("dbfread deleted text", deleted[0]["TEXT"], OURS[1][4])


def check_ours_with_dbf(path):
    table = dbf.Table(path)
    table.open(mode=dbf.READ_ONLY)
    check_equal("dbf code page", table.codepage.name, CP)
    check_equal("dbf count", len(table), len(OURS))
    for rec, want in zip(table, OURS):
        got = (rec.name.rstrip(), float(rec.nr), rec.ok, rec.day or None, rec.text, rec.note,
               dbf.is_deleted(rec))
        check_equal("dbf row", got, want)
    table.close()


def write_theirs(path):
    table = dbf.Table(path, "name C(20); nr N(8,2); ok L; day D; text M",
                      dbf_type="db3", codepage=CP)
    table.open(mode=dbf.READ_WRITE)
    for row in THEIRS:
        table.append(row)
    for i in THEIRS_DELETED:
        dbf.delete(table[i])
    table.close()


def read_with_tool(tool, path):
    out = subprocess.run([tool, "read", path], check=True, capture_output=True).stdout
    rows = []
    for line in out.decode("ascii").splitlines():
        flag, *fields = line.split("|")
        rows.append((flag == "*", [bytes.fromhex(f) for f in fields]))
    return rows


def expected_bytes(row):
    name, nr, ok, day, text = row
    return [name.encode(CP), b"%.2f" % nr, b"T" if ok else b"F",
            day.strftime("%Y%m%d").encode() if day else b"", text.encode(CP)]


def main():
    tool, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([tool, "write", work], check=True)
    ours = os.path.join(work, "ours.dbf")
    check_ours_with_dbfread(ours)
    check_ours_with_dbf(ours)
    theirs = os.path.join(work, "theirs.dbf")
    write_theirs(theirs)
    got = read_with_tool(tool, theirs)
    check_equal("tool count", len(got), len(THEIRS))
    for i, (row, (flag, fields)) in enumerate(zip(THEIRS, got)):
        check_equal(f"tool deleted flag {i}", flag, i in THEIRS_DELETED)
        check_equal(f"tool row {i}", fields, expected_bytes(row))
    print("interop ok")


if __name__ == "__main__":
    main()
