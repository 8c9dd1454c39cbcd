#!/usr/bin/env python3
# tools/dump-svg: the cells' colours and characters, the cursor, and the
# messages for malformed dumps (file and line, status 1) and usage (2).
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "dump-svg")


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class DumpSvg(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def dump(self, text):
        path = os.path.join(self.dir.name, "screen.dump")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_cells_runs_and_cursor(self):
        out = run(self.dump("╔A☺ \n1F1F7007\ncursor 0 2\n"))
        self.assertEqual(out.returncode, 0, out.stderr)
        svg = out.stdout
        self.assertIn('width="36" height="18"', svg)
        # One rectangle per run of a background, one text per foreground.
        self.assertIn('<rect x="0" y="0" width="18" height="18" fill="#0000aa"/>', svg)
        self.assertIn('<rect x="18" y="0" width="9" height="18" fill="#aaaaaa"/>', svg)
        self.assertIn('<text x="0 9" y="13" fill="#ffffff">╔A</text>', svg)
        self.assertIn('<text x="18" y="13" fill="#000000">☺</text>', svg)
        # The cursor underlines its cell in the cell's text colour.
        self.assertIn('<rect x="18" y="15" width="9" height="2" fill="#000000"/>', svg)

    def test_text_is_escaped(self):
        out = run(self.dump("<&\n0707\n"))
        self.assertIn(">&lt;&amp;</text>", out.stdout)

    def test_malformed_dumps(self):
        cases = [
            ("ab\n1F\n", "screen.dump:2: 2 cells need 4 hex digits, found 2"),
            ("ab\n1FZZ\n", "screen.dump:2: attributes are hex digits"),
            ("ab\n", "screen.dump:1: a dump holds pairs of lines"),
            ("a\n07\ncursor x 1\n", "screen.dump:3: expected \"cursor ROW COL\""),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                out = run(self.dump(text))
                self.assertEqual(out.returncode, 1)
                self.assertTrue(out.stderr.startswith("dump-svg: "), out.stderr)
                self.assertIn(message, out.stderr)

    def test_usage(self):
        self.assertEqual(run().returncode, 2)
        self.assertEqual(run("--help").returncode, 0)
        self.assertEqual(run(os.path.join(self.dir.name, "none")).returncode, 1)


if __name__ == "__main__":
    unittest.main()
