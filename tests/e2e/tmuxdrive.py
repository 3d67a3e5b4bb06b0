"""Driving a program in tmux at 80 x 25 for the end-to-end and real-terminal scripts.

Owns: starting a program in a tmux pane (optionally logging everything it writes), reading
the pane back as text or as colours, waiting for a text on the screen, sending keys, the
waits and answers of the consultation's question loop, leaving `tervan` by its exit dialog,
and the main of a script that drives `tervan` once in a copy of the delivered data set.
Does not own what a script checks afterwards (the protocol, lpt1.prn, udat.mem) nor the copy
of the data set (e2e_common). Calls tmux and e2e_common only."""
import os
import re
import shutil
import subprocess
import sys
import time

from e2e_common import data_copy

END = "Das Ende des Kontextbaumes ist erreicht worden."
PROMPT = "Antwort <J/N> ?"
SGR = {"N": 30, "B": 34, "G": 32, "BG": 36, "R": 31, "RB": 35, "GR": 33, "W": 37}


def sgr(pair):
    """(foreground, background) SGR codes of a colour pair such as "W+/B"."""
    fg, bg = pair.split(",")[0].strip().split("/")
    return (SGR[fg.rstrip("+")] + (60 if fg.endswith("+") else 0),
            SGR[bg.rstrip("+")] + 10 + (60 if bg.endswith("+") else 0))


def colours(lines):
    """The (foreground, background) SGR codes in force at each cell of a pane captured with
    escapes; tmux writes only the changes, so the state runs on from line to line."""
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


class Pane:
    """One tmux server running `program` in `cwd`; its exit code is echoed as TERVAN-EXIT=n.
    `term` is the TERM the program sees (None: tmux's own); with `log`, everything the pane
    shows from the program's start on is appended to that file; `rows` is the pane's height."""

    def __init__(self, program, cwd, name, term="xterm", log=None, rows=25):
        self.sock = "tervan-%s-%d" % (name, os.getpid())
        env = "env LANG=C.UTF-8 LC_ALL=C.UTF-8" + (" TERM=%s" % term if term else "")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", str(rows), "-c", cwd,
                  "tmux -L %s wait-for start; %s %s; echo TERVAN-EXIT=$?; sleep 60"
                  % (self.sock, env, program))
        self.tmux("set", "-g", "window-size", "manual")
        if log:
            self.tmux("pipe-pane", "-o", "cat >> %s" % log)
        self.tmux("wait-for", "-S", "start")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.sock] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def screen(self, escapes=False):
        return self.tmux("capture-pane", "-p", *(["-e"] if escapes else []))

    def program_pid(self):
        """The process id of the running program (the only child of the pane's shell)."""
        shell = self.tmux("display-message", "-p", "#{pane_pid}").strip()
        return int(subprocess.run(["pgrep", "-P", shell], capture_output=True,
                                  text=True).stdout.split()[0])

    def wait_for(self, text, row=None, present=True):
        """Waits until `text` is on the screen (on `row` when given), or gone when not
        `present`; fails after 20 s."""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            lines = self.screen().split("\n")
            seen = any(text in l for l in (lines if row is None else lines[row:row + 1]))
            if seen == present:
                return
            time.sleep(0.05)
        sys.exit("timed out waiting for %r; screen:\n%s" % (text, self.screen()))

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def type(self, text):
        self.tmux("send-keys", "-l", text)

    def answer(self, text):
        """Types `text` into the entry on the screen and confirms it with Enter."""
        self.type(text)
        self.keys("Enter")

    def question(self, text):
        """Waits for the answer entry of the question that begins with `text`."""
        self.wait_for(text, 7)
        self.wait_for(PROMPT, 16)

    def answer_to_end(self, answers):
        """Answers each (answer, next question) pair, then "J" at the last question and Esc
        at its answer text and at the end message."""
        for answer, nxt in answers:
            self.answer(answer)
            self.question(nxt)
        self.answer("J")
        self.wait_for("[ANTWORT_JA]")
        self.keys("Escape")
        self.wait_for(END, 23)
        self.keys("Escape")

    def leave(self):
        """Esc and "J" at the exit dialog; the program must end with exit code 0."""
        self.keys("Escape")
        self.wait_for("E N D E <J/N> ?")
        self.answer("J")
        self.wait_for("TERVAN-EXIT=0")

    def close(self):
        subprocess.run(["tmux", "-L", self.sock, "kill-server"], capture_output=True)


def run(name, drive, check):
    """The main of a script called as `script.py TERVAN DATA_DIR`: runs `drive`(pane) on the
    program in a copy of DATA_DIR until it exits with 0, then `check`(workdir). Returns 77
    (skipped) when tmux is missing, else 0; a failure exits with its message."""
    if shutil.which("tmux") is None:
        return 77
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    with data_copy(data) as workdir:
        pane = Pane(program, workdir, name)
        try:
            drive(pane)
            pane.wait_for("TERVAN-EXIT=0")
        finally:
            pane.close()
        check(workdir)
    return 0
