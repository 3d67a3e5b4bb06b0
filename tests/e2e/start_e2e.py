#!/usr/bin/env python3
"""How the real program `tervan` starts and ends outside its menus, in a copy of the
delivered data:
- the command line: an argument it does not know gets the usage on standard error and exit
  code 2, "--help" the usage on standard output and exit code 0, and no file is touched;
- in a terminal, with standard input or output redirected, it is refused with exit code 1
  and a message saying so, and no file is touched;
- under tmux with a locale that is not UTF-8 (LANG=C, LANG=POSIX, no LANG) the screen shows
  its box lines and umlauts, and a key outside ASCII (an umlaut) does not stop the input:
  Esc and J still end the program with exit code 0;
- under tmux, a signal that ends the program (HUP, QUIT, TERM, INT) gives the terminal back
  in its normal mode (line editing and echo on), and the end counts as unclean (udat.mem
  holds mfok false).
Exits 77 (skipped) only when tmux is missing, after the checks that need no tmux."""
import os
import signal
import subprocess
import sys

from e2e_common import (check_all, file_version, mem_logical, run_plain, snapshot,
                        wait_unclean_mark)
from tmuxdrive import Pane

# (arguments, exit code, where the usage goes, a word the other stream must hold or None)
ARGUMENT_CASES = [
    (["--help"], 0, "stdout", None),
    (["--version"], 2, "stderr", "--version"),
    (["/X"], 2, "stderr", "/X"),
    (["-h"], 2, "stderr", "-h"),
    (["/C", "terv"], 2, "stderr", "terv"),
    (["/C", "/M", "/C"], 2, "stderr", "zu viele"),
]


def arguments(program, workdir, failures):
    for args, code, stream, word in ARGUMENT_CASES:
        before = snapshot(workdir)
        r = run_plain(program, workdir, {"TERM": "xterm"}, args)
        if r is None:
            failures.append("%s: the program did not end" % " ".join(args))
            continue
        out = {"stdout": r.stdout, "stderr": r.stderr}[stream].decode("utf-8", "replace")
        what = " ".join(args)
        if r.returncode != code:
            failures.append("%s: exit code %d, expected %d" % (what, r.returncode, code))
        if "Aufruf: tervan" not in out:
            failures.append("%s: no usage on %s: %r" % (what, stream, out))
        if word and word not in out:
            failures.append("%s: the message does not name %r: %r" % (what, word, out))
        if snapshot(workdir) != before:
            failures.append("%s: files changed" % what)


def no_terminal(program, workdir, failures):
    """Standard input or output redirected in a terminal (both redirected: terminal_e2e)."""
    before = snapshot(workdir)
    for n, redirect in enumerate(("< /dev/null", "> out.txt")):
        pane = Pane("%s %s" % (program, redirect), workdir, "noterm%d" % n)
        try:
            pane.wait_for("TERVAN-EXIT=1")
            if "Kein Terminal" not in pane.screen():
                failures.append("%s: no message: %r" % (redirect, pane.screen()))
        finally:
            pane.close()
        if os.path.exists(os.path.join(workdir, "out.txt")):
            os.remove(os.path.join(workdir, "out.txt"))
    if snapshot(workdir) != before:
        failures.append("redirected under tmux: files changed")


# Locales that are not UTF-8: LANG=C, LANG=POSIX, and none set at all.
PLAIN_LOCALES = ("env -u LC_ALL LANG=C", "env -u LC_ALL LANG=POSIX",
                 "env -u LC_ALL -u LANG -u LC_CTYPE")


def plain_locales(program, workdir, failures):
    for n, prefix in enumerate(PLAIN_LOCALES):
        plain_locale(program, workdir, n, prefix, failures)


def plain_locale(program, workdir, n, env_prefix, failures):
    pane = Pane("%s %s" % (env_prefix, program), workdir, "locale%d" % n)
    try:
        pane.wait_for("> H A U P T M E N Ü <")
        screen = pane.screen()
        for text in ("╔═", "Menüpunkt", "║         Abfragen"):
            if text not in screen:
                failures.append("%s: the screen lacks %r" % (env_prefix, text))
        pane.type("ä")
        pane.leave()
    finally:
        pane.close()


def tty_mode(pane):
    tty = pane.tmux("display-message", "-p", "#{pane_tty}").strip()
    return subprocess.run(["stty", "-F", tty, "-a"], capture_output=True,
                          text=True).stdout.replace("\n", " ").split()


def ended_by_signals(program, workdir, failures):
    for sig in (signal.SIGHUP, signal.SIGQUIT, signal.SIGTERM, signal.SIGINT):
        ended_by_signal(program, workdir, sig, failures)


def ended_by_signal(program, workdir, sig, failures):
    before = file_version(os.path.join(workdir, "udat.mem"))
    pane = Pane(program, workdir, "sig%d" % sig)
    try:
        pane.wait_for("> H A U P T M E N Ü <")
        if not wait_unclean_mark(workdir, before):
            failures.append("signal %d: the start did not save the mark of an unclean end" % sig)
        if "icanon" in tty_mode(pane):
            failures.append("signal %d: the terminal was not raw while the program ran" % sig)
        os.kill(pane.program_pid(), sig)
        pane.wait_for("TERVAN-EXIT=%d" % (128 + sig))
        mode = tty_mode(pane)
        for flag in ("icanon", "echo", "icrnl", "opost"):
            if flag not in mode:
                failures.append("signal %d: the terminal is left without %s" % (sig, flag))
        if "H A U P T M E N" in pane.screen():
            failures.append("signal %d: the program's screen is still shown" % sig)
    finally:
        pane.close()
    if mem_logical(os.path.join(workdir, "udat.mem"), "MFOK") is not False:
        failures.append("signal %d: udat.mem does not show an unclean end" % sig)


def main():
    return check_all([arguments], [no_terminal, plain_locales, ended_by_signals])


if __name__ == "__main__":
    sys.exit(main())
