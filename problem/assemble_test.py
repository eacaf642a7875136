#!/usr/bin/env python3
"""Tests of the assembly's own rules: the statement's forms from its one source, and the points
of CMS's scored tests."""

import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assemble  # noqa: E402


def form_of(source, form):
    """statement_form on the given source text instead of the statement's."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "problem.en.tex"), "w", encoding="utf-8") as out:
            out.write(source)
        with mock.patch.object(assemble, "STATEMENT", folder):
            return assemble.statement_form(form)


class StatementForms(unittest.TestCase):
    def test_each_form_keeps_its_own_lines_only(self):
        source = ("% a comment\nboth\n%<*stdio>\nstreams\n%</stdio>\n"
                  "%<*cms>\nfiles\n%</cms>\nend\n")
        #       form     text
        cases = [("stdio", "both\nstreams\nend\n"),
                 ("cms", "both\nfiles\nend\n")]
        for form, text in cases:
            self.assertEqual(form_of(source, form), text, form)

    def test_guards_out_of_place_fail(self):
        # An unclosed, unopened, nested or unknown guard would put one judge's words into the
        # other judge's statement, or drop them.
        for source in ["%<*cms>\nfiles\n",
                       "files\n%</cms>\n",
                       "%<*cms>\n%<*stdio>\n%</stdio>\n%</cms>\n",
                       "%<*cms>\n%</stdio>\n",
                       "%<*dmoj>\n%</dmoj>\n"]:
            with self.assertRaises(SystemExit, msg=source):
                form_of(source, "cms")

    def test_the_statement_has_both_forms(self):
        streams, files = assemble.statement_form("stdio"), assemble.statement_form("cms")
        self.assertIn("standard input", streams)
        self.assertNotIn("bank.inp", streams)
        self.assertNotIn("\\timelimit", streams)
        for text in ("bank.inp", "bank.out", "\\timelimit", "\\memorylimit", "\\pointsplit"):
            self.assertIn(text, files)
        self.assertNotIn("from standard input", files)


class Points(unittest.TestCase):
    def test_whole_points_adding_up_to_the_total(self):
        for count in range(1, 101):
            points = assemble.points_per_test(count)
            self.assertEqual((len(points), sum(points)), (count, assemble.TOTAL_POINTS), count)
            self.assertLessEqual(max(points) - min(points), 1, count)
            self.assertEqual(points, sorted(points, reverse=True), count)

    def test_the_split_in_words(self):
        #        points                       words
        cases = [([5] * 16 + [4] * 5,
                  "5 points in subtasks 1 to~16 and 4 points in subtasks 17 to~21"),
                 ([50, 50], "50 points in subtasks 1 to~2"),
                 ([100], "100 points in subtask~1"),
                 ([2, 1, 1], "2 points in subtask~1 and 1 point in subtasks 2 to~3")]
        for points, words in cases:
            self.assertEqual(assemble.point_split(points), words)


if __name__ == "__main__":
    unittest.main()
