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
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmuxdrive import Pane  # noqa: E402

# Every run that should end by itself gets this long; a spinning program is killed after it.
LIMIT = 60


def snapshot(workdir):
    """Name, size, modification time and content hash of every file in the directory."""
    files = {}
    for name in sorted(os.listdir(workdir)):
        path = os.path.join(workdir, name)
        st = os.stat(path)
        with open(path, "rb") as f:
            files[name] = (st.st_size, st.st_mtime_ns, hashlib.sha256(f.read()).hexdigest())
    return files


def run_plain(program, workdir, env_extra, args=()):
    """Runs the program with standard input at end of file and standard output a pipe;
    None when it did not end in time."""
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", **env_extra)
    try:
        return subprocess.run([program] + list(args), cwd=workdir, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=LIMIT)
    except subprocess.TimeoutExpired:
        return None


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


def hangup_ignored(program, workdir, failures):
    sock = "tervan-hup-%d" % os.getpid()
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    script = ("cd %s && trap '' HUP && echo $$ > pid && exec env TERM=xterm %s"
              % (workdir, program))

    def tmux(*args):
        return subprocess.run(["tmux", "-L", sock] + list(args), env=env, capture_output=True,
                              text=True, check=False).stdout

    tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "sh -c \"%s\"" % script)
    try:
        pid_file = os.path.join(workdir, "pid")
        end = time.time() + LIMIT
        while time.time() < end and "H A U P T M E N" not in tmux("capture-pane", "-p"):
            time.sleep(0.05)
        pid = int(open(pid_file).read().strip())
    finally:
        tmux("kill-server")
    end = time.time() + LIMIT
    while time.time() < end:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    failures.append("terminal gone with the hang-up signal ignored: the program did not end")


def main():
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        workdir = os.path.join(tmp, "run")
        shutil.copytree(data, workdir, ignore=shutil.ignore_patterns(".*"))
        refused(program, workdir, {"TERM": "dumb"}, ["TERM=dumb", "Cursor"], failures)
        end_of_input(program, workdir, failures)
        tmux_there = shutil.which("tmux") is not None
        if tmux_there:
            too_small(program, workdir, failures)
            hangup_ignored(program, workdir, failures)
    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    return 0 if tmux_there else 77


if __name__ == "__main__":
    sys.exit(main())
