#!/usr/bin/env python3
"""Drives the terminal probe in tmux at 80 x 25: sends every function, Alt and Ctrl key the
program uses and checks the key codes the probe reports, checks that the pane shows the
umlauts, the box lines and the colours of the colour table, and that a terminal made too
small shows a message and is redrawn when it is large enough again.
Exits 77 (skipped) only when tmux is not installed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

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

# Colour-table rows of the probe: row, standard colour as (SGR foreground, SGR background).
SGR_FG = {"N": 30, "B": 34, "G": 32, "BG": 36, "R": 31, "RB": 35, "GR": 33, "W": 37}
COLOURS = ["W+/B,N/W,B", "N/W", "G+/B,N/W,B", "W+/B,,,,W+/B", "N/G,W+/R,,,B+/G", "W+/B, B/B, X",
           "N/N", "W+/N", "N/BG,BG/N,,,N/BG", "GR+/RB,RB/GR+,,,GR+/RB", "N/RB,RB/N,,,N/RB"]


def expected_sgr(colors):
    fg, bg = colors.split(",")[0].strip().split("/")
    f = SGR_FG[fg.rstrip("+")] + (60 if fg.endswith("+") else 0)
    b = SGR_FG[bg.rstrip("+")] + 10 + (60 if bg.endswith("+") else 0)
    return f, b


class Pane:
    def __init__(self, probe, log):
        self.sock = "tervan-probe-%d" % os.getpid()
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 %s %s" % (probe, log))
        self.tmux("set", "-g", "window-size", "manual")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.sock] + list(args), env=self.env,
                              capture_output=True, text=True, check=False).stdout

    def capture(self, escapes=False):
        return self.tmux("capture-pane", "-p", *(["-e"] if escapes else [])).splitlines()

    def close(self):
        self.tmux("kill-server")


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


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        return 77
    probe = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "keys.log")
        pane = Pane(probe, log)
        try:
            if wait_lines(log, 1)[:1] != ["ready"]:
                print("probe did not start")
                return 1
            screen = "\n".join(pane.capture())
            for text in ["äöüß ÄÖÜ", "╔═", "═╗", "┌─", "─┘", "║", "│", "↑↓←→"]:
                if text not in screen:
                    failures.append("pane lacks %r" % text)
            grid = colours(pane.capture(escapes=True))
            for i, colors in enumerate(COLOURS):
                got = grid[6 + i][4]
                if got != expected_sgr(colors):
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
            if "Terminal zu klein" not in "\n".join(pane.capture()):
                failures.append("no message on a small terminal")
            pane.tmux("resize-window", "-x", "80", "-y", "25")
            time.sleep(0.3)
            if "Umlaute: äöüß ÄÖÜ" not in "\n".join(pane.capture()):
                failures.append("screen not redrawn after the resize")
            pane.tmux("send-keys", "-l", "~")
            wait_lines(log, count + 1)
        finally:
            pane.close()
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
