#!/usr/bin/env python3
"""How the real program `tervan` meets a terminal it cannot use and the end of its input, in
a copy of the delivered data:
- TERM=dumb (cannot place the cursor) and, under tmux, a terminal smaller than 80 x 25 are
  refused at start with a message on standard error and exit code 1, and no file is touched;
- started without a terminal (standard input at end of file, standard output a pipe) it is
  refused at start with a message saying so and exit code 1, and no file is touched (it
  once started and ended on the end of its input, later it said the terminal was too small);
- under tmux, a terminal that goes away while the program ignores the hang-up signal ends
  the program too.
Exits 77 (skipped) only when tmux is missing, after the checks that need no tmux."""
import os
import signal
import sys
import time

from e2e_common import LIMIT, check_all, run_plain, snapshot
from tmuxdrive import Pane


def refused(program, workdir, env_extra, words, failures):
    before = snapshot(workdir)
    r = run_plain(program, workdir, env_extra)
    what = " ".join("%s=%s" % kv for kv in env_extra.items())
    if r is None:
        failures.append("%s: the program did not end" % what)
        return
    err = r.stderr.decode("utf-8", "replace")
    if r.returncode != 1:
        failures.append("%s: exit code %d" % (what, r.returncode))
    for w in words:
        if w not in err:
            failures.append("%s: message lacks %r: %r" % (what, w, err))
    if snapshot(workdir) != before:
        failures.append("%s: files changed" % what)


def dumb_terminal(program, workdir, failures):
    refused(program, workdir, {"TERM": "dumb"}, ["TERM=dumb", "Cursor"], failures)


def end_of_input(program, workdir, failures):
    refused(program, workdir, {"TERM": "xterm", "LINES": "25", "COLUMNS": "80"},
            ["Kein Terminal", "Eingabe"], failures)


def too_small(program, workdir, failures):
    before = snapshot(workdir)
    pane = Pane(program, workdir, "small", rows=24)
    try:
        pane.wait_for("TERVAN-EXIT=1")
        text = pane.screen().replace("\n", "")
        for w in ("zu klein", "80 x 25", "80 x 24"):
            if w not in text:
                failures.append("80 x 24: message lacks %r: %r" % (w, text))
    finally:
        pane.close()
    if snapshot(workdir) != before:
        failures.append("80 x 24: files changed")


def running(pid):
    """Whether the process still runs: an ended one that nobody reaps (orphaned, where the
    init process does not reap) stays a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except (FileNotFoundError, ProcessLookupError):
        return False


def hangup_ignored(program, workdir, failures):
    # The shell in between ignores the hang-up signal and hands that on to the program.
    pane = Pane("sh -c 'trap \"\" HUP; exec \"$0\"' %s" % program, workdir, "hup")
    try:
        pane.wait_for("H A U P T M E N")
        pid = pane.program_pid()
    finally:
        pane.close()
    end = time.time() + LIMIT
    while time.time() < end:
        if not running(pid):
            return
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    failures.append("terminal gone with the hang-up signal ignored: the program did not end")


def main():
    return check_all([dumb_terminal, end_of_input], [too_small, hangup_ignored])


if __name__ == "__main__":
    sys.exit(main())
