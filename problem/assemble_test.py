#!/usr/bin/env python3
"""Tests of the assembly's own rules: the statement's forms from its one source, and the
subtasks: their file, their words and CMS's groups."""

import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assemble  # noqa: E402
import check_packages  # noqa: E402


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
        for text in ("bank.inp", "bank.out", "\\timelimit", "\\memorylimit",
                     "\\subtaskconstraints", "\\subtaskrows"):
            self.assertIn(text, files)
        self.assertNotIn("from standard input", files)


def subtasks_of(text):
    """read_subtasks on the given file text instead of subtasks.txt."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "subtasks.txt")
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return assemble.read_subtasks(path)


class Subtasks(unittest.TestCase):
    def test_the_file_and_its_words(self):
        subtasks = subtasks_of("# points banks debts one-way\n10 10 30 -\n20 - - one-way\n"
                               "30 20000 - -\n40 - - -\n")
        #        constraint in the statement's words
        words = ["$N \\le 10$ and at most $30$ debts",
                 "no bank is the payer of one debt and the payee of another",
                 "$N \\le 20\\,000$",
                 "the full limits"]
        self.assertEqual([t.constraint() for t in subtasks], words)
        self.assertEqual([(t.number, t.points) for t in subtasks],
                         [(1, 10), (2, 20), (3, 30), (4, 40)])
        self.assertEqual(assemble.subtask_comment(subtasks[0]),
                         "subtask 1: N <= 10 and at most 30 debts")

    def test_a_file_out_of_its_form_fails(self):
        # Points that do not add up would make the task worth other than 100; a last subtask
        # with a constraint would leave some tests out of every group.
        for text in ["10 10 30\n90 - - -\n",
                     "10 ten 30 -\n90 - - -\n",
                     "10 10 30 two-way\n90 - - -\n",
                     "10 10 30 -\n80 - - -\n",
                     "10 - - -\n90 1000 - -\n",
                     ""]:
            with self.assertRaises(SystemExit, msg=text):
                subtasks_of(text)

    def test_the_kits_subtasks(self):
        subtasks = assemble.read_subtasks()
        self.assertGreaterEqual(len(subtasks), 3)
        self.assertLessEqual(len(subtasks), 6)


class CmsGroups(unittest.TestCase):
    def test_every_group_a_list_of_cms_names_in_folder_order(self):
        tests = {"sample": [("1-a", "", ""), ("2-b", "", "")],
                 "secret": [("01-x", "", ""), ("02-y", "", ""), ("03-z", "", "")]}
        subtasks = subtasks_of("30 3 - -\n70 - - -\n")
        groups = assemble.cms_score_groups(tests, subtasks, [["02-y"], ["01-x", "02-y", "03-z"]])
        self.assertEqual([(points, names) for points, names, _ in groups],
                         [(0, ["000", "001"]), (30, ["003"]), (70, ["002", "003", "004"])])

    def test_long_groups_wrap_and_read_back(self):
        names = ["%03d" % number for number in range(40)]
        text = assemble.yaml_groups([(0, names[:2], "the samples"), (100, names, "all")])
        self.assertTrue(all(len(line) <= 100 for line in text.splitlines()), text)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "task.yaml")
            with open(path, "w", encoding="utf-8") as out:
                out.write("score_type: GroupMin\nscore_type_parameters:\n" + text)
            self.assertEqual(check_packages.score_groups(path), [(0, names[:2]), (100, names)])


if __name__ == "__main__":
    unittest.main()
