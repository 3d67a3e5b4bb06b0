#!/usr/bin/env python3
"""End-to-end consultation of the delivered sample base, with the real program in tmux.

Copies the delivered data set into a temporary directory, starts `tervan` there at 80 x 25,
and from the main menu consults TERV: the help text (F1) and a remark (F2) on question 1,
"Nein" there jumps into the second base STROM, whose tree ends and returns to TERV; question
1 is asked again and answered "Ja" down the yes branch to the end of the tree ("Das Ende des
Kontextbaumes ist erreicht worden."). Back in the main menu the program is left with Esc and
"J". Afterwards TPROTO.OMB (read with dbfread, an independent reader) holds one record per
question shown, and TERV.DBF holds the remark.
Usage: consult_e2e.py TERVAN DATA_DIR. Exits 77 (skipped) only when tmux is not installed."""
import os
import sys

import dbfread

from tmuxdrive import run


def consult(pane):
    pane.wait_for("Abfragen")
    pane.keys("Enter")
    pane.question("Ist der Drucker eingeschaltet")
    pane.keys("F1")
    pane.wait_for("[HILFETEXT]")
    pane.wait_for("Die Netzanzeige ist meist eine grüne Leuchte")
    pane.keys("Escape")
    pane.question("Ist der Drucker eingeschaltet")
    pane.keys("F2")
    pane.wait_for("[BEMERKUNG]")
    pane.type("Kein Licht zu sehen.")
    pane.keys("F10")
    pane.question("Ist der Drucker eingeschaltet")
    pane.answer("N")                         # jumps into STROM after its answer text
    pane.wait_for("[ANTWORT_NEIN]")
    pane.keys("Escape")
    pane.question("Steckt der Netzstecker fest")
    pane.wait_for("│ TERV->STROM │", 3)
    # STROM ends with the end message: back to TERV
    pane.answer_to_end((("J", "Funktioniert ein anderes"), ("J", "Ist der Netzschalter")))
    pane.question("Ist der Drucker eingeschaltet")
    # TERV ends with the end message: the consultation is over
    pane.answer_to_end((("J", "Druckt der Drucker seine"), ("J", "Kommt bei einem"),
                        ("J", "Werden Umlaute"), ("J", "Ist am Drucker der Zeichensatz")))
    pane.wait_for("H A U P T M E N")
    pane.leave()


EXPECTED = [  # (LT_DBF, LT_NR, LRECNO, AJA, ANEIN)
    ("TERV", 1, 1, False, True),
    ("STROM", 2, 1, True, False),
    ("STROM", 2, 2, True, False),
    ("STROM", 2, 3, True, False),
    ("TERV", 1, 1, True, False),
    ("TERV", 1, 2, True, False),
    ("TERV", 1, 3, True, False),
    ("TERV", 1, 4, True, False),
    ("TERV", 1, 5, True, False),
]


def check(workdir):
    rows = [(r["LT_DBF"].strip(), int(r["LT_NR"]), int(r["LRECNO"]), bool(r["AJA"]),
             bool(r["ANEIN"]))
            for r in dbfread.DBF(os.path.join(workdir, "tproto.omb"), encoding="cp850")]
    if rows != EXPECTED:
        sys.exit("TPROTO.OMB holds\n%s\nexpected\n%s" % (rows, EXPECTED))
    terv = list(dbfread.DBF(os.path.join(workdir, "terv.dbf"), encoding="cp850"))
    if terv[0]["FBEMERK"] != "Kein Licht zu sehen.":
        sys.exit("remark of question 1: %r" % terv[0]["FBEMERK"])
    if not terv[0]["AJA"] or not terv[0]["ANEIN"]:
        sys.exit("question 1 should hold both answers")


def main():
    code = run("consult", consult, check)
    if code == 0:
        print("consultation end to end: ok")
    return code


if __name__ == "__main__":
    sys.exit(main())
