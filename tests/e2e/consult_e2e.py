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
import shutil
import subprocess
import sys
import tempfile
import time

import dbfread

END = "Das Ende des Kontextbaumes ist erreicht worden."
PROMPT = "Antwort <J/N> ?"


class Pane:
    def __init__(self, program, cwd):
        self.sock = "tervan-consult-%d" % os.getpid()
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", cwd,
                  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm %s; echo TERVAN-EXIT=$?; sleep 60"
                  % program)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.sock] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def wait_for(self, text, row=None):
        """Waits until `text` is on the screen (on `row` when given); fails after 20 s."""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            lines = self.screen().split("\n")
            if any(text in l for l in (lines if row is None else lines[row:row + 1])):
                return
            time.sleep(0.05)
        sys.exit("timed out waiting for %r; screen:\n%s" % (text, self.screen()))

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def type(self, text):
        self.tmux("send-keys", "-l", text)

    def question(self, text):
        """Waits for the answer entry of the question that begins with `text`."""
        self.wait_for(text, 7)
        self.wait_for(PROMPT, 16)

    def close(self):
        subprocess.run(["tmux", "-L", self.sock, "kill-server"], capture_output=True)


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
    pane.type("N")                         # jumps into STROM after its answer text
    pane.wait_for("[ANTWORT_NEIN]")
    pane.keys("Escape")
    pane.question("Steckt der Netzstecker fest")
    pane.wait_for("│ TERV->STROM │", 3)
    for answer, nxt in (("J", "Funktioniert ein anderes"), ("J", "Ist der Netzschalter")):
        pane.type(answer)
        pane.question(nxt)
    pane.type("J")
    pane.wait_for("[ANTWORT_JA]")
    pane.keys("Escape")
    pane.wait_for(END, 23)                 # STROM ends: back to TERV
    pane.keys("Escape")
    pane.question("Ist der Drucker eingeschaltet")
    for answer, nxt in (("J", "Druckt der Drucker seine"), ("J", "Kommt bei einem"),
                        ("J", "Werden Umlaute"), ("J", "Ist am Drucker der Zeichensatz")):
        pane.type(answer)
        pane.question(nxt)
    pane.type("J")
    pane.wait_for("[ANTWORT_JA]")
    pane.keys("Escape")
    pane.wait_for(END, 23)                 # TERV ends: the consultation is over
    pane.keys("Escape")
    pane.wait_for("H A U P T M E N")
    pane.keys("Escape")
    pane.wait_for("E N D E")
    pane.type("J")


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
    if shutil.which("tmux") is None:
        return 77
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as workdir:
        shutil.copytree(data, workdir, dirs_exist_ok=True)
        pane = Pane(program, workdir)
        try:
            consult(pane)
            pane.wait_for("TERVAN-EXIT=0")
        finally:
            pane.close()
        check(workdir)
    print("consultation end to end: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
