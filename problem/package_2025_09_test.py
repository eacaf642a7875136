#!/usr/bin/env python3
"""Tests of the 2025-09 package's assembly on small legacy packages: what it cannot place is an
error, never a file silently dropped or carried over. The built package itself is checked by
check_packages.py (tree-2025-09)."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import package_2025_09  # noqa: E402

LEGACY = {
    "problem.yaml": "name: x\n",
    ".timelimit": "1.0\n",
    "problem_statement/problem.en.tex": "\\problemname{x}\n",
    "data/sample/1.in": "1\n0 0 0\n",
    "data/sample/1.ans": "0\n",
    "input_validators/validate.cc": "int main() {}\n",
    "output_validators/judge/judge.cc": "int main() {}\n",
    "submissions/accepted/solve.cc": "int main() {}\n",
}


def build(files, visualizer=None):
    """Builds the 2025-09 package from a legacy package of the given files, and the visualizer's
    source text if one is given; returns its files."""
    with tempfile.TemporaryDirectory() as folder:
        legacy, newer = os.path.join(folder, "legacy"), os.path.join(folder, "newer")
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(legacy, name)), exist_ok=True)
            with open(os.path.join(legacy, name), "w", encoding="utf-8") as out:
                out.write(text)
        sources = []
        if visualizer is not None:
            sources.append(os.path.join(folder, "view.cc"))
            with open(sources[0], "w", encoding="utf-8") as out:
                out.write(visualizer)
        package_2025_09.build_package(legacy, newer, "2.5", sources)
        return sorted(os.path.relpath(os.path.join(d, f), newer)
                      for d, _, names in os.walk(newer) for f in names)


class Assembly(unittest.TestCase):
    def test_every_legacy_file_has_its_place(self):
        self.assertEqual(build(LEGACY), [
            "data/sample/1.ans", "data/sample/1.in", "input_validators/validate.cc",
            "output_validator/judge.cc", "problem.yaml", "statement/problem.en.tex",
            "submissions/accepted/solve.cc"])

    def test_the_visualizer_has_a_folder_of_its_own(self):
        files = build(LEGACY, visualizer="int main() {}\n")
        self.assertIn("output_visualizer/view.cc", files)
        self.assertEqual(len(files), len(build(LEGACY)) + 1)

    def test_what_has_no_place_fails(self):
        cases = [
            # added to the legacy package        why it has no place
            ("domjudge-problem.ini",             "a file the assembly does not know"),
            ("attachments/tool.py",              "a folder the assembly does not place"),
            ("output_validators/other/other.cc", "the version takes one output validator"),
        ]
        for name, why in cases:
            with self.assertRaises(SystemExit, msg=why):
                build(dict(LEGACY, **{name: "x\n"}))

if __name__ == "__main__":
    unittest.main()
