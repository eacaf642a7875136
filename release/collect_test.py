#!/usr/bin/env python3
"""Tests the release's CMS task archive: gathered from the built packages (PACKAGES_DIR, the
first argument), its files carry SOURCE_DATE_EPOCH when it is set, else the last commit's time,
and the same stamp gives the same bytes.

Usage: collect_test.py PACKAGES_DIR
"""

import os
import pathlib
import subprocess
import sys
import tarfile
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
PACKAGES = None


def gather(out, epoch):
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    subprocess.run([sys.executable, str(HERE / "collect.py"), "--out", str(out), "--pieces",
                    "packages", "--programs", "", "--packages-dir", str(PACKAGES)],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    return out / "bankclearing-cms.tar.gz"


def stamps(archive):
    with tarfile.open(archive) as tar:
        return {member.mtime for member in tar.getmembers()}


class CmsArchiveTimes(unittest.TestCase):
    def test_source_date_epoch(self):
        with tempfile.TemporaryDirectory() as folder:
            first = gather(pathlib.Path(folder) / "a", 1700000000)
            second = gather(pathlib.Path(folder) / "b", 1700000000)
            self.assertEqual(stamps(first), {1700000000})
            self.assertEqual(first.read_bytes(), second.read_bytes())

    def test_last_commit_time(self):
        try:
            commit = subprocess.run(["git", "-C", str(HERE), "log", "-1", "--format=%ct"],
                                    capture_output=True, text=True)
        except OSError:
            self.skipTest("no git")
        if commit.returncode != 0:
            self.skipTest("not a git checkout")
        with tempfile.TemporaryDirectory() as folder:
            archive = gather(pathlib.Path(folder), None)
            self.assertEqual(stamps(archive), {int(commit.stdout)})


if __name__ == "__main__":
    PACKAGES = pathlib.Path(sys.argv.pop(1))
    unittest.main()
