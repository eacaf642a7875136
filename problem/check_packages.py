#!/usr/bin/env python3
"""Checks the built packages as the judges that import them would use them.

Usage: check_packages.py --packages DIR --work DIR [--cxx COMPILER] [--rebuilt DIR]
                         [--suites DIR] CHECK

DIR holds what assemble.py wrote (bankclearing/, bankclearing.zip, 2025-09/bankclearing/,
2025-09/bankclearing.zip, cms/bankclearing/, dmoj/bankclearing/), and the --suites DIR its
problems for DMOJ's test suite. The programs of the problem package are compiled from the
package's own sources the way a judge compiles them (every .cc file of a program's folder
together, no build system) into the work folder by the check `compile`, which the other checks
need first. Each program then runs in a fresh temporary folder. The checks:

  compile       every program of the package compiles with -O2 -std=gnu++20 (the output
                validator also with -std=gnu++23, as problemtools compiles it), the
                validators and the output visualizer of the 2025-09 package with
                -std=gnu++23, as BAPCtools compiles them, the CMS task's reference solution
                with the command of CMS's "C++20 / g++", and the DMOJ folder's checker with
                -O2 -std=c++20, as DMOJ's judge compiles it
  tree          the package's layout, problem.yaml, its statement in the standard-stream
                form, and the zip holding the same files, each with the build's time stamp
  tree-2025-09  the 2025-09 package's layout and problem.yaml, its files those of the legacy
                package, and its zip holding the same files, each with the build's time stamp
  visualizer    the 2025-09 package's output visualizer, called as the format calls it on
                every test with the jury's answer, an answer that pays nothing and one cut
                short: judgeimage.svg, well-formed XML of at most 200 KB with the verdict in its
                title that the output validator gives, and no other file
  inputs        the input validator accepts every test, and every secret test with
                --subtask K for each subtask K whose group holds it and no other; each
                subtask of problem/subtasks.txt held to the validator at its edges
  answers       the output validator accepts every jury answer
  submissions   each accepted submission is accepted on every test; each wrong answer is
                rejected on at least one test and never makes the validator fail
  reproducible  the packages built a second time into --rebuilt hold the same bytes
  cms           the CMS task folder's layout and task.yaml (the best submission kept, the
                samples a group worth 0, each subtask a group of CMS's names of the tests
                that count in it, with its points, 100 in all); its checker
                rejecting an empty output with a reason for the admins; the reference
                solution in sol/, submitted as it is and run as CMS runs it (no argument,
                nothing on stdin, bank.out there, empty), accepted by the checker on every
                test
  dmoj          the DMOJ problem folder's layout, init.yml and the suite's test.yml files
                (read with PyYAML, as DMOJ's judge reads them; skipped without it): each
                subtask a batch of the CMS group's tests with its points, no case in a batch
                worth 0, the samples after the batches worth 0, each submission's points
                stated, the limits, every feedback within the 50 characters that
                DMOJ's site keeps, and each expectation what the folder's own checker makes
                of the package's submissions; the broken test a failure of the checker
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import time
import zipfile

import assemble
import dmoj_problem

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cmake"))
from source_date import source_date_epoch  # noqa: E402

PACKAGE = "bankclearing"
PACKAGE_2025_09 = os.path.join("2025-09", PACKAGE)
SKIPPED = 77  # the exit status of a check that cannot run here, which ctest reports as skipped
ACCEPTED = 42
REJECTED = 43
# problemtools passes the output validator flags of its own; it must ignore them.
EXTRA_VALIDATOR_ARGS = ["case_sensitive", "space_change_sensitive"]
# CMS's submission format for the task, bankclearing.%l, under its language "C++20 / g++", and
# the command by which that language compiles it (cms/grading/languages/cpp20_gpp.py).
CMS_SUBMISSION = "bankclearing.cpp"
CMS_COMPILE = ["-DEVAL", "-std=gnu++20", "-O2", "-pipe", "-static", "-s"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def listing(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def read(path):
    with open(path, "rb") as data:
        return data.read()


def programs(package):
    """(name, source folder or file) of every program the judge compiles from the package."""
    found = [("input-validator-" + f, os.path.join(package, "input_validators", f))
             for f in listing(os.path.join(package, "input_validators"))]
    found.append(("output-validator", os.path.join(package, "output_validators", "clearjudge")))
    for verdict in ("accepted", "wrong_answer"):
        folder = os.path.join(package, "submissions", verdict)
        found += [("%s-%s" % (verdict, f), os.path.join(folder, f)) for f in listing(folder)]
    return found


def programs_2025_09(package):
    """(name, source folder or file) of the validators the judge compiles from the 2025-09
    package, whose programs are otherwise the legacy package's."""
    found = [("2025-09-input-validator-" + f, os.path.join(package, "input_validators", f))
             for f in listing(os.path.join(package, "input_validators"))]
    found.append(("2025-09-output-validator", os.path.join(package, "output_validator")))
    found.append(("2025-09-output-visualizer", os.path.join(package, "output_visualizer")))
    return found


def package_2025_09(package):
    return os.path.join(os.path.dirname(package), PACKAGE_2025_09)


def sources(path):
    if os.path.isdir(path):
        return [os.path.join(path, f) for f in listing(path) if f.endswith(".cc")]
    return [path]


def binary(work, name):
    return os.path.join(work, re.sub(r"\.cc$", "", name))


def cms_task(package):
    return os.path.join(os.path.dirname(package), "cms", PACKAGE)


def compile_all(args, package):
    judge = ["-O2", "-std=gnu++20", "-static"]
    jobs = [(binary(args.work, name), sources(path), judge) for name, path in programs(package)]
    jobs.append((binary(args.work, "dmoj-checker"),
                 [os.path.join(dmoj_folder(package), dmoj_problem.CHECKER_SOURCE)],
                 ["-O2", "-std=c++20"]))
    jobs.append((None, sources(os.path.join(package, "output_validators", "clearjudge")),
                 ["-O2", "-std=gnu++23", "-static"]))
    jobs += [(binary(args.work, name), sources(path), ["-O2", "-std=gnu++23", "-static"])
             for name, path in programs_2025_09(package_2025_09(package))]
    jobs.append((binary(args.work, "cms-solution"),
                 [os.path.join(cms_task(package), "sol", CMS_SUBMISSION)], CMS_COMPILE))
    os.makedirs(args.work, exist_ok=True)

    def build(job):
        target, files, flags = job
        output = ["-o", target] if target else ["-fsyntax-only"]
        command = [args.cxx] + flags + files + output
        result = subprocess.run(command, capture_output=True, text=True, errors="replace")
        return command, result

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for command, result in pool.map(build, jobs):
            if not check(result.returncode == 0, "compile failed: " + " ".join(command)):
                sys.stderr.write(result.stderr)


def tests(package):
    """(group, name, .in path, .ans path) of every test, sample first."""
    found = []
    for group in ("sample", "secret"):
        folder = os.path.join(package, "data", group)
        found += [(group, f[:-3], os.path.join(folder, f), os.path.join(folder, f[:-3] + ".ans"))
                  for f in listing(folder) if f.endswith(".in")]
    return found


def yaml_fields(path):
    """The "key: value" lines of a flat YAML file of our own (nested keys as "outer.inner")."""
    fields, outer = {}, None
    for line in read(path).decode("utf-8").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        key, _, value = line.strip().partition(":")
        value = value.strip().strip('"')
        if line.startswith(" "):
            fields["%s.%s" % (outer, key)] = value
        else:
            outer = key
            if value:
                fields[key] = value
    return fields


def check_tree(args, package):
    check(re.fullmatch(r"[a-z0-9]+", os.path.basename(package)), "folder name not lower-case")
    check(listing(package) == [".timelimit", "data", "input_validators", "output_validators",
                               "problem.yaml", "problem_statement", "submissions"],
          "unexpected top level: %s" % listing(package))
    check(float(read(os.path.join(package, ".timelimit"))) > 0, ".timelimit: no time limit")
    fields = yaml_fields(os.path.join(package, "problem.yaml"))
    check(fields.get("validation") == "custom", "problem.yaml: validation is not custom")
    check(re.fullmatch(r"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}", fields.get("uuid", "")),
          "problem.yaml: no uuid")
    check(fields.get("name"), "problem.yaml: no name")
    check(fields.get("limits.memory", "").isdigit(), "problem.yaml: no memory limit")
    check(listing(os.path.join(package, "problem_statement")) == ["problem.en.tex"],
          "problem_statement holds more or less than problem.en.tex")
    statement = read(os.path.join(package, "problem_statement", "problem.en.tex"))
    check(b"\\problemname{" in statement, "statement has no \\problemname")
    check(b"standard input" in statement and b"bank.inp" not in statement
          and b"Scoring" not in statement, "statement not in its standard-stream form")
    check(not re.search(rb"^%", statement, re.M), "statement holds comment or guard lines")
    check(listing(os.path.join(package, "data")) == ["sample", "secret"], "data/ folders")
    for group in ("sample", "secret"):
        names = listing(os.path.join(package, "data", group))
        stems = sorted({n.rsplit(".", 1)[0] for n in names})
        check(stems and names == sorted([s + ".ans" for s in stems] + [s + ".in" for s in stems]),
              "data/%s: not NAME.in and NAME.ans pairs: %s" % (group, names))
    check(listing(os.path.join(package, "input_validators")), "no input validator")
    check([f for f in listing(os.path.join(package, "output_validators", "clearjudge"))
           if f.endswith(".cc")], "no output validator source")
    check(listing(os.path.join(package, "submissions")) == ["accepted", "wrong_answer"],
          "submissions/ folders")
    check_zip(package)


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/")
                  for d, _, files in os.walk(root) for f in files)


def check_zip(package):
    """The package's zip holds the folder's files, with their bytes, at its top level, each with
    the build's time stamp."""
    # A zip time stamp lies in 1980 or later and counts seconds in twos.
    stamp = time.gmtime(max(source_date_epoch(HERE), 315532800) // 2 * 2)[:6]
    with zipfile.ZipFile(package + ".zip") as archive:
        check(all(entry.date_time == stamp for entry in archive.infolist()),
              "zip: a time stamp other than the build's, %s" % (stamp,))
        names = sorted(archive.namelist())
        check(names == files_under(package), "%s.zip does not list the folder's files" % package)
        for name in names:
            check(archive.read(name) == read(os.path.join(package, name)), "zip: %s differs" % name)


def check_tree_2025_09(args, package):
    newer = package_2025_09(package)
    check(listing(newer) == ["data", "input_validators", "output_validator", "output_visualizer",
                              "problem.yaml", "statement", "submissions"],
          "2025-09: unexpected top level: %s" % listing(newer))
    configuration = os.path.join(newer, "problem.yaml")
    fields, legacy = yaml_fields(configuration), yaml_fields(os.path.join(package, "problem.yaml"))
    check(fields.get("problem_format_version") == "2025-09", "2025-09: problem_format_version")
    check(fields.get("type") == "pass-fail", "2025-09: type is not pass-fail")
    check("validation" not in fields, "2025-09: validation is a key of the legacy version")
    check(fields.get("limits.time_limit") and
          float(fields["limits.time_limit"]) == float(read(os.path.join(package, ".timelimit"))),
          "2025-09: limits.time_limit is not the legacy .timelimit")
    for key in ("uuid", "name", "license", "rights_owner", "limits.memory", "limits.output",
                "limits.code"):
        check(fields.get(key) and fields.get(key) == legacy.get(key),
              "2025-09: %s is not the legacy package's" % key)
    comment = read(configuration).decode("utf-8").splitlines()[0]
    check(comment.startswith("#") and "2025-09" in comment and "legacy" not in comment,
          "2025-09: the first comment does not name the version: %s" % comment)
    for program in ("output_validator", "output_visualizer"):
        folder = os.path.join(newer, program)
        check(all(os.path.isfile(os.path.join(folder, f)) for f in listing(folder))
              and [f for f in listing(folder) if f.endswith(".cc")],
              "2025-09: %s/ does not hold one program's sources" % program)
    for old, new in (("data", "data"), ("input_validators", "input_validators"),
                     ("output_validators/clearjudge", "output_validator"),
                     ("problem_statement", "statement"), ("submissions", "submissions")):
        first, second = os.path.join(package, old), os.path.join(newer, new)
        check(files_under(first) == files_under(second) and
              all(read(os.path.join(first, f)) == read(os.path.join(second, f))
                  for f in files_under(first)),
              "2025-09: %s/ does not hold the legacy %s/" % (new, old))
    check_zip(newer)


def run(command, stdin_path=None, cwd=None):
    with open(stdin_path or os.devnull, "rb") as stdin:
        return subprocess.run(command, stdin=stdin, cwd=cwd, capture_output=True)


def validate_output(validator, infile, ansfile, output_path):
    """The output validator's exit status for the output in output_path."""
    with tempfile.TemporaryDirectory() as feedback:
        return run([validator, infile, ansfile, feedback + "/"] + EXTRA_VALIDATOR_ARGS,
                   output_path, cwd=feedback).returncode


def validate_input(validator, infile, arguments=()):
    with tempfile.TemporaryDirectory() as cwd:
        return run([validator] + list(arguments), infile, cwd)


def check_inputs(args, package):
    validators = [binary(args.work, "input-validator-" + f)
                  for f in listing(os.path.join(package, "input_validators"))]
    cases = tests(package)
    for group, name, infile, _ in cases:
        for validator in validators:
            result = validate_input(validator, infile)
            check(result.returncode == ACCEPTED, "%s/%s.in rejected (%d): %s" % (
                group, name, result.returncode, result.stdout + result.stderr))
    # Every secret test against every subtask: taken by those whose group holds it, refused by
    # the others with a reason that names the subtask.
    codenames = ["%03d" % number for number in range(len(cases))]
    groups = score_groups(os.path.join(cms_task(package), "task.yaml"))[1:]
    for validator in validators:
        for number, (points, names) in enumerate(groups, start=1):
            flag = ["--subtask", str(number)]
            for codename, (group, name, infile, _) in zip(codenames, cases):
                if group != "secret":
                    continue
                result = validate_input(validator, infile, flag)
                wanted = ACCEPTED if codename in names else REJECTED
                check(result.returncode == wanted and (
                    wanted == ACCEPTED or b"subtask %d" % number in result.stderr),
                      "%s/%s.in with --subtask %d: exit %d, not %d: %s" % (
                          group, name, number, result.returncode, wanted, result.stderr))
        check_subtask_edges(validator)


def edge_tests(subtask):
    """(test, whether subtask's constraint takes it) at the edges of the subtask's constraint of
    problem/subtasks.txt: the most banks and debts it takes, and one more; a bank that both owes
    and is owed."""
    banks = subtask.banks or 30000
    debts = subtask.debts or 10
    # `count` debts from bank 1 to bank 2 of `n` banks: no bank both owes and is owed.
    def test(n, count, both_ways=False):
        lines = ["%d" % n] + ["1 2 1"] * count + (["2 3 1"] if both_ways else []) + ["0 0 0"]
        return ("\n".join(lines) + "\n").encode("ascii")
    found = [(test(banks, debts), True), (test(banks, 1, both_ways=True), not subtask.one_way)]
    if subtask.banks is not None:
        found.append((test(banks + 1, 1), False))
    if subtask.debts is not None:
        found.append((test(banks, debts + 1), False))
    return found


def check_subtask_edges(validator):
    for subtask in assemble.read_subtasks():
        for number, (test, taken) in enumerate(edge_tests(subtask)):
            with tempfile.TemporaryDirectory() as cwd:
                path = os.path.join(cwd, "test.in")
                with open(path, "wb") as out:
                    out.write(test)
                result = validate_input(validator, path, ["--subtask", str(subtask.number)])
            check(result.returncode == (ACCEPTED if taken else REJECTED),
                  "subtasks.txt, subtask %d, edge test %d: the validator exits %d: %s" % (
                      subtask.number, number, result.returncode, result.stderr))


def check_answers(args, package):
    validator = binary(args.work, "output-validator")
    for group, name, infile, ansfile in tests(package):
        status = validate_output(validator, infile, ansfile, ansfile)
        check(status == ACCEPTED, "%s/%s.ans not accepted (exit %d)" % (group, name, status))


def verdicts(program, validator, cases):
    """The output validator's exit status on each test, or "crash" where the program failed."""
    found = []
    for group, name, infile, ansfile in cases:
        with tempfile.TemporaryDirectory() as cwd:
            output = os.path.join(cwd, "team.out")
            with open(infile, "rb") as stdin, open(output, "wb") as stdout:
                status = subprocess.run([program], stdin=stdin, stdout=stdout, cwd=cwd).returncode
            found.append("crash" if status != 0 else
                         validate_output(validator, infile, ansfile, output))
    return found


def check_submissions(args, package):
    validator = binary(args.work, "output-validator")
    cases = tests(package)
    for verdict in ("accepted", "wrong_answer"):
        for source in listing(os.path.join(package, "submissions", verdict)):
            found = verdicts(binary(args.work, "%s-%s" % (verdict, source)), validator, cases)
            if verdict == "accepted":
                check(all(v == ACCEPTED for v in found), "%s: %s" % (source, found))
            else:
                check(REJECTED in found and set(found) <= {ACCEPTED, REJECTED},
                      "wrong answer %s: %s" % (source, found))


def printable(text):
    """CMS fails an evaluation whose messages hold control characters or bytes above 126."""
    return all(32 <= byte < 127 or byte == 10 for byte in text)


def score_groups(path):
    """The (points, names of test cases) groups under score_type_parameters in task.yaml, each
    "- [p, ["000", ...]]", its list perhaps over several lines."""
    text = read(path).decode("utf-8")
    block = text.partition("\nscore_type_parameters:\n")[2]
    return [(int(points), re.findall(r'"(\d+)"', names)) for points, names in
            re.findall(r"^  - \[(\d+), \[([^\]]*)\]\]", block, re.M)]


def run_as_cms(program, test, sandbox):
    """Runs a submission as CMS's Batch task runs it with files: no argument, nothing on stdin,
    bank.inp beside it and bank.out created beforehand, empty and write-only."""
    with open(os.path.join(sandbox, "bank.inp"), "wb") as copy:
        copy.write(read(test))
    answer = os.path.join(sandbox, "bank.out")
    open(answer, "wb").close()
    os.chmod(answer, 0o222)
    result = run([program], cwd=sandbox)
    os.chmod(answer, 0o644)
    return result, answer


def check_cms(args, package):
    task = cms_task(package)
    check(listing(task) == ["att", "check", "input", "output", "sol", "statement", "task.yaml"],
          "CMS folder: %s" % listing(task))
    fields = yaml_fields(os.path.join(task, "task.yaml"))
    check(re.fullmatch(r"[A-Za-z0-9_-]+", fields.get("name", "")), "task.yaml: name")
    for key, value in (("infile", "bank.inp"), ("outfile", "bank.out"),
                       ("token_mode", "disabled"), ("primary_language", "en")):
        check(fields.get(key) == value, "task.yaml: %s is not %s" % (key, value))
    check(fields.get("memory_limit") == yaml_fields(os.path.join(package, "problem.yaml")).get(
        "limits.memory"), "task.yaml: memory_limit is not problem.yaml's")
    check(fields.get("score_mode") == "max", "task.yaml: score_mode is not max")
    check(fields.get("feedback_level") in ("full", "restricted", "oi_restricted"),
          "task.yaml: feedback_level is not one of CMS's")
    check(fields.get("score_type") == "GroupMin", "task.yaml: score_type is not GroupMin")
    check(float(fields.get("time_limit", "0")) > 0, "task.yaml: no time_limit")
    cases = tests(package)
    count = int(fields.get("n_input", "-1"))
    check(count == len(cases), "n_input %d, tests %d" % (count, len(cases)))
    check(listing(os.path.join(task, "input")) == sorted("input%d.txt" % i for i in range(count)),
          "input/ not input0.txt... numbered from 0")
    check(listing(os.path.join(task, "output")) == sorted("output%d.txt" % i for i in
                                                          range(count)), "output/ numbering")
    samples = [c for c in cases if c[0] == "sample"]
    public = [int(i) for i in fields.get("public_testcases", "").split(",") if i.strip()]
    check(public == list(range(len(samples))), "public_testcases do not name the samples")
    groups = score_groups(os.path.join(task, "task.yaml"))
    codenames = ["%03d" % number for number in range(count)]
    subtasks = assemble.read_subtasks()
    check(groups[:1] == [(0, codenames[:len(samples)])],
          "task.yaml: the samples are not the first group, worth 0: %s" % groups[:1])
    check([points for points, _ in groups[1:]] == [t.points for t in subtasks]
          and sum(points for points, _ in groups) == 100,
          "task.yaml: not the points of subtasks.txt: %s" % [p for p, _ in groups])
    for number, (points, names) in enumerate(groups[1:], start=1):
        check(names and names == sorted(set(names)) and
              set(names) <= set(codenames[len(samples):]),
              "task.yaml: subtask %d is not a list of secret test cases: %s" % (number, names))
    check(set(groups[-1][1]) == set(codenames[len(samples):]),
          "task.yaml: the last subtask does not hold every secret test")
    check(len(listing(os.path.join(task, "att"))) == 2 * len(samples), "att/: not the samples")
    check(read(os.path.join(task, "statement", "statement.pdf")).startswith(b"%PDF-"),
          "statement/statement.pdf is not a PDF")
    check(listing(os.path.join(task, "sol")) == [CMS_SUBMISSION],
          "sol/ holds more or less than %s" % CMS_SUBMISSION)
    checker = os.path.join(task, "check", "checker")
    check(os.access(checker, os.X_OK), "check/checker is not executable")
    with tempfile.TemporaryDirectory() as sandbox:
        empty = os.path.join(sandbox, "user_output.txt")
        open(empty, "wb").close()
        given = os.path.join(task, "input", "input0.txt")
        result = run([checker, given, os.path.join(task, "output", "output0.txt"), empty],
                     cwd=sandbox)
    lines = result.stderr.decode("ascii", "replace").splitlines()
    check(result.returncode == 0 and result.stdout.strip() == b"0.0" and len(lines) == 2
          and lines[0] == "translate:wrong" and lines[1].startswith("ADMIN_MESSAGE: ")
          and printable(result.stderr),
          "checker on an empty output: exit %d, %r %r" % (result.returncode, result.stdout,
                                                         result.stderr))
    solution = binary(args.work, "cms-solution")
    for number, (group, name, infile, ansfile) in enumerate(cases):
        given = os.path.join(task, "input", "input%d.txt" % number)
        expected = os.path.join(task, "output", "output%d.txt" % number)
        check(read(given) == read(infile) and read(expected) == read(ansfile),
              "input%d/output%d are not %s/%s" % (number, number, group, name))
        with tempfile.TemporaryDirectory() as sandbox:
            solved, answer = run_as_cms(solution, given, sandbox)
            check(solved.returncode == 0, "sol/%s failed on input%d" % (CMS_SUBMISSION, number))
            result = run([checker, given, expected, answer], cwd=sandbox)
        lines = result.stderr.decode("ascii", "replace").splitlines()
        check(result.returncode == 0 and result.stdout.strip() == b"1.0" and lines
              and lines[0] == "translate:success" and printable(result.stderr),
              "checker on input%d: exit %d, %r %r" % (number, result.returncode,
                                                      result.stdout, result.stderr))


def dmoj_folder(package):
    return os.path.join(os.path.dirname(package), "dmoj", dmoj_problem.PROBLEM_CODE)


def check_dmoj_suite_case(folder, name, expected_source, positions, limits, results):
    """One of the suite's tests/<name>/: its test.yml read as DMOJ's test suite reads it."""
    import yaml
    text = read(os.path.join(folder, "test.yml")).decode("ascii")
    config = yaml.safe_load(text)
    check(config.get("language") == dmoj_problem.LANGUAGE, "%s: language" % name)
    check((config.get("time"), config.get("memory")) == limits,
          "%s: time %s, memory %s, not the site settings %s" % (
              name, config.get("time"), config.get("memory"), limits))
    source = os.path.join(folder, str(config.get("source")))
    check(os.path.isfile(source) and read(source) == read(expected_source),
          "%s: the source is not the package's %s" % (name, expected_source))
    codes = config.get("cases") or [config.get("expect")] * len(positions)
    check(codes == [code for code, _, _ in results],
          "%s: cases %s, but the folder's checker gives %s" % (name, codes, results))
    check(config.get("score_cases") == [worth for _, worth, _ in results],
          "%s: score_cases %s" % (name, config.get("score_cases")))
    points = dmoj_problem.points_of(positions, results)
    check(dmoj_problem.points_line(points, 100) in text.splitlines(),
          "%s: does not state its points, %d" % (name, points))
    feedback = config.get("feedback_cases") or {}
    for position, (code, _, reason) in enumerate(results, start=1):
        if code == "WA":
            check(feedback.get(position) == reason,
                  "%s, case %d: feedback %r, the checker's %r" % (
                      name, position, feedback.get(position), reason))
            check(len(reason) <= dmoj_problem.FEEDBACK_MAX,
                  "%s, case %d: a feedback of %d characters, more than the site keeps: %s" % (
                      name, position, len(reason), reason))
    return codes, points


def dmoj_batches(init, folder):
    """init.yml's batches, (points, names of their secret tests), and the names of the samples
    after them; the shape DMOJ's judge reads checked on the way."""
    batches, samples = [], []
    for entry in init.get("test_cases") or []:
        if "batched" in entry:
            check(not samples, "init.yml: a batch after a sample")
            cases = entry["batched"]
            check(entry.get("points", 0) > 0 and all(
                c.get("points", entry.get("points")) > 0 for c in cases),
                  "init.yml: a batch or a case in it worth 0: %s" % entry)
            names = []
            for case in cases:
                match = re.fullmatch(r"data/secret/(.+)\.in", case.get("in", ""))
                check(match and case.get("out") == "data/secret/%s.ans" % match.group(1),
                      "init.yml: %s is not a secret test and its answer" % case)
                names.append(match.group(1) if match else None)
            batches.append((entry.get("points"), names))
        else:
            match = re.fullmatch(r"data/sample/(.+)\.in", entry.get("in", ""))
            check(match and entry.get("out") == "data/sample/%s.ans" % match.group(1)
                  and entry.get("points") == 0,
                  "init.yml: %s is not a sample worth 0 after the batches" % entry)
            samples.append(match.group(1) if match else None)
    return batches, samples


def check_dmoj(args, package):
    try:
        import yaml
    except ImportError:
        print("SKIPPED: PyYAML is not installed (the Debian package python3-yaml)")
        sys.exit(SKIPPED)
    folder = dmoj_folder(package)
    check(listing(folder) == sorted([dmoj_problem.CHECKER_SOURCE, "data", "init.yml", "tests"]),
          "DMOJ folder: %s" % listing(folder))
    init = yaml.safe_load(read(os.path.join(folder, "init.yml")))
    check(init.get("checker") == {"name": "bridged", "args": {
        "files": dmoj_problem.CHECKER_SOURCE, "lang": dmoj_problem.LANGUAGE, "type": "testlib"}},
          "init.yml: checker %s" % init.get("checker"))
    cases = tests(package)
    for group, name, infile, ansfile in cases:
        check(read(os.path.join(folder, "data", group, name + ".in")) == read(infile) and
              read(os.path.join(folder, "data", group, name + ".ans")) == read(ansfile),
              "DMOJ folder: data/%s/%s is not the package's" % (group, name))
    batches, samples = dmoj_batches(init, folder)
    check(samples == [name for group, name, _, _ in cases if group == "sample"],
          "init.yml: the samples are not the package's, after the batches: %s" % samples)
    # The same subtasks as CMS's groups: the same points and tests.
    codename = {"%03d" % number: name for number, (_, name, _, _) in enumerate(cases)}
    groups = score_groups(os.path.join(cms_task(package), "task.yaml"))[1:]
    check(batches == [(points, [codename[c] for c in names]) for points, names in groups],
          "init.yml: the batches are not the CMS task's groups: %s" % batches)
    check(sum(points for points, _ in batches) == 100, "init.yml: points %s" % batches)

    fields = yaml_fields(os.path.join(package, "problem.yaml"))
    limits = (float(read(os.path.join(package, ".timelimit"))),
              int(fields["limits.memory"]) * 1024)
    checker = binary(args.work, "dmoj-checker")
    by_group = {group: [(name, infile, ansfile) for g, name, infile, ansfile in cases if g == group]
                for group in ("sample", "secret")}
    positions = dmoj_problem.cases(by_group, [(p, n, "") for p, n in batches])
    with tempfile.TemporaryDirectory() as scratch:
        empty = os.path.join(scratch, "empty.out")
        open(empty, "wb").close()
        for group, name, infile, ansfile in cases:
            accepted = run([checker, infile, ansfile, ansfile])
            check(accepted.returncode == 0 and len(accepted.stdout) <= dmoj_problem.FEEDBACK_MAX
                  and printable(accepted.stdout) and b"\n" not in accepted.stdout,
                  "DMOJ checker on %s/%s.ans: exit %d, %r" % (
                      group, name, accepted.returncode, accepted.stdout))
        rejected = run([checker, cases[0][2], empty, cases[0][3]])
        check(rejected.returncode == 2 and 0 < len(rejected.stdout) <= dmoj_problem.FEEDBACK_MAX,
              "DMOJ checker on an empty output: exit %d, %r" % (rejected.returncode,
                                                                 rejected.stdout))
        suite = os.path.join(folder, "tests")
        expected = []
        for verdict in ("accepted", "wrong_answer"):
            for source in listing(os.path.join(package, "submissions", verdict)):
                name = "%s-%s" % (verdict, re.sub(r"\.cc$", "", source))
                program = binary(args.work, "%s-%s" % (verdict, source))
                results = dmoj_problem.judge_submission(program, checker, positions, scratch)
                codes, points = check_dmoj_suite_case(
                    os.path.join(suite, name), name,
                    os.path.join(package, "submissions", verdict, source), positions, limits,
                    results)
                check(set(codes) == {"AC"} and points == 100 if verdict == "accepted"
                      else "WA" in codes and points < 100, "%s: %s, %d points" % (
                          name, codes, points))
                expected.append(name)
        check(listing(suite) == sorted(expected), "DMOJ suite: %s, not one test a submission "
              "%s" % (listing(suite), expected))
    check_dmoj_broken(args, checker, limits)


def check_dmoj_broken(args, checker, limits):
    import yaml
    folder = os.path.join(args.suites, "dmoj", dmoj_problem.BROKEN_PROBLEM_CODE)
    link = os.path.join(args.suites, "dmoj", dmoj_problem.PROBLEM_CODE)
    check(os.path.realpath(link) == os.path.realpath(dmoj_folder(os.path.join(
        args.packages, PACKAGE))), "%s does not lead to the DMOJ folder" % link)
    init = yaml.safe_load(read(os.path.join(folder, "init.yml")))
    entries = init.get("test_cases") or []
    check(len(entries) == 1, "broken folder: %d test cases" % len(entries))
    result = run([checker, os.path.join(folder, entries[0]["in"]),
                  os.path.join(folder, entries[0]["out"]), os.path.join(folder, entries[0]["out"])])
    check(result.returncode == 3, "the checker on the broken test: exit %d" % result.returncode)
    suite = listing(os.path.join(folder, "tests"))
    check(suite, "broken folder: no tests")
    for name in suite:
        config = yaml.safe_load(read(os.path.join(folder, "tests", name, "test.yml")))
        check(config.get("expect") == "IE" and (config.get("time"), config.get("memory")) == limits
              and result.stdout.decode("ascii").endswith(": " + str(config.get("feedback"))),
              "broken folder, %s: %s" % (name, config))


MAX_PICTURE_BYTES = 200 * 1000


def check_visualizer(args, package):
    import xml.etree.ElementTree as ElementTree

    visualizer = binary(args.work, "2025-09-output-visualizer")
    validator = binary(args.work, "2025-09-output-validator")
    svg = "{http://www.w3.org/2000/svg}"
    with tempfile.TemporaryDirectory() as scratch:
        for group, name, infile, ansfile in tests(package_2025_09(package)):
            jury = read(ansfile)
            answers = {"the jury's answer": jury, "nothing paid": b"0\n",
                       "cut short": jury[:len(jury) // 2]}
            for what, answer in answers.items():
                case = "%s/%s, %s" % (group, name, what)
                output = os.path.join(scratch, "team.out")
                with open(output, "wb") as out:
                    out.write(answer)
                verdict = validate_output(validator, infile, ansfile, output)
                with tempfile.TemporaryDirectory() as feedback:
                    run([visualizer, infile, ansfile, feedback + "/"] + EXTRA_VALIDATOR_ARGS,
                        output, cwd=feedback)
                    if not check(listing(feedback) == ["judgeimage.svg"],
                                 "%s: the visualizer wrote %s" % (case, listing(feedback))):
                        continue
                    picture = read(os.path.join(feedback, "judgeimage.svg"))
                check(len(picture) <= MAX_PICTURE_BYTES,
                      "%s: a picture of %d bytes" % (case, len(picture)))
                try:
                    title = ElementTree.fromstring(picture).findtext(svg + "title") or ""
                except ElementTree.ParseError as error:
                    check(False, "%s: the picture is not well-formed XML: %s" % (case, error))
                    continue
                expected = {ACCEPTED: "Accepted (", REJECTED: "Wrong answer ("}.get(verdict)
                check(expected is not None and title.startswith(expected),
                      "%s: validator exit %d, the picture's title '%s'" % (case, verdict, title))


def check_reproducible(args, package):
    packages = os.path.dirname(package)
    for name in (PACKAGE, PACKAGE + ".zip", PACKAGE_2025_09, PACKAGE_2025_09 + ".zip",
                 os.path.join("cms", PACKAGE), os.path.join("dmoj", dmoj_problem.PROBLEM_CODE)):
        first, second = os.path.join(packages, name), os.path.join(args.rebuilt, name)
        if os.path.isfile(first):
            check(read(first) == read(second), "%s differs when built again" % name)
            continue
        files = [os.path.relpath(os.path.join(d, f), first) for d, _, fs in os.walk(first)
                 for f in fs]
        again = [os.path.relpath(os.path.join(d, f), second) for d, _, fs in os.walk(second)
                 for f in fs]
        check(sorted(files) == sorted(again), "%s: other files when built again" % name)
        for f in sorted(set(files) & set(again)):
            check(read(os.path.join(first, f)) == read(os.path.join(second, f)),
                  "%s/%s differs when built again" % (name, f))


CHECKS = {"compile": compile_all, "tree": check_tree, "tree-2025-09": check_tree_2025_09,
          "inputs": check_inputs, "answers": check_answers, "submissions": check_submissions,
          "cms": check_cms, "reproducible": check_reproducible, "dmoj": check_dmoj,
          "visualizer": check_visualizer}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--packages", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cxx", default="g++")
    parser.add_argument("--rebuilt", help="the packages built a second time (reproducible)")
    parser.add_argument("--suites", help="assemble.py's --suite-out (dmoj)")
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    CHECKS[args.check](args, os.path.abspath(os.path.join(args.packages, PACKAGE)))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
