#!/usr/bin/env python3
"""End-to-end report: consult the delivered sample base with the real program in tmux, then
print an A report ("Gutachten") to LPT1 and check the bytes of lpt1.prn.

Copies the delivered data set into a temporary directory and starts `tervan` there at
80 x 25. The consultation answers question 1 of TERV with "N", which jumps into STROM; STROM
is answered "J" to its end and returns to TERV, where question 1 is answered "J" down to the
end of the tree. Then "Gutachten", "A-Gutachten m. Hilfetext", "J" at "Auf LPT1 drucken
<J/N> ?" and Enter at "Wieviel Druckexemplare ?" (one copy); Esc and "J" end the program.
lpt1.prn must hold the printer's set-up sequences, the report head of GAFMT, and the body
computed here from TPROTO.OMB and the two bases (read with dbfread, an independent reader),
ending with one form feed.
Usage: print_e2e.py TERVAN DATA_DIR. Exits 77 (skipped) only when tmux is not installed."""
import os
import sys

import dbfread

from tmuxdrive import run

# The control sequences of printer-setup record 1 (an ESC/P printer).
ESC = b"\x1b"
INIT = ESC + b"@" + ESC + b"l\x05" + ESC + b"N\x06" + ESC + b"2" + ESC + b"C\x48"
WIDE_ON, WIDE_OFF = ESC + b"W\x01", ESC + b"W\x00"
BOLD_ON, BOLD_OFF = ESC + b"E", ESC + b"F"
ITALIC_ON, ITALIC_OFF = ESC + b"4", ESC + b"5"


def consult(pane):
    pane.wait_for("Abfragen")
    pane.keys("Enter")
    pane.question("Ist der Drucker eingeschaltet")
    pane.answer("N")
    pane.wait_for("[ANTWORT_NEIN]")
    pane.keys("Escape")
    pane.question("Steckt der Netzstecker fest")
    pane.answer_to_end((("J", "Funktioniert ein anderes"), ("J", "Ist der Netzschalter")))
    pane.question("Ist der Drucker eingeschaltet")
    pane.answer_to_end((("J", "Druckt der Drucker seine"), ("J", "Kommt bei einem"),
                        ("J", "Werden Umlaute"), ("J", "Ist am Drucker der Zeichensatz")))
    pane.wait_for("H A U P T M E N")


def print_report(pane):
    pane.keys("Down", "Enter")             # "Gutachten" (no password set)
    pane.wait_for("> GUTACHTEN <")
    pane.keys("Enter")                     # "A-Gutachten m. Hilfetext"
    pane.wait_for("Auf LPT1 drucken <J/N> ?", 23)
    pane.answer("J")
    pane.wait_for("Wieviel Druckexemplare ?", 23)
    pane.keys("Enter")
    pane.wait_for("Wieviel Druckexemplare ?", 23, present=False)
    pane.wait_for("A-Gutachten m. Hilfetext")
    pane.keys("Escape")
    pane.wait_for("H A U P T M E N")
    pane.leave()


# --- the expected body -------------------------------------------------------------------

def read(workdir, name):
    """The records of a table, bytes kept as latin-1 text, empty memos as ""."""
    rows = dbfread.DBF(os.path.join(workdir, name), encoding="latin-1")
    return [{k: ("" if v is None else v) for k, v in r.items()} for r in rows]


def blank(text):
    return text.strip(" \t\r\n") == ""


def label(gap, text):
    return WIDE_ON + b"\r\n" * gap + text + WIDE_OFF


def memo(text, on=b"", off=b""):
    return on + b"\r\n" + text.encode("latin-1").replace(b"\x8d\n", b"\r\n") + off + b"\r"


def sentence(text):
    return BOLD_ON + b"\r\n" + text + BOLD_OFF


def record_blocks(q, aja, anein):
    """The blocks of one protocol record in an A report."""
    out = b""
    if not blank(q["FRAGE"]):
        out += label(3, b"Frage:") + memo(q["FRAGE"], ITALIC_ON, ITALIC_OFF)
    if not blank(q["HILFEF"]):
        out += label(2, b"Hilfetext:") + memo(q["HILFEF"])
    if not blank(q["FBEMERK"]):
        out += label(2, b"Bemerkung:") + memo(q["FBEMERK"], BOLD_ON, BOLD_OFF)
    if aja:
        out += label(2, b"Antwort:") + sentence(b"Es wurde mit <JA> geantwortet.")
    if anein:
        out += label(2, b"Antwort:") + sentence(b"Es wurde mit <NEIN> geantwortet.")
    text = q["ANTWNEIN"] if anein else q["ANTWJA"] if aja else ""
    if not blank(text):
        out += label(2, b"Antworttext:") + memo(text)
    return out


def expected_body(workdir):
    proto = read(workdir, "tproto.omb")
    bases = {}
    out = b""
    for i, r in enumerate(proto):
        name = r["LT_DBF"].strip()
        base = bases.setdefault(name, read(workdir, name.lower() + ".dbf"))
        out += record_blocks(base[int(r["LRECNO"]) - 1], r["AJA"], r["ANEIN"])
        if i + 1 < len(proto) and proto[i + 1]["LT_NR"] != r["LT_NR"]:
            nxt = proto[i + 1]["LT_DBF"].strip().encode("latin-1")
            into = proto[i + 1]["LT_NR"] > r["LT_NR"]
            text = (b'Es wurde der Kontextbaum "' + nxt + b'" konsultiert.' if into
                    else b'Zur\x81ck zum Kontextbaum "' + nxt + b'".')
            out += label(2, b"Neuer Kontextbaum:") + sentence(text)
    return out


def check(workdir):
    with open(os.path.join(workdir, "lpt1.prn"), "rb") as f:
        printed = f.read()
    body = expected_body(workdir)
    problems = []
    if not printed.startswith(INIT):
        problems.append("does not begin with the set-up sequences")
    for piece in (BOLD_ON + WIDE_ON + b"G U T A C H T E N" + BOLD_OFF + WIDE_OFF,
                  b"Kontextbaum: TERV", b"E. Mustermann", b"Kontextbaum \"STROM\" konsultiert.",
                  b"Zur\x81ck zum Kontextbaum \"TERV\"."):
        if piece not in printed:
            problems.append("misses %r" % piece)
    if not printed.endswith(body + b"\f\r"):
        problems.append("does not end with the expected body and one form feed")
    if printed.count(b"\f") != 1:
        problems.append("holds %d form feeds" % printed.count(b"\f"))
    if problems:
        sys.exit("lpt1.prn: %s\nprinted:\n%r\nexpected body:\n%r"
                 % ("; ".join(problems), printed, body))


def main():
    code = run("print", lambda pane: (consult(pane), print_report(pane)), check)
    if code == 0:
        print("report end to end: ok")
    return code


if __name__ == "__main__":
    sys.exit(main())
