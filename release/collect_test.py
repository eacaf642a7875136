#!/usr/bin/env python3
"""Tests the release's packages as collect.py gathers them, from a small stand-in for the built
packages. The CMS task archive: its files carry SOURCE_DATE_EPOCH when it is set, else the last
commit's time; the same stamp gives the same bytes; and what CMS's loader leaves in an imported
folder is left out. The DMOJ problem folder's archive is written alike. The problem package's
zips: both versions, each under its own name, in SHA256SUMS."""

import hashlib
import os
import pathlib
import subprocess
import sys
import tarfile
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent


def make_packages(folder):
    """A packages folder as the build writes it, in little: the zips of both versions of the
    problem package, a CMS task folder that has been imported from (its .itime and .import_error
    beside the task's files) and a DMOJ problem folder."""
    dmoj = folder / "dmoj" / "bankclearing"
    dmoj.mkdir(parents=True)
    (dmoj / "init.yml").write_text("test_cases: []\n")
    task = folder / "cms" / "bankclearing"
    (task / "input").mkdir(parents=True)
    (folder / "bankclearing.zip").write_bytes(b"PK\x05\x06" + bytes(18))
    (folder / "2025-09").mkdir()
    (folder / "2025-09" / "bankclearing.zip").write_bytes(b"PK\x05\x06" + bytes(17) + b"\x01")
    (task / "task.yaml").write_text("name: bankclearing\n")
    (task / "input" / "input0.txt").write_text("1\n0 0 0\n")
    (task / ".itime").write_text("")
    (task / ".import_error").write_text("")
    return folder


def gather(packages, out, epoch, archive="bankclearing-cms.tar.gz"):
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    subprocess.run([sys.executable, str(HERE / "collect.py"), "--out", str(out), "--pieces",
                    "packages", "--programs", "", "--packages-dir", str(packages)],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    with tarfile.open(out / archive) as tar:
        members = {member.name: member.mtime for member in tar.getmembers()}
    return members, (out / archive).read_bytes()


class CmsArchive(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.scratch.name)
        self.packages = make_packages(self.folder / "packages")

    def tearDown(self):
        self.scratch.cleanup()

    def test_the_task_without_the_loaders_files(self):
        members, _ = gather(self.packages, self.folder / "out", 1700000000)
        self.assertEqual(sorted(members), ["bankclearing", "bankclearing/input",
                                           "bankclearing/input/input0.txt",
                                           "bankclearing/task.yaml"])

    def test_source_date_epoch_on_every_file(self):
        for archive in ("bankclearing-cms.tar.gz", "bankclearing-dmoj.tar.gz"):
            first, first_bytes = gather(self.packages, self.folder / "a", 1700000000, archive)
            _, second_bytes = gather(self.packages, self.folder / "b", 1700000000, archive)
            self.assertEqual(set(first.values()), {1700000000}, archive)
            self.assertEqual(first_bytes, second_bytes, archive)

    def test_else_the_last_commit_time(self):
        try:
            commit = subprocess.run(["git", "-C", str(HERE), "log", "-1", "--format=%ct"],
                                    capture_output=True, text=True)
        except OSError:
            self.skipTest("no git")
        if commit.returncode != 0:
            self.skipTest("not a git checkout")
        members, _ = gather(self.packages, self.folder / "out", None)
        self.assertEqual(set(members.values()), {int(commit.stdout)})


class ProblemPackageZips(unittest.TestCase):
    def test_both_versions_beside_each_other_in_the_sums(self):
        # Both zips are bankclearing.zip in the build tree; the release is flat, so the 2025-09
        # one carries its version in its name.
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch)
            packages, out = make_packages(folder / "packages"), folder / "out"
            gather(packages, out, 1700000000)
            for name, source in (("bankclearing.zip", packages / "bankclearing.zip"),
                                 ("bankclearing-2025-09.zip",
                                  packages / "2025-09" / "bankclearing.zip")):
                self.assertEqual((out / name).read_bytes(), source.read_bytes(), name)
            sums = dict(reversed(line.split("  ", 1))
                        for line in (out / "SHA256SUMS").read_text().splitlines())
            self.assertEqual(sorted(sums), ["bankclearing-2025-09.zip", "bankclearing-cms.tar.gz",
                                            "bankclearing-dmoj.tar.gz", "bankclearing.zip"])
            for name, digest in sums.items():
                self.assertEqual(hashlib.sha256((out / name).read_bytes()).hexdigest(), digest)


if __name__ == "__main__":
    unittest.main()
