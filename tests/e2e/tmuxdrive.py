"""Driving the real program `tervan` in tmux for the end-to-end scripts.

Owns: starting the program at 80 x 25 in a copy of the delivered data set, reading the
pane back as text, waiting for a text on the screen, sending keys, and the waits and
answers of the consultation's question loop. Does not own what a script checks afterwards
(the protocol, lpt1.prn). Calls tmux only."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

END = "Das Ende des Kontextbaumes ist erreicht worden."
PROMPT = "Antwort <J/N> ?"


class Pane:
    """One tmux server running `program` in `cwd`; its exit code is echoed as TERVAN-EXIT=n."""

    def __init__(self, program, cwd, name):
        self.sock = "tervan-%s-%d" % (name, os.getpid())
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", cwd,
                  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm %s; echo TERVAN-EXIT=$?; sleep 60"
                  % program)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.sock] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p")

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

    def question(self, text):
        """Waits for the answer entry of the question that begins with `text`."""
        self.wait_for(text, 7)
        self.wait_for(PROMPT, 16)

    def answer_to_end(self, answers):
        """Answers each (answer, next question) pair, then "J" at the last question and Esc
        at its answer text and at the end message."""
        for answer, nxt in answers:
            self.type(answer)
            self.question(nxt)
        self.type("J")
        self.wait_for("[ANTWORT_JA]")
        self.keys("Escape")
        self.wait_for(END, 23)
        self.keys("Escape")

    def close(self):
        subprocess.run(["tmux", "-L", self.sock, "kill-server"], capture_output=True)


def run(name, drive, check):
    """The main of a script called as `script.py TERVAN DATA_DIR`: runs `drive`(pane) on the
    program in a copy of DATA_DIR until it exits with 0, then `check`(workdir). Returns 77
    (skipped) when tmux is missing, else 0; a failure exits with its message."""
    if shutil.which("tmux") is None:
        return 77
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as workdir:
        shutil.copytree(data, workdir, dirs_exist_ok=True)
        pane = Pane(program, workdir, name)
        try:
            drive(pane)
            pane.wait_for("TERVAN-EXIT=0")
        finally:
            pane.close()
        check(workdir)
    return 0
