#!/usr/bin/env python3
"""Tests of tools/check-layers: small planted trees with their own floors
file, and the real tree with one upward include planted into a copy."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "check-layers")

PUBLIC_HEADER = """\
#ifndef TAVIX_H
#define TAVIX_H
int LowCall(int x);
int HighCall(void);
typedef int (*HighHook)(void);
#endif
"""

FLOORS = """\
# lowest first
floor low: low/
floor high: high/ low/raised.cpp
"""

# The tree every case starts from: passes the check.
BASE = {
    "include/tavix.h": PUBLIC_HEADER,
    "low/low.h": "#pragma once\n",
    "low/low.cpp": '#include "low/low.h"\n#include "tavix.h"\nint LowCall(int x) {\n    return x;\n}\n',
    "high/high.h": "#pragma once\n",
    "high/high.cpp": ('#include "high/high.h"\n#include "low/low.h"\n'
                      "int HighCall(void) {\n    return LowCall(1);\n}\n"),
}


def run(files, floors=FLOORS):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        floors_path = os.path.join(root, "floors")
        with open(floors_path, "w") as f:
            f.write(floors)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root, "--floors", floors_path],
                              capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr.replace(root + "/", "")


class PlantedTrees(unittest.TestCase):
    # (case, files changed from BASE, exit status, lines expected on stdout)
    CASES = [
        ("base tree", {}, 0, []),
        ("upward include", {"low/low.cpp": '#include "tavix.h"\n#include "high/high.h"\n'}, 1,
         ['low/low.cpp:2: floor low includes "high/high.h" of floor high']),
        ("upward call", {"low/use.cpp": "int f() {\n    return HighCall();\n}\n"}, 1,
         ["low/use.cpp:2: floor low uses HighCall of high/high.cpp, floor high"]),
        ("upward address taken", {"low/use.cpp": "int (*p)(void) = HighCall;\n"}, 1,
         ["low/use.cpp:1: floor low uses HighCall of high/high.cpp, floor high"]),
        ("global qualifier", {"low/use.cpp": "int f() {\n    return ::HighCall();\n}\n"}, 1,
         ["low/use.cpp:2: floor low uses HighCall of high/high.cpp, floor high"]),
        ("file pattern beats folder",
         {"low/raised.cpp": '#include "high/high.h"\nint g() {\n    return HighCall();\n}\n'}, 0,
         []),
        ("a low file included from a raised one stays low",
         {"low/raised.h": "#pragma once\n", "low/low.cpp": '#include "low/raised.h"\n'}, 0, []),
        ("comments and strings say nothing",
         {"low/use.cpp": ('// HighCall() and "high/high.h" in a comment\n'
                          'const char* s = "HighCall()";\n/* HighCall(); */\n')}, 0, []),
        ("a member, a qualified name or a type of the same name",
         {"low/use.cpp": ("struct S;\nint f(S* s, S& r) {\n"
                          "    return s->HighCall() + r.HighCall() + other::HighCall();\n}\n"
                          "using HighCall = int;\nHighCall value;\n")}, 0, []),
        ("downward and sideways", {"high/more.cpp": '#include "high/high.h"\n#include "low/low.h"\n'
                                                    "int h() {\n    return HighCall() + LowCall(2);\n}\n"},
         0, []),
    ]

    def test_cases(self):
        for name, changes, status, lines in self.CASES:
            with self.subTest(name):
                code, out, err = run({**BASE, **changes})
                self.assertEqual(code, status, out + err)
                self.assertEqual(out.splitlines(), lines)

    def test_an_exception_lets_reaches_to_its_files_through(self):
        files = {**BASE, "low/low.cpp": '#include "high/high.h"\n'}
        code, out, _ = run(files, FLOORS + "except high/high.h\n")
        self.assertEqual((code, out), (0, ""))

    def test_an_exception_that_names_no_file_fails(self):
        code, out, _ = run(BASE, FLOORS + "except high/gone.h\n")
        self.assertEqual(code, 1)
        self.assertIn(":4: exception high/gone.h names no file; remove it", out)

    def test_a_file_on_no_floor_fails(self):
        code, out, _ = run(BASE, "floor low: low/\nfloor high: high/high.cpp\n")
        self.assertEqual(code, 1)
        self.assertTrue(out.startswith("high/high.h:1: on no floor; name it in "), out)

    def test_a_broken_floors_file_is_reported_with_its_line(self):
        for floors, where in [("floor low low/\n", ":1: expected 'floor NAME: PATTERN...'"),
                              (FLOORS + "ceiling x: y/\n", ":4: unknown line 'ceiling x: y/'"),
                              ("# nothing\n", "no floors"),
                              ("floor a: low/*.cpp\nfloor b: low/low.cpp\n", "low/low.cpp is on two floors")]:
            with self.subTest(floors):
                code, _, err = run(BASE, floors)
                self.assertEqual(code, 2, err)
                if where:
                    self.assertIn(where, err)


class RealTree(unittest.TestCase):
    """The repository's own floors: the library as it stands passes, and one
    include of a higher floor planted in the allocator fails, naming it."""

    def copy_of_library(self, root):
        for entry in os.listdir(ROOT):
            if entry in ("build", ".git") or not os.path.isdir(os.path.join(ROOT, entry)):
                continue
            shutil.copytree(os.path.join(ROOT, entry), os.path.join(root, entry),
                            ignore=shutil.ignore_patterns("build", "golden", "corpus"))

    def check(self, root):
        return subprocess.run([sys.executable, SCRIPT, "--root", root],
                              capture_output=True, text=True)

    def test_the_library_passes_and_a_planted_upward_include_fails(self):
        with tempfile.TemporaryDirectory() as root:
            self.copy_of_library(root)
            done = self.check(root)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            allocator = os.path.join(root, "rt", "allocation.cpp")
            with open(allocator) as f:
                lines = f.read().splitlines(keepends=True)
            at = next(i for i, line in enumerate(lines) if line.startswith("#include")) + 1
            lines.insert(at - 1, '#include "wm/wm_internal.h"\n')
            with open(allocator, "w") as f:
                f.writelines(lines)
            done = self.check(root)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stdout.splitlines(),
                             [f'rt/allocation.cpp:{at}: floor rt includes "wm/wm_internal.h" '
                              "of floor wm"])


if __name__ == "__main__":
    unittest.main()
