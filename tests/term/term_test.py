#!/usr/bin/env python3
"""Drives the terminal probe in tmux at 80 x 25: sends every function, Alt and Ctrl key the
program uses and checks the key codes the probe reports, checks that the pane shows the
umlauts, the box lines and the colours of the colour table, and that a terminal made too
small shows a message and is redrawn when it is large enough again; and that under
TERM=vt100 the sequences its description names for F1 to F10 (ESC O P ... ESC O x) arrive
as those keys.
Exits 77 (skipped) only when tmux is not installed."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tmuxdrive import Pane, colours, sgr  # noqa: E402

# (tmux key, code the probe must report)
KEYS = [
    ("Enter", 13), ("Escape", 27), ("Up", 5), ("Down", 24), ("Left", 19), ("Right", 4),
    ("Home", 1), ("End", 6), ("PPage", 18), ("NPage", 3), ("C-Home", 29), ("C-End", 23),
    ("C-PPage", 31), ("C-NPage", 30), ("DC", 7), ("IC", 22), ("BSpace", 8),
    ("C-Left", 26), ("C-Right", 2), ("BTab", 271),
    ("F1", 28), ("F2", -1), ("F3", -2), ("F4", -3), ("F5", -4), ("F6", -5), ("F7", -6),
    ("F8", -7), ("F9", -8), ("F10", -9),
    ("C-F7", -26), ("C-F8", -27), ("C-F10", -29),
    ("M-F1", -30), ("M-F2", -31), ("M-F7", -36), ("M-F8", -37), ("M-F10", -39),
    ("M-w", 273), ("M-x", 301), ("M-i", 279),
] + [("C-" + chr(ord("a") + i), i + 1) for i in range(26)]

# Typed text (tmux send-keys -l) and the CP850 codes it must arrive as.
TEXT = [("a", [97]), ("Z", [90]), ("äöüß", [132, 148, 129, 225]), ("ÄÖÜ", [142, 153, 154])]

# Colour-table rows of the probe, from row 6 on; the first pair of each is the standard colour.
COLOURS = ["W+/B,N/W,B", "N/W", "G+/B,N/W,B", "W+/B,,,,W+/B", "N/G,W+/R,,,B+/G", "W+/B, B/B, X",
           "N/N", "W+/N", "N/BG,BG/N,,,N/BG", "GR+/RB,RB/GR+,,,GR+/RB", "N/RB,RB/N,,,N/RB"]


# What the vt100 description sends for F1 to F10, and the codes of those keys.
VT100_KEYS = [("\x1bOP", 28), ("\x1bOQ", -1), ("\x1bOR", -2), ("\x1bOS", -3), ("\x1bOt", -4),
              ("\x1bOu", -5), ("\x1bOv", -6), ("\x1bOl", -7), ("\x1bOw", -8), ("\x1bOx", -9)]


def log_lines(log):
    try:
        with open(log) as f:
            return f.read().split()
    except FileNotFoundError:
        return []


def wait_lines(log, n, timeout=5.0):
    end = time.time() + timeout
    while time.time() < end:
        lines = log_lines(log)
        if len(lines) >= n:
            return lines
        time.sleep(0.02)
    return log_lines(log)


def vt100_function_keys(probe, tmp, failures):
    log = os.path.join(tmp, "vt100.log")
    pane = Pane("%s %s" % (probe, log), tmp, "vt100", term="vt100")
    try:
        if wait_lines(log, 1)[:1] != ["ready"]:
            failures.append("probe did not start under TERM=vt100")
            return
        for count, (seq, code) in enumerate(VT100_KEYS, start=2):
            pane.tmux("send-keys", "-l", seq)
            got = wait_lines(log, count)[count - 1:count]
            if got != [str(code)]:
                failures.append("vt100 %r gave %s, expected %d" % (seq[1:], got, code))
                return
        pane.tmux("send-keys", "-l", "~")
        wait_lines(log, len(VT100_KEYS) + 2)
    finally:
        pane.close()


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        return 77
    probe = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "keys.log")
        pane = Pane("%s %s" % (probe, log), tmp, "probe", term=None)
        try:
            if wait_lines(log, 1)[:1] != ["ready"]:
                print("probe did not start")
                return 1
            screen = pane.screen()
            for text in ["äöüß ÄÖÜ", "╔═", "═╗", "┌─", "─┘", "║", "│", "↑↓←→"]:
                if text not in screen:
                    failures.append("pane lacks %r" % text)
            grid = colours(pane.screen(escapes=True).splitlines())
            for i, colors in enumerate(COLOURS):
                got = grid[6 + i][4]
                if got != sgr(colors):
                    failures.append("colour %s shows as %s" % (colors, got))
            count = 1
            sends = [(k, [c], False) for k, c in KEYS] + [(t, c, True) for t, c in TEXT]
            for keys, codes, literal in sends:
                pane.tmux("send-keys", *(["-l"] if literal else []), keys)
                count += len(codes)
                got = wait_lines(log, count)[count - len(codes):count]
                if got != [str(c) for c in codes]:
                    failures.append("%s gave %s, expected %s" % (keys, got, codes))
                    count = len(log_lines(log))
            pane.tmux("resize-window", "-x", "60", "-y", "20")
            time.sleep(0.3)
            if "Terminal zu klein" not in pane.screen():
                failures.append("no message on a small terminal")
            pane.tmux("resize-window", "-x", "80", "-y", "25")
            time.sleep(0.3)
            if "Umlaute: äöüß ÄÖÜ" not in pane.screen():
                failures.append("screen not redrawn after the resize")
            pane.tmux("send-keys", "-l", "~")
            wait_lines(log, count + 1)
        finally:
            pane.close()
        vt100_function_keys(probe, tmp, failures)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
