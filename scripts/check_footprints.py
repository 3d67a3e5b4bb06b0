#!/usr/bin/env python3
"""Checks that every unit's footprint ("Calls below:" in its header comment) names exactly the
project units its code includes.

A unit is a header (frame/keys.h is the unit "frame keys") with the .cpp files that implement
it: keys.cpp, and any keys_<part>.cpp without a header of its own. A .cpp with no header at
all (app/main.cpp) is a unit by itself and keeps its footprint in its own opening comment.

The footprint is the sentence that begins "Calls below:" in the unit's opening comment and
ends at the first full stop outside brackets. It lists groups separated by ";", each opening
with the layer its units live in:

    // Calls below: frame messages (meldung), state (syscolor); platform workarea (fieldget,
    // fieldput), get.

Functions in brackets are for the reader and are not checked. "Calls below: nothing." says
that the unit includes no other project unit. Libraries outside the project (POSIX, libcrypt)
are named in a sentence of their own ("Also calls: ...") and are not checked.

Rules checked:
  - every unit has a footprint, in its header only (a .cpp with a header repeats none);
  - every project unit that the unit's .cpp files include (the header's own includes count
    too for a unit without a .cpp) is named;
  - every named unit exists and is included by the header or one of its .cpp files.

Usage: check_footprints.py [SOURCE_DIR]   (default: the directory above this script)
Prints one line per fault, "file: fault", and exits 1 when there is any.
"""
import os
import re
import sys

LAYERS = ("platform", "frame", "knowledge", "printing", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:%s)/[A-Za-z0-9_]+)\.h"' % "|".join(LAYERS), re.M)
NAME = re.compile(r"^[A-Za-z0-9_]+$")


def opening_comment(text):
    """The text of the comment lines the file starts with, joined by blanks."""
    lines = []
    for line in text.splitlines():
        if not line.startswith("//"):
            break
        lines.append(line[2:].strip())
    return " ".join(lines)


def footprint(comment):
    """The text after "Calls below:" up to its full stop outside brackets; None without one."""
    start = comment.find("Calls below:")
    if start < 0:
        return None
    depth = 0
    text = comment[start + len("Calls below:"):]
    for i, c in enumerate(text):
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif c == "." and depth == 0:
            return text[:i]
    return text


def split_top(text, sep):
    """`text` split at `sep` where it stands outside brackets."""
    parts, depth, cur = [], 0, ""
    for c in text:
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        if c == sep and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += c
    parts.append(cur)
    return parts


def named_units(text):
    """The units a footprint names ("frame/keys"), and its faults."""
    units, faults = set(), []
    if text.strip() == "nothing":
        return units, faults
    for group in split_top(text, ";"):
        group = group.strip()
        layer, _, rest = group.partition(" ")
        if layer not in LAYERS:
            faults.append('group "%s" does not open with a layer (%s)' % (group, ", ".join(LAYERS)))
            continue
        for item in split_top(rest, ","):
            name = re.sub(r"\([^()]*(?:\([^()]*\)[^()]*)*\)", "", item).strip()
            if not NAME.match(name):
                faults.append('"%s" in group %s is not one unit name (with its functions in '
                              "brackets)" % (item.strip(), layer))
                continue
            units.add(layer + "/" + name)
    return units, faults


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def units_of(root):
    """{unit: (header or None, [cpp files])} over the layers' directories."""
    headers, cpps = set(), []
    for layer in LAYERS:
        d = os.path.join(root, layer)
        if not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if f.endswith(".h"):
                headers.add(layer + "/" + f[:-2])
            elif f.endswith(".cpp"):
                cpps.append(layer + "/" + f[:-4])
    units = {h: (h + ".h", []) for h in headers}
    for c in cpps:
        owner = c if c in headers else None
        if owner is None:
            # keys_part.cpp belongs to keys.h; the longest header stem wins.
            stems = [h for h in headers if c.startswith(h + "_")]
            owner = max(stems, key=len) if stems else None
        if owner is None:
            units[c] = (None, [c + ".cpp"])
        else:
            units[owner][1].append(c + ".cpp")
    return units


def check(root):
    faults = []
    units = units_of(root)
    known = set(u for u, (h, _) in units.items() if h)
    for unit, (header, cpps) in sorted(units.items()):
        home = header or cpps[0]
        comment = opening_comment(read(os.path.join(root, home)))
        text = footprint(comment)
        if text is None:
            faults.append('%s: no footprint ("Calls below: ...") in its opening comment' % home)
            continue
        for cpp in cpps:
            opening = opening_comment(read(os.path.join(root, cpp)))
            if header and ("Calls below:" in opening or "Calls:" in opening):
                faults.append("%s: repeats the footprint that belongs in %s only" % (cpp, header))
        named, parse_faults = named_units(text)
        faults += ["%s: %s" % (home, f) for f in parse_faults]
        included_by = {}
        for f in ([header] if header else []) + cpps:
            for inc in INCLUDE.findall(read(os.path.join(root, f))):
                if inc != unit:
                    included_by.setdefault(inc, []).append(f)
        required = {u for u, fs in included_by.items() if any(f.endswith(".cpp") for f in fs)}
        if not cpps:
            required = set(included_by)
        for u in sorted(required - named):
            who = ", ".join(f for f in included_by[u] if cpps == [] or f.endswith(".cpp"))
            faults.append("%s: missing %s, which %s includes" % (home, u.replace("/", " "), who))
        for u in sorted(named - set(included_by)):
            why = "no such unit" if u not in known else "included by none of its files"
            faults.append("%s: names %s (%s)" % (home, u.replace("/", " "), why))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print("%d fault(s) in the footprints" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
