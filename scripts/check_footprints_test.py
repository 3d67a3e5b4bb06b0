#!/usr/bin/env python3
"""Tests of check_footprints on small trees: a true footprint passes; a missing unit, a unit
named but not included, an unknown unit, a group without its layer, a footprint repeated in
a .cpp and a unit without one are each reported with the file and the unit."""
import os
import tempfile
import unittest

import check_footprints as cf


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
    return root


BASE = {
    "platform/dbf.h": "// dbf — tables.\n// Calls below: nothing.\n#pragma once\n",
    "platform/files.h": "// files — files.\n// Calls below: nothing.\n#pragma once\n",
}


def faults(header_calls, cpp_text='#include "frame/keys.h"\n#include "platform/dbf.h"\n',
           extra=None):
    files = dict(BASE)
    files["frame/keys.h"] = "// keys — keys.\n// %s\n#pragma once\n" % header_calls
    files["frame/keys.cpp"] = cpp_text
    files.update(extra or {})
    return cf.check(tree(files))


class CheckFootprints(unittest.TestCase):
    def test_true_footprint_passes(self):
        self.assertEqual(faults("Calls below: platform dbf (open, close)."), [])

    def test_parts_of_a_unit_count(self):
        extra = {"frame/keys_more.cpp": '#include "frame/keys.h"\n#include "platform/files.h"\n'}
        self.assertEqual(faults("Calls below: platform dbf, files.", extra=extra), [])
        self.assertEqual(faults("Calls below: platform dbf.", extra=extra),
                         ["frame/keys.h: missing platform files, which frame/keys_more.cpp includes"])

    def test_missing_unit(self):
        self.assertEqual(faults("Calls below: nothing."),
                         ["frame/keys.h: missing platform dbf, which frame/keys.cpp includes"])

    def test_named_but_not_included(self):
        self.assertEqual(faults("Calls below: platform dbf, files."),
                         ["frame/keys.h: names platform files (included by none of its files)"])

    def test_unknown_unit(self):
        self.assertEqual(faults("Calls below: platform dbf, setting 24."),
                         ['frame/keys.h: "setting 24" in group platform is not one unit name '
                          "(with its functions in brackets)"])
        self.assertEqual(faults("Calls below: platform dbf, screen."),
                         ["frame/keys.h: names platform screen (no such unit)"])

    def test_group_without_layer(self):
        self.assertIn('frame/keys.h: group "dbf" does not open with a layer',
                      faults("Calls below: dbf.")[0])

    def test_footprint_repeated_in_the_cpp(self):
        self.assertEqual(
            faults("Calls below: platform dbf.",
                   '// keys.\n// Calls below: platform dbf.\n#include "platform/dbf.h"\n'),
            ["frame/keys.cpp: repeats the footprint that belongs in frame/keys.h only"])

    def test_no_footprint(self):
        self.assertEqual(faults("Calls: platform dbf."),
                         ['frame/keys.h: no footprint ("Calls below: ...") in its opening comment'])


if __name__ == "__main__":
    unittest.main()
