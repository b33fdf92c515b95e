#!/usr/bin/env python3
"""README.TXT as the DOS package holds it, read on an 80-column screen of
25 lines: CR LF line ends, no line that the screen would wrap (its 80th
character moves the cursor on by itself, so the CR LF after it leaves an
empty line), plain ASCII, every rule as long as the heading above it, no
figure markers left, and its last part, what a user meets at the DOS
prompt, on one screen after TYPE README.TXT with the prompt below it.
That its figures are the build's is scripts/figures' check.

    readme_test.py BUILT_README.TXT
"""
from __future__ import annotations

import sys
import unittest
from pathlib import Path

README = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/dos/packaging/dos/README.TXT")
COLUMNS = 80
SCREEN_LINES = 25
LAST_PART = "What to expect at the DOS prompt"


def lines() -> list[str]:
    return README.read_bytes().decode("ascii").split("\r\n")


class Readme(unittest.TestCase):
    def test_every_line_ends_in_cr_lf(self):
        text = README.read_bytes()
        self.assertTrue(text.endswith(b"\r\n"))
        self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
        self.assertEqual(text.count(b"\r"), text.count(b"\r\n"))

    def test_no_line_wraps_on_the_screen(self):
        for n, line in enumerate(lines(), 1):
            with self.subTest(line=n):
                self.assertLess(len(line), COLUMNS, line)
                self.assertTrue(all(" " <= c <= "~" for c in line), line)

    def test_each_rule_is_as_long_as_its_heading(self):
        text = lines()
        for n, line in enumerate(text[1:], 1):
            if line and set(line) <= {"=", "-"}:
                with self.subTest(heading=text[n - 1]):
                    self.assertEqual(len(line), len(text[n - 1]))
        self.assertEqual(set(text[1]), {"="})

    def test_no_figure_marker_is_left(self):
        self.assertNotIn("<!--", README.read_text(encoding="ascii"))

    def test_the_last_part_fits_one_screen_above_the_prompt(self):
        text = lines()[:-1]
        last = text[text.index(LAST_PART):]
        self.assertLessEqual(len(last), SCREEN_LINES - 1, "\n".join(last))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
