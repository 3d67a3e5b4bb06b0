#!/usr/bin/env python3
"""Runs build/tervan in a copy of the delivered data under tmux at 80 x 25: checks the head,
the main menu and the usage box as text (umlauts, box lines) and the colours 1 and 4; Esc
then J ends with exit code 0, the backup reminder left in the terminal and udat.mem holding
mfok true; a process killed in the main menu makes the next start show the reorganisation
frame.
Exits 77 (skipped) only when tmux is not installed."""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SGR = {"N": 30, "B": 34, "G": 32, "BG": 36, "R": 31, "RB": 35, "GR": 33, "W": 37}


def sgr(pair):
    """(foreground, background) SGR codes of a colour pair such as "W+/B"."""
    fg, bg = pair.split("/")
    return (SGR[fg.rstrip("+")] + (60 if fg.endswith("+") else 0),
            SGR[bg.rstrip("+")] + 10 + (60 if bg.endswith("+") else 0))


def colours(lines):
    """The SGR (foreground, background) of every cell of a pane captured with escapes."""
    fg = bg = None
    grid = []
    for line in lines:
        row = []
        for m in re.finditer(r"\x1b\[([0-9;]*)m|.", line, re.S):
            if not m.group(0).startswith("\x1b["):
                row.append((fg, bg))
                continue
            for p in (m.group(1) or "0").split(";"):
                v = int(p or 0)
                if v == 0:
                    fg = bg = None
                elif 30 <= v <= 37 or 90 <= v <= 97:
                    fg = v
                elif 40 <= v <= 47 or 100 <= v <= 107:
                    bg = v
        grid.append(row)
    return grid


class Session:
    """One tmux server running the program in `workdir` once `go` is touched."""

    def __init__(self, program, workdir, name):
        self.sock = "tervan-e2e-%d-%s" % (os.getpid(), name)
        self.dir = workdir
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for f in ("go", "pid", "exit.code"):
            if os.path.exists(os.path.join(workdir, f)):
                os.remove(os.path.join(workdir, f))
        script = ("cd %s && while [ ! -f go ]; do sleep 0.05; done; "
                  "sh -c 'echo $$ > pid; exec %s'; echo $? > exit.code; sleep 600"
                  % (workdir, program))
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c \"%s\"" % script)
        self.tmux("set", "-g", "window-size", "manual")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.sock] + list(args), env=self.env,
                              capture_output=True, text=True, check=False).stdout

    def log_output(self, log):
        self.tmux("pipe-pane", "-o", "cat >> %s" % log)

    def go(self):
        open(os.path.join(self.dir, "go"), "w").close()

    def screen(self):
        return self.tmux("capture-pane", "-p").splitlines()

    def wait_for(self, text, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if text in "\n".join(self.screen()):
                return True
            time.sleep(0.05)
        return False

    def wait_file(self, name, timeout=10.0):
        path = os.path.join(self.dir, name)
        end = time.time() + timeout
        while time.time() < end:
            if os.path.exists(path) and open(path).read().strip():
                return open(path).read().strip()
            time.sleep(0.05)
        return None

    def close(self):
        self.tmux("kill-server")


def mem_logical(path, name):
    """The value of a logical variable in a memory file (None when absent)."""
    data = open(path, "rb").read()
    pos = 0
    while pos + 32 <= len(data) and data[pos] != 0x1A:
        vname = data[pos:pos + 11].split(b"\0")[0].decode()
        vtype = chr(data[pos + 11] & 0x7F)
        length = data[pos + 16] + (data[pos + 17] << 8 if vtype == "C" else 0)
        size = {"C": length, "N": 8, "D": 8, "L": 1}[vtype]
        if vname == name and vtype == "L":
            return data[pos + 32] == 1
        pos += 32 + size
    return None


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


def check_main_screen(s, failures):
    rows = s.screen()
    for r, text in EXPECTED_ROWS.items():
        if text not in rows[r]:
            failures.append("row %d lacks %r: %r" % (r, text, rows[r]))
    page = "\n".join(rows)
    for text in USAGE:
        if text not in page:
            failures.append("usage box lacks %r" % text)
    if not rows[24].startswith("╚═") or not rows[24].endswith("═╝"):
        failures.append("foot box: %r" % rows[24])
    grid = colours(s.tmux("capture-pane", "-p", "-e").splitlines())
    checks = [((2, 5), "W+/B", "colour 1 (head)"), ((11, 10), "W+/B", "colour 4 (menu item)"),
              ((10, 10), "N/W", "colour 4 highlight")]
    for (r, c), pair, what in checks:
        if grid[r][c] != sgr(pair):
            failures.append("%s at %d,%d is %s, expected %s" % (what, r, c, grid[r][c], pair))


def run_and_exit(program, workdir, failures):
    s = Session(program, workdir, "exit")
    try:
        s.go()
        if not s.wait_for("> H A U P T M E N Ü <"):
            failures.append("main menu not shown: %r" % s.screen())
            return
        check_main_screen(s, failures)
        s.tmux("send-keys", "Escape")
        if not s.wait_for("E N D E <J/N> ?"):
            failures.append("no exit dialog")
        s.tmux("send-keys", "J")
        code = s.wait_file("exit.code")
        if code != "0":
            failures.append("exit code %r" % code)
        if not s.wait_for("Datensicherung aus ?", timeout=2.0):
            failures.append("the backup reminder does not stay after the end: %r" % s.screen())
        if mem_logical(os.path.join(workdir, "udat.mem"), "MFOK") is not True:
            failures.append("udat.mem does not hold mfok true after the exit dialog")
    finally:
        s.close()


def run_killed_then_restart(program, workdir, failures):
    s = Session(program, workdir, "kill")
    try:
        s.go()
        if not s.wait_for("> H A U P T M E N Ü <"):
            failures.append("second run: no main menu")
            return
        os.kill(int(s.wait_file("pid")), signal.SIGKILL)
        s.wait_file("exit.code")
    finally:
        s.close()
    if mem_logical(os.path.join(workdir, "udat.mem"), "MFOK") is not False:
        failures.append("mfok is not false on disk while the program runs")
    log = os.path.join(workdir, "pane.log")
    s = Session(program, workdir, "again")
    try:
        s.log_output(log)
        s.go()
        if not s.wait_for("> H A U P T M E N Ü <"):
            failures.append("third run: no main menu")
        out = open(log, "rb").read().decode("utf-8", "replace")
        for text in ("Dateien-Reorganisation", "Bitte warten ..."):
            if text not in out:
                failures.append("the start after a kill did not show %r" % text)
        s.tmux("send-keys", "Escape")
        s.wait_for("E N D E <J/N> ?")
        s.tmux("send-keys", "J")
        if s.wait_file("exit.code") != "0":
            failures.append("third run: exit code not 0")
    finally:
        s.close()


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        return 77
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        workdir = os.path.join(tmp, "run")
        shutil.copytree(data, workdir, ignore=shutil.ignore_patterns(".*"))
        run_and_exit(program, workdir, failures)
        run_killed_then_restart(program, workdir, failures)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
