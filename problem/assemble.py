#!/usr/bin/env python3
"""Builds the task's packages for contest judges from the kit's programs and sources.

Usage: assemble.py --out DIR --testmaker PROGRAM --testvalidate PROGRAM --input-validator SOURCE
                   --output-validator SOURCE... --accepted SOURCE [--also-accepted SOURCE...]
                   --wrong-answer SOURCE... --cms-checker PROGRAM --cms-solution SOURCE
                   [--pdflatex PROGRAM] --dmoj-checker SOURCE --dmoj-checker-program PROGRAM
                   --program NAME=PROGRAM... --suite-out DIR

--accepted is the reference solution; --also-accepted are the problem package's other accepted
submissions. --testvalidate is the built input validator, which decides the tests of each
subtask (problem/subtasks.txt): a secret test counts in every subtask whose constraint it meets.

Writes into DIR, replacing what an earlier run left there:
  bankclearing/      the problem package (legacy version of the format): problem.yaml,
                     .timelimit (read by DOMjudge), the statement in its standard-stream form,
                     data/sample and data/secret, the validators and submissions as sources
  bankclearing.zip   the same folder as a zip archive, its files at the top level
  2025-09/bankclearing/, 2025-09/bankclearing.zip
                     the same package in the format's 2025-09 version, and its zip
  cms/bankclearing/  the CMS task folder (Italian YAML format) over the same tests, with the
                     statement's CMS form as a PDF, the static checker program and the
                     reference solution as CMS takes a submission (--cms-solution)
  dmoj/bankclearing/ the DMOJ problem folder over the same tests: init.yml, the checker's
                     source, and the suite of DMOJ's judge for the submissions, written from
                     the kit's own run of each (--program names the built program of each
                     submission's source, by the source's name without .cc)

and into the --suite-out DIR, never shipped, the problems folder on which DMOJ's test suite
runs: dmoj/bankclearingbroken/, a problem folder of one broken test, and dmoj/bankclearing, a
link to the DMOJ problem folder above.

The tests are written by the test maker into a scratch folder. Every run over the same inputs
gives the same bytes: files are taken in sorted order, the archive's entries carry one time
stamp (cmake/source_date.py) and fixed modes, and the PDF holds no date.
"""

import argparse
import os
import re
import shutil
import string
import subprocess
import sys
import tempfile
import time
import zipfile

sys.dont_write_bytecode = True  # the build leaves no __pycache__ in the source tree
import dmoj_problem
import package_2025_09

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cmake"))
from source_date import source_date_epoch  # noqa: E402

STATEMENT = os.path.join(HERE, "statement")
PACKAGE_NAME = "bankclearing"
# The time limit in seconds, where a package states one: CMS's task.yaml and its statement, and
# DOMjudge's .timelimit (Kattis derives its own from the accepted submission's running time).
TIME_LIMIT = "1.0"
# The memory limit in MiB of CMS's task.yaml and its statement, and of the DMOJ suite's tests;
# problem.yaml states the same.
MEMORY_LIMIT = 256
# The points of a CMS submission that every test accepts, and of a DMOJ one: the subtasks' sum.
TOTAL_POINTS = 100
# The subtasks: their points and constraints, one a line (see the file's comments).
SUBTASKS_FILE = os.path.join(HERE, "subtasks.txt")
# The statement's forms (its guards %<*stdio> ... %</stdio>, %<*cms> ... %</cms>).
STATEMENT_FORMS = ("stdio", "cms")
# What CMS takes as a C++ submission of the task: bankclearing.%l, %l being ".cpp" under its
# language "C++20 / g++".
CMS_SUBMISSION = PACKAGE_NAME + ".cpp"


def fail(message):
    sys.exit("assemble.py: " + message)


def copy(source, target, executable=False):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)
    os.chmod(target, 0o755 if executable else 0o644)


def statement_form(form):
    """The statement's text in the given form: the lines outside every guard and those inside
    the guards of `form`, without the guards and without comment lines (as docstrip writes)."""
    guard = re.compile(r"%<([*/])([a-z]+)>\s*$")
    kept, inside = [], None
    with open(os.path.join(STATEMENT, "problem.en.tex"), encoding="utf-8") as source:
        lines = source.read().splitlines(keepends=True)
    for number, line in enumerate(lines, start=1):
        match = guard.match(line)
        if match:
            opens, name = match.group(1) == "*", match.group(2)
            if name not in STATEMENT_FORMS or opens == (inside is not None) or (
                    not opens and name != inside):
                fail("problem.en.tex:%d: guard %s out of place" % (number, line.strip()))
            inside = name if opens else None
        elif line.startswith("%"):
            continue
        elif inside in (None, form):
            kept.append(line)
    if inside is not None:
        fail("problem.en.tex: the guard %%<*%s> is not closed" % inside)
    return "".join(kept)


def write_text(text, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


class Subtask:
    """One subtask of subtasks.txt: its number, its points, and its constraint beyond the full
    limits: at most `banks` banks and `debts` debts (None: the full limit), and `one_way` when
    no bank is the payer of one debt and the payee of another."""

    def __init__(self, number, points, banks, debts, one_way):
        self.number, self.points = number, points
        self.banks, self.debts, self.one_way = banks, debts, one_way

    def constraint(self):
        """The constraint in the statement's words (LaTeX)."""
        words = []
        if self.banks is not None:
            words.append("$N \\le %s$" % thousands(self.banks))
        if self.debts is not None:
            words.append("at most $%s$ debts" % thousands(self.debts))
        if self.one_way:
            words.append("no bank is the payer of one debt and the payee of another")
        return " and ".join(words) if words else "the full limits"


def thousands(number):
    """A number as the statement writes it: 1000, or 30\\,000 from five digits on."""
    text = str(number)
    if len(text) < 5:
        return text
    groups = []
    while text:
        groups.insert(0, text[-3:])
        text = text[:-3]
    return "\\,".join(groups)


def read_subtasks(path=SUBTASKS_FILE):
    """The subtasks of `path`, in their order; fails on a line out of its form, on points that
    do not add up to TOTAL_POINTS, and on a last subtask that is not the full limits."""
    subtasks = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, start=1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split()
            if (len(fields) != 4 or not fields[0].isdigit()
                    or not all(f == "-" or f.isdigit() for f in fields[1:3])
                    or fields[3] not in ("-", "one-way")):
                fail("%s:%d: not 'points banks debts one-way': %s" % (
                    os.path.basename(path), number, line.strip()))
            limit = [None if f == "-" else int(f) for f in fields[1:3]]
            subtasks.append(Subtask(len(subtasks) + 1, int(fields[0]), limit[0], limit[1],
                                    fields[3] == "one-way"))
    if not subtasks or sum(t.points for t in subtasks) != TOTAL_POINTS:
        fail("%s: the subtasks' points do not add up to %d" % (
            os.path.basename(path), TOTAL_POINTS))
    last = subtasks[-1]
    if (last.banks, last.debts, last.one_way) != (None, None, False):
        fail("%s: the last subtask is not the full limits" % os.path.basename(path))
    return subtasks


def subtask_tests(testvalidate, subtasks, tests):
    """The names of the secret tests that count in each subtask, in test order: those that the
    validator takes with --subtask K. Fails on a subtask without a test."""
    found = []
    for subtask in subtasks:
        names = []
        for name, infile, _ in tests["secret"]:
            with open(infile, "rb") as stdin:
                status = subprocess.run([testvalidate, "--subtask", str(subtask.number)],
                                        stdin=stdin, stderr=subprocess.DEVNULL).returncode
            if status not in (42, 43):
                fail("testvalidate --subtask %d failed on %s" % (subtask.number, name))
            if status == 42:
                names.append(name)
        if not names:
            fail("subtask %d holds no test" % subtask.number)
        found.append(names)
    return found


def make_tests(testmaker, scratch):
    """Runs the test maker; returns the (name, .in path, .ans path) lists of sample and secret."""
    folder = os.path.join(scratch, "tests")
    subprocess.run([testmaker, folder], check=True)
    groups = {}
    for group in ("sample", "secret"):
        directory = os.path.join(folder, group)
        names = sorted(f[:-3] for f in os.listdir(directory) if f.endswith(".in"))
        if not names:
            fail("the test maker wrote no %s tests" % group)
        for name in names:
            if not os.path.isfile(os.path.join(directory, name + ".ans")):
                fail("test %s/%s has no .ans" % (group, name))
        groups[group] = [(n, os.path.join(directory, n + ".in"),
                          os.path.join(directory, n + ".ans")) for n in names]
    return groups


def build_problem_package(root, args, tests):
    copy(os.path.join(HERE, "problem.yaml"), os.path.join(root, "problem.yaml"))
    with open(os.path.join(root, ".timelimit"), "w", encoding="ascii", newline="\n") as out:
        out.write(TIME_LIMIT + "\n")
    write_text(statement_form("stdio"), os.path.join(root, "problem_statement", "problem.en.tex"))
    for group, cases in tests.items():
        for name, infile, ansfile in cases:
            copy(infile, os.path.join(root, "data", group, name + ".in"))
            copy(ansfile, os.path.join(root, "data", group, name + ".ans"))
    copy(args.input_validator,
         os.path.join(root, "input_validators", os.path.basename(args.input_validator)))
    for source in args.output_validator:
        copy(source, os.path.join(root, "output_validators", "clearjudge",
                                  os.path.basename(source)))
    for source in [args.accepted] + args.also_accepted:
        copy(source, os.path.join(root, "submissions", "accepted", os.path.basename(source)))
    for source in args.wrong_answer:
        copy(source, os.path.join(root, "submissions", "wrong_answer", os.path.basename(source)))


def files_under(root):
    """Every file under root as a path relative to it, with / separators, in sorted order."""
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in files:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def write_zip(root, target, epoch):
    stamp = max(epoch, 315532800)  # a zip time stamp cannot lie before 1980
    date_time = time.gmtime(stamp)[:6]
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in files_under(root):
            path = os.path.join(root, name)
            entry = zipfile.ZipInfo(name, date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the mode below is honoured
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            with open(path, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)


def subtask_macros(subtasks):
    """The statement's macros of the subtasks: \\subtaskconstraints, each subtask's number and
    constraint for the Input section, and \\subtaskrows, the rows of the Scoring section's
    table (number, constraint, points)."""
    constraints = "; ".join("subtask~%d: %s" % (t.number, t.constraint()) for t in subtasks)
    rows = "".join("%d & %s & %d \\\\ " % (t.number, t.constraint(), t.points)
                   for t in subtasks)
    return {"subtaskcount": str(len(subtasks)), "subtaskconstraints": constraints,
            "subtaskrows": rows}


def build_statement_pdf(pdflatex, tests, subtasks, target, scratch, epoch):
    """Sets the statement's CMS form, with its limits, its scoring and the samples, as a PDF."""
    work = os.path.join(scratch, "statement")
    os.makedirs(work)
    shutil.copyfile(os.path.join(STATEMENT, "statement.tex"), os.path.join(work, "statement.tex"))
    write_text(statement_form("cms"), os.path.join(work, "problem.en.tex"))
    samples, secret = tests["sample"], tests["secret"]
    settings = {
        "timelimit": "%g" % float(TIME_LIMIT),
        "memorylimit": str(MEMORY_LIMIT),
        "testcount": str(len(samples) + len(secret)),
        "samplecount": str(len(samples)),
        "secretcount": str(len(secret)),
        "totalpoints": str(TOTAL_POINTS),
    }
    settings.update(subtask_macros(subtasks))
    write_text("".join("\\newcommand{\\%s}{%s}\n" % item for item in settings.items()),
               os.path.join(work, "settings.tex"))
    with open(os.path.join(work, "samples.tex"), "w", encoding="ascii", newline="\n") as out:
        for number, (name, infile, ansfile) in enumerate(samples, start=1):
            shutil.copyfile(infile, os.path.join(work, "sample%d.in" % number))
            shutil.copyfile(ansfile, os.path.join(work, "sample%d.ans" % number))
            out.write("\\sample{%d}{sample%d.in}{sample%d.ans}\n" % (number, number, number))
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch), FORCE_SOURCE_DATE="1")
    result = subprocess.run(
        [pdflatex, "-interaction=nonstopmode", "-halt-on-error", "statement.tex"],
        cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        errors="replace")
    if result.returncode != 0:
        sys.stderr.write(result.stdout)
        fail("pdflatex could not set the statement")
    copy(os.path.join(work, "statement.pdf"), target)


def cms_score_groups(tests, subtasks, members):
    """CMS's GroupMin groups, (points, the names of its test cases, what it is), all given as
    lists of CMS's names of the test cases ("000", "001", ... in the task folder's order): the
    samples as one group worth nothing, then each subtask, `members` holding the names of its
    secret tests."""
    cases = [name for name, _, _ in tests["sample"] + tests["secret"]]
    codename = {name: "%03d" % number for number, name in enumerate(cases)}
    groups = [(0, [codename[name] for name, _, _ in tests["sample"]], "the samples")]
    for subtask, names in zip(subtasks, members):
        groups.append((subtask.points, [codename[name] for name in names],
                       subtask_comment(subtask)))
    return groups


def subtask_comment(subtask):
    """What a subtask is, as the comments of task.yaml and init.yml say it."""
    return "subtask %d: %s" % (subtask.number, plain(subtask.constraint()))


def plain(latex):
    """A constraint of the statement in plain text, as a comment of task.yaml gives it."""
    return latex.replace("$", "").replace("\\le", "<=").replace("\\,", "").replace("  ", " ")


def yaml_groups(groups):
    """The groups as the lines of score_type_parameters, each list wrapped within 100 columns."""
    lines = []
    for points, names, what in groups:
        lines.append("  # %s" % what)
        quoted = ['"%s"' % name for name in names]
        line = "  - [%d, [" % points
        for position, name in enumerate(quoted):
            piece = name + ("]]" if position == len(quoted) - 1 else ",")
            if len(line) + 1 + len(piece) > 100:
                lines.append(line)
                line = "      "
            line += ("" if line.endswith("[") or line == "      " else " ") + piece
        lines.append(line)
    return "".join(line + "\n" for line in lines)


def build_cms_task(root, args, tests, subtasks, members, scratch, epoch):
    cases = tests["sample"] + tests["secret"]
    with open(os.path.join(HERE, "task.yaml.in"), encoding="utf-8") as template:
        task = string.Template(template.read()).substitute(
            time_limit=TIME_LIMIT, memory_limit=MEMORY_LIMIT, n_input=len(cases),
            public_testcases=", ".join(str(i) for i in range(len(tests["sample"]))),
            score_groups=yaml_groups(cms_score_groups(tests, subtasks, members)))
    os.makedirs(root)
    with open(os.path.join(root, "task.yaml"), "w", encoding="utf-8", newline="\n") as out:
        out.write(task)
    for number, (name, infile, ansfile) in enumerate(cases):
        copy(infile, os.path.join(root, "input", "input%d.txt" % number))
        copy(ansfile, os.path.join(root, "output", "output%d.txt" % number))
    for name, infile, ansfile in tests["sample"]:
        copy(infile, os.path.join(root, "att", name + ".in"))
        copy(ansfile, os.path.join(root, "att", name + ".out"))
    copy(args.cms_checker, os.path.join(root, "check", "checker"), executable=True)
    copy(args.cms_solution, os.path.join(root, "sol", CMS_SUBMISSION))
    build_statement_pdf(args.pdflatex, tests, subtasks,
                        os.path.join(root, "statement", "statement.pdf"), scratch, epoch)


def build_dmoj_problems(root, broken_root, args, tests, subtasks, members):
    programs = dict(entry.split("=", 1) for entry in args.program)
    submissions = []
    for verdict, sources in (("accepted", [args.accepted] + args.also_accepted),
                             ("wrong_answer", args.wrong_answer)):
        for source in sources:
            name = os.path.splitext(os.path.basename(source))[0]
            if name not in programs:
                fail("no --program for the submission %s" % source)
            submissions.append((verdict, source, programs[name]))
    # The subtasks as batches with the CMS task's points; the samples, worth 0, after them.
    batches = [(subtask.points, names, subtask_comment(subtask))
               for subtask, names in zip(subtasks, members)]
    try:
        dmoj_problem.build(root, tests, batches, args.dmoj_checker, args.dmoj_checker_program,
                           submissions, TIME_LIMIT, MEMORY_LIMIT)
        dmoj_problem.build_broken(broken_root, args.dmoj_checker, args.dmoj_checker_program,
                                  submissions, TIME_LIMIT, MEMORY_LIMIT)
    except dmoj_problem.RunError as error:
        fail("the DMOJ problem: %s" % error)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--testmaker", required=True)
    parser.add_argument("--testvalidate", required=True)
    parser.add_argument("--input-validator", required=True)
    parser.add_argument("--output-validator", required=True, nargs="+")
    parser.add_argument("--output-visualizer", nargs="+", default=[],
                        help="the 2025-09 package's output visualizer")
    parser.add_argument("--accepted", required=True)
    parser.add_argument("--also-accepted", nargs="*", default=[])
    parser.add_argument("--wrong-answer", required=True, nargs="+")
    parser.add_argument("--cms-checker", required=True)
    parser.add_argument("--cms-solution", required=True,
                        help="the reference solution as one file that reads bank.inp")
    parser.add_argument("--pdflatex", default="pdflatex")
    parser.add_argument("--dmoj-checker", required=True)
    parser.add_argument("--dmoj-checker-program", required=True)
    parser.add_argument("--program", required=True, nargs="+", metavar="NAME=PROGRAM")
    parser.add_argument("--suite-out", required=True)
    args = parser.parse_args()

    epoch = source_date_epoch(HERE)
    package = os.path.join(args.out, PACKAGE_NAME)
    archive = package + ".zip"
    cms = os.path.join(args.out, "cms", PACKAGE_NAME)
    package_2025_09_root = os.path.join(args.out, package_2025_09.VERSION, PACKAGE_NAME)
    archive_2025_09 = package_2025_09_root + ".zip"
    dmoj = os.path.join(args.out, "dmoj", dmoj_problem.PROBLEM_CODE)
    dmoj_broken = os.path.join(args.suite_out, "dmoj", dmoj_problem.BROKEN_PROBLEM_CODE)
    dmoj_link = os.path.join(args.suite_out, "dmoj", dmoj_problem.PROBLEM_CODE)
    for old in (package, cms, package_2025_09_root, dmoj, dmoj_broken):
        shutil.rmtree(old, ignore_errors=True)
    if os.path.lexists(dmoj_link):
        os.remove(dmoj_link)
    for old in (archive, archive_2025_09):
        if os.path.exists(old):
            os.remove(old)
    os.makedirs(args.out, exist_ok=True)

    with tempfile.TemporaryDirectory(dir=args.out) as scratch:
        tests = make_tests(args.testmaker, scratch)
        subtasks = read_subtasks()
        members = subtask_tests(args.testvalidate, subtasks, tests)
        build_problem_package(package, args, tests)
        write_zip(package, archive, epoch)
        package_2025_09.build_package(package, package_2025_09_root, TIME_LIMIT,
                                      args.output_visualizer)
        write_zip(package_2025_09_root, archive_2025_09, epoch)
        build_cms_task(cms, args, tests, subtasks, members, scratch, epoch)
        build_dmoj_problems(dmoj, dmoj_broken, args, tests, subtasks, members)
    os.symlink(os.path.relpath(dmoj, os.path.dirname(dmoj_link)), dmoj_link)


if __name__ == "__main__":
    main()
