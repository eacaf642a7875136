"""The task as a DMOJ problem folder, with the suite that DMOJ's judge runs on it.

DMOJ's judge (DMOJ/judge-server) judges a problem from a folder named by the problem's code:
its init.yml lists the test cases and declares the checker, which the judge compiles from the
folder's sources itself (a "bridged" checker). What the judge expects, as met here:

  - test_cases: each case's `in` and `out` are paths in the folder and its `points` the case's
    worth; the case points are what the site scales to the problem's points.
  - A case worth 0 that the submission fails (a wrong answer, a runtime error, a time-out)
    short-circuits every case after it ("SC", no points): with the samples first and worth 0,
    a submission that fails a sample is judged no further.
  - checker: `bridged` of type `testlib`, called as `checker input_file output_file
    answer_file`; exit 0 is AC, 1 and 2 are WA, 3 aborts the submission with an internal
    error (IE). The checker's whole standard output is the case's feedback, of which the
    site keeps 50 characters.
  - The time and memory limits, and whether the problem is scored partially, are the site's
    fields of the problem, not the folder's; the suite's test.yml files state the limits.
  - tests/<case>/test.yml is the judge's own test suite (`python3 -m dmoj.testsuite`): the
    language, the limits, the source and the expected code of each case (`cases`, numbered
    from 1), their points (`score_cases`) and feedback (`feedback_cases`), or `expect: IE`
    with a `feedback` that the internal error's message must hold.

The suite's expectations are the kit's own run of each packaged submission on every case,
judged by the checker program built from the same sources, with DMOJ's short-circuit rule
applied; so DMOJ's judge running the suite checks that it judges the folder as the kit does.
"""

import json
import os
import shutil
import subprocess
import tempfile

PROBLEM_CODE = "bankclearing"
# A problem folder for the suite alone, never shipped: one test whose debt list names a bank
# that is not there, on which every submission that runs to its end must meet an internal error.
BROKEN_PROBLEM_CODE = "bankclearingbroken"
BROKEN_TEST = b"3\n1 4 10\n0 0 0\n"
CHECKER_SOURCE = "clearjudge-dmoj.cc"
LANGUAGE = "CPP20"  # the judge's C++20 executor; the kit's sources need C++20

# The checker's exit statuses under DMOJ's testlib contract, as the codes the judge shows.
CHECKER_CODES = {0: "AC", 1: "WA", 2: "WA", 3: "IE"}
FEEDBACK_MAX = 50  # the characters of a case's feedback that DMOJ's site keeps
# How long the kit's run gives a submission on one case before it takes it for a time-out:
# far beyond the time limit, as the build machine may be slower than a judge's.
RUN_SECONDS = 60


class RunError(Exception):
    """The kit's run of a submission gave what no expectation can be written from."""


def _cases(tests):
    """(group, name, .in path, .ans path) of every case, in init.yml's order."""
    return [(group, name, infile, ansfile) for group in ("sample", "secret")
            for name, infile, ansfile in tests[group]]


def _quoted(text):
    # A JSON string is a YAML double-quoted scalar: the feedback reads back as it stands.
    return json.dumps(text)


def _write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def _init_yml(entries, header):
    """init.yml over `entries`, the (input, answer, points) of each case, paths in the folder."""
    lines = [header, "test_cases:"]
    lines += ["- {in: %s, out: %s, points: %d}" % entry for entry in entries]
    lines += ["checker:",
              "  name: bridged",
              "  args:",
              "    files: " + CHECKER_SOURCE,
              "    lang: " + LANGUAGE,
              "    type: testlib",
              ""]
    return "\n".join(lines)


def _judge_output(checker, infile, output, ansfile):
    """The code and the feedback that the checker gives the output, as DMOJ reads them."""
    result = subprocess.run([checker, infile, output, ansfile], capture_output=True)
    if result.returncode not in CHECKER_CODES:
        raise RunError("the checker exited with %d on %s" % (result.returncode, infile))
    return CHECKER_CODES[result.returncode], result.stdout.decode("ascii")


def _run(program, infile, output):
    """Runs the submission `program` on `infile` into `output`; returns None when it ends
    well, else the code that DMOJ's judge gives it without running the checker."""
    with open(infile, "rb") as stdin, open(output, "wb") as stdout:
        try:
            status = subprocess.run([program], stdin=stdin, stdout=stdout,
                                    stderr=subprocess.DEVNULL, timeout=RUN_SECONDS).returncode
        except subprocess.TimeoutExpired:
            return "TLE"
    return None if status == 0 else "RTE"


def _suite_folder(root, verdict, source):
    """tests/<verdict>-<name>/ of the submission `source`, <name> its file name without .cc."""
    stem = os.path.splitext(os.path.basename(source))[0]
    return os.path.join(root, "tests", "%s-%s" % (verdict, stem))


def judge_submission(program, checker, cases, points, scratch):
    """(code, points, feedback) of each case for the submission `program`, as DMOJ's judge
    gives them: the program run on the case's input, its output judged by the checker, and
    every case after a failed one worth 0 short-circuited."""
    results = []
    short_circuit = False
    output = os.path.join(scratch, "output")
    for (group, name, infile, ansfile), worth in zip(cases, points):
        if short_circuit:
            results.append(("SC", 0, None))
            continue
        code, feedback = _run(program, infile, output), None
        if code is None:
            code, feedback = _judge_output(checker, infile, output, ansfile)
        if code == "IE":
            raise RunError("%s/%s: the checker failed: %s" % (group, name, feedback))
        results.append((code, worth if code == "AC" else 0, feedback))
        short_circuit = code != "AC" and worth == 0
    return results


def _test_yml(header, source, time_limit, memory_kb, body):
    return "\n".join([header, "language: " + LANGUAGE, "time: %s" % time_limit,
                      "memory: %d" % memory_kb, "source: " + source] + body + [""])


def _suite_case(root, verdict, source, results, time_limit, memory_kb):
    """tests/<verdict>-<name>/: the source and its test.yml, from the kit's run `results`."""
    name = os.path.basename(source)
    codes = [code for code, _, _ in results]
    if verdict == "accepted" and set(codes) != {"AC"}:
        raise RunError("accepted %s is not accepted on every case: %s" % (name, codes))
    if verdict != "accepted" and "WA" not in codes:
        raise RunError("wrong answer %s gets no wrong answer: %s" % (name, codes))
    body = []
    if verdict == "accepted":
        body.append("expect: AC")
    else:
        body.append("cases: [%s]" % ", ".join(codes))
        # The reason of every rejected case, which the site shows as the case's feedback.
        body.append("feedback_cases:")
        body += ["  %d: %s" % (position, _quoted(feedback))
                 for position, (code, _, feedback) in enumerate(results, start=1)
                 if code == "WA"]
    body.append("score_cases: [%s]" % ", ".join(str(worth) for _, worth, _ in results))
    folder = _suite_folder(root, verdict, source)
    header = ("# The kit's own run of %s:\n# the code and the points that DMOJ's judge must give"
              " each case,\n# and the feedback of each case that it fails." % name)
    _write(os.path.join(folder, "test.yml"),
           _test_yml(header, name, time_limit, memory_kb, body))
    shutil.copyfile(source, os.path.join(folder, name))


def build(root, tests, points, checker_source, checker, submissions, time_limit, memory_mib):
    """Writes the DMOJ problem folder into `root`: init.yml, the checker's source, the tests
    in data/ and the suite in tests/. `points` are the points of each case, samples first;
    `submissions` are (verdict, source, program) triples, the verdict being "accepted" or
    "wrong_answer"; `checker` is the built checker program."""
    cases = _cases(tests)
    for group, name, infile, ansfile in cases:
        for path, suffix in ((infile, ".in"), (ansfile, ".ans")):
            target = os.path.join(root, "data", group, name + suffix)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)
    shutil.copyfile(checker_source, os.path.join(root, CHECKER_SOURCE))
    entries = [("data/%s/%s.in" % (group, name), "data/%s/%s.ans" % (group, name), worth)
               for (group, name, _, _), worth in zip(cases, points)]
    _write(os.path.join(root, "init.yml"), _init_yml(entries, (
        "# The task as a DMOJ problem: the samples first, worth 0 points, then the secret tests"
        "\n# sharing %d; judged by the kit's checker, which the judge compiles from its source."
        "\n# The time limit (%s s), the memory limit (%d MiB) and partial scoring are set on the"
        "\n# site's problem." % (sum(points), time_limit, memory_mib))))
    memory_kb = memory_mib * 1024
    with tempfile.TemporaryDirectory() as scratch:
        for verdict, source, program in submissions:
            results = judge_submission(program, checker, cases, points, scratch)
            _suite_case(root, verdict, source, results, time_limit, memory_kb)


def build_broken(root, checker_source, checker, submissions, time_limit, memory_mib):
    """Writes the suite's problem folder of one broken test into `root`: every submission that
    runs to its end on it is expected to meet the checker's failure as an internal error, whose
    message holds the checker's reason."""
    data = os.path.join(root, "data")
    os.makedirs(data)
    with open(os.path.join(data, "broken.in"), "wb") as out:
        out.write(BROKEN_TEST)
    with open(os.path.join(data, "broken.ans"), "wb") as out:
        out.write(b"0\n")
    shutil.copyfile(checker_source, os.path.join(root, CHECKER_SOURCE))
    entries = [("data/broken.in", "data/broken.ans", 100)]
    _write(os.path.join(root, "init.yml"), _init_yml(entries, (
        "# For the suite of DMOJ's judge only, never shipped: a test whose debt list names a"
        "\n# bank that is not there, which the checker must report as the judge's fault.")))
    memory_kb = memory_mib * 1024
    written = 0
    with tempfile.TemporaryDirectory() as scratch:
        output = os.path.join(scratch, "output")
        for verdict, source, program in submissions:
            if _run(program, os.path.join(data, "broken.in"), output) is not None:
                continue  # DMOJ sees a runtime error or a time-out: the checker never runs
            # The test named by its bare name, so that the message is the reason after the
            # file's label, which DMOJ's own path for the input replaces.
            result = subprocess.run([checker, "broken.in", output, "broken.ans"], cwd=data,
                                    capture_output=True)
            message = result.stdout.decode("ascii")
            if result.returncode != 3 or not message.startswith("broken.in: "):
                raise RunError("%s on the broken test: the checker exited with %d: %s"
                               % (source, result.returncode, message))
            name = os.path.basename(source)
            folder = _suite_folder(root, verdict, source)
            header = ("# The broken test is the judge's fault: an internal error whose message"
                      "\n# holds the checker's reason.")
            _write(os.path.join(folder, "test.yml"), _test_yml(
                header, name, time_limit, memory_kb,
                ["expect: IE", "feedback: " + _quoted(message[len("broken.in: "):])]))
            shutil.copyfile(source, os.path.join(folder, name))
            written += 1
    if not written:
        raise RunError("no submission runs to its end on the broken test")
