#!/usr/bin/env python3
"""Runs build/tervan in a copy of the delivered data under tmux at 80 x 25: checks the head,
the main menu and the usage box as text (umlauts, box lines) and the colours 1 and 4; Esc
then J ends with exit code 0, the backup reminder left in the terminal on the rows where it
was drawn and udat.mem holding mfok true; a process killed in the main menu makes the next
start show the reorganisation frame; on a terminal without colours (TERM=vt100) in the colour
scheme ("/C") the password typed at "PASSWORT :" is never shown.
Exits 77 (skipped) only when tmux is not installed."""
import os
import signal
import sys
import time

from e2e_common import check_all, file_version, mem_logical, wait_unclean_mark
from tmuxdrive import Pane, colours, sgr


EXPECTED_ROWS = {
    1: "╔═══│ TERV │",
    2: ">>> Z V - T E R V A N - S H E L L <<<",
    3: "Eine Expertensystem-Anwendungs-Shell. Version 3.01.",
    4: "(C) 1991-",
    6: "> H A U P T M E N Ü <",
    10: "║         Abfragen",
    11: "║         Gutachten",
    12: "║         Dateien",
    13: "║         Druckmanager",
    14: "║         Installation",
}
USAGE = ["> BENUTZUNG <", "Benutzen Sie die Pfeiltasten,", "wählen.", "wünschten  Menüpunkt",
         "mittels <─┘."]


def check_main_screen(pane, failures):
    rows = pane.screen().split("\n")
    for r, text in EXPECTED_ROWS.items():
        if text not in rows[r]:
            failures.append("row %d lacks %r: %r" % (r, text, rows[r]))
    page = "\n".join(rows)
    for text in USAGE:
        if text not in page:
            failures.append("usage box lacks %r" % text)
    if not rows[24].startswith("╚═") or not rows[24].endswith("═╝"):
        failures.append("foot box: %r" % rows[24])
    grid = colours(pane.screen(escapes=True).splitlines())
    checks = [((2, 5), "W+/B", "colour 1 (head)"), ((11, 10), "W+/B", "colour 4 (menu item)"),
              ((10, 10), "N/W", "colour 4 highlight")]
    for (r, c), pair, what in checks:
        if grid[r][c] != sgr(pair):
            failures.append("%s at %d,%d is %s, expected %s" % (what, r, c, grid[r][c], pair))


def run_and_exit(program, workdir, failures):
    pane = Pane(program, workdir, "exit", term=None)
    try:
        pane.wait_for("> H A U P T M E N Ü <")
        check_main_screen(pane, failures)
        pane.leave()
        rows = pane.screen().split("\n")
        if "Datensicherung aus ?" not in rows[12] or "Wie sieht es mit einer" not in rows[11]:
            failures.append("the backup reminder does not stay on rows 11-12 after the end: %r"
                            % pane.screen())
        if mem_logical(os.path.join(workdir, "udat.mem"), "MFOK") is not True:
            failures.append("udat.mem does not hold mfok true after the exit dialog")
    finally:
        pane.close()


def run_killed_then_restart(program, workdir, failures):
    before = file_version(os.path.join(workdir, "udat.mem"))
    pane = Pane(program, workdir, "kill", term=None)
    try:
        pane.wait_for("> H A U P T M E N Ü <")
        if not wait_unclean_mark(workdir, before):
            failures.append("the start did not save the mark of an unclean end")
        os.kill(pane.program_pid(), signal.SIGKILL)
        pane.wait_for("TERVAN-EXIT=")
    finally:
        pane.close()
    if mem_logical(os.path.join(workdir, "udat.mem"), "MFOK") is not False:
        failures.append("mfok is not false on disk while the program runs")
    log = os.path.join(workdir, "pane.log")
    pane = Pane(program, workdir, "again", term=None, log=log)
    try:
        pane.wait_for("> H A U P T M E N Ü <")
        out = open(log, "rb").read().decode("utf-8", "replace")
        for text in ("Dateien-Reorganisation", "Bitte warten ..."):
            if text not in out:
                failures.append("the start after a kill did not show %r" % text)
        pane.leave()
    finally:
        pane.close()


def cursor_column(pane):
    return int(pane.tmux("display-message", "-p", "#{cursor_x}").strip())


def password_hidden_without_colours(program, workdir, failures):
    pane = Pane(program + " /C", workdir, "vt100", term="vt100")
    try:
        pane.wait_for("> H A U P T M E N")
        pane.keys("Down", "Down", "Down", "Down", "Enter")  # Installation
        pane.wait_for("> INSTALLATIONSMEN")
        pane.keys("Down", "Down", "Down", "Enter")  # Passwörter ändern
        pane.wait_for("PASSWORT 1 :")
        pane.type("geheim")
        pane.keys("Enter", "Enter")
        pane.wait_for("> INSTALLATIONSMEN")
        pane.keys("Escape")
        pane.wait_for("> H A U P T M E N")
        pane.keys("Down", "Enter")  # Gutachten, behind password 1
        pane.wait_for("PASSWORT :", 23)
        pane.type("geheim")
        deadline = time.monotonic() + 20
        while cursor_column(pane) != 20 and time.monotonic() < deadline:
            time.sleep(0.05)
        row = pane.screen().split("\n")[23]
        if "geheim" in row or cursor_column(pane) != 20:
            failures.append("the typed password shows on a terminal without colours: %r" % row)
        pane.keys("Enter")
        pane.wait_for("> GUTACHTEN <")
        pane.keys("Escape")
        pane.leave()
    finally:
        pane.close()


def main():
    return check_all([], [run_and_exit, run_killed_then_restart, password_hidden_without_colours])


if __name__ == "__main__":
    sys.exit(main())
