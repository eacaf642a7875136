"""The task as a DMOJ problem folder, with the suite that DMOJ's judge runs on it.

DMOJ's judge (DMOJ/judge-server) judges a problem from a folder named by the problem's code:
its init.yml lists the test cases and declares the checker, which the judge compiles from the
folder's sources itself (a "bridged" checker). What the judge expects, as met here:

  - test_cases: each case's `in` and `out` are paths in the folder and its `points` the case's
    worth; a `batched:` list of cases is a batch, whose `points` are given only when every case
    in it is accepted, and whose cases take the batch's points as their own. The case points
    are what the site scales to the problem's points. One case may stand in several batches.
  - A wrong answer in a batch short-circuits the rest of that batch ("SC", no points); the
    next batch is judged again. A wrong answer on a case worth 0 short-circuits every case after
    it, in every batch: so the samples, worth 0, come after the batches, and no case in a batch
    is worth 0.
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


class Case:
    """One position of the judging, in init.yml's order: a test in a batch (`batch` its number
    from 1) or a sample (`batch` None), and what it is worth when accepted."""

    def __init__(self, batch, group, name, infile, ansfile, worth):
        self.batch, self.group, self.name = batch, group, name
        self.infile, self.ansfile, self.worth = infile, ansfile, worth

    def path(self, suffix):
        return "data/%s/%s%s" % (self.group, self.name, suffix)


def cases(tests, batches):
    """Every position of the judging: the batches, (points, names of their secret tests, what
    the batch is) each, in their order, then the samples, worth 0."""
    secret = {name: (infile, ansfile) for name, infile, ansfile in tests["secret"]}
    found = []
    for number, (points, names, _) in enumerate(batches, start=1):
        if points <= 0 or not names:
            raise RunError("batch %d: %d points, %d cases" % (number, points, len(names)))
        found += [Case(number, "secret", name, *secret[name], points) for name in names]
    found += [Case(None, "sample", name, infile, ansfile, 0)
              for name, infile, ansfile in tests["sample"]]
    return found


def _quoted(text):
    # A JSON string is a YAML double-quoted scalar: the feedback reads back as it stands.
    return json.dumps(text)


def _write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def _init_yml(header, case_lines):
    """init.yml with the lines of its test_cases and the checker."""
    lines = [header, "test_cases:"] + case_lines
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


def judge_submission(program, checker, positions, scratch):
    """(code, points, feedback) of each position for the submission `program`, as DMOJ's judge
    gives them (dmoj/judge.py, with the site's short circuit off): the program run on the
    case's input, its output judged by the checker; after a wrong answer the rest of its batch
    short-circuited, and after a wrong answer on a case worth 0 every later case."""
    results = []
    skip_batch = skip_all = False
    output = os.path.join(scratch, "output")
    for position, case in enumerate(positions):
        if position and positions[position - 1].batch not in (None, case.batch):
            skip_batch = False  # a new batch is judged afresh
        if skip_batch or skip_all:
            results.append(("SC", 0, None))
            continue
        code, feedback = _run(program, case.infile, output), None
        if code is None:
            code, feedback = _judge_output(checker, case.infile, output, case.ansfile)
        if code == "IE":
            raise RunError("%s/%s: the checker failed: %s" % (case.group, case.name, feedback))
        results.append((code, case.worth if code == "AC" else 0, feedback))
        if code == "WA":
            skip_all = skip_all or case.worth == 0
            skip_batch = case.batch is not None
    return results


def points_of(positions, results):
    """The submission's points: those of every batch whose cases are all accepted, and of every
    accepted case outside a batch."""
    failed = {case.batch for case, (code, _, _) in zip(positions, results) if code != "AC"}
    batches = {case.batch: case.worth for case in positions if case.batch is not None}
    return (sum(worth for batch, worth in batches.items() if batch not in failed) +
            sum(case.worth for case, (code, _, _) in zip(positions, results)
                if case.batch is None and code == "AC"))


def points_line(points, total):
    """The comment of a suite's test.yml that states the submission's points."""
    return "# Its points: %d of %d." % (points, total)


def _test_yml(header, source, time_limit, memory_kb, body):
    return "\n".join([header, "language: " + LANGUAGE, "time: %s" % time_limit,
                      "memory: %d" % memory_kb, "source: " + source] + body + [""])


def _suite_case(root, verdict, source, positions, results, time_limit, memory_kb):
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
    total = sum({case.batch: case.worth for case in positions}.values())
    header = ("# The kit's own run of %s:\n# the code and the points that DMOJ's judge must give"
              " each case,\n# and the feedback of each case that it fails.\n%s"
              % (name, points_line(points_of(positions, results), total)))
    _write(os.path.join(folder, "test.yml"),
           _test_yml(header, name, time_limit, memory_kb, body))
    shutil.copyfile(source, os.path.join(folder, name))


def build(root, tests, batches, checker_source, checker, submissions, time_limit, memory_mib):
    """Writes the DMOJ problem folder into `root`: init.yml, the checker's source, the tests
    in data/ and the suite in tests/. `batches` are the subtasks, (points, names of their
    secret tests, what the subtask is) each, in their order; the samples follow them, worth 0.
    `submissions` are (verdict, source, program) triples, the verdict being "accepted" or
    "wrong_answer"; `checker` is the built checker program."""
    for group in ("sample", "secret"):
        for name, infile, ansfile in tests[group]:
            for path, suffix in ((infile, ".in"), (ansfile, ".ans")):
                target = os.path.join(root, "data", group, name + suffix)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(path, target)
    shutil.copyfile(checker_source, os.path.join(root, CHECKER_SOURCE))
    positions = cases(tests, batches)
    lines = []
    for number, (points, _, what) in enumerate(batches, start=1):
        lines += ["# " + what, "- points: %d" % points, "  batched:"]
        lines += ["  - {in: %s, out: %s}" % (case.path(".in"), case.path(".ans"))
                  for case in positions if case.batch == number]
    lines.append("# the samples")
    lines += ["- {in: %s, out: %s, points: 0}" % (case.path(".in"), case.path(".ans"))
              for case in positions if case.batch is None]
    _write(os.path.join(root, "init.yml"), _init_yml((
        "# The task as a DMOJ problem: each subtask a batch, worth its points when every case in"
        "\n# it is accepted, %d in all; then the samples, worth 0, where a failed one skips"
        "\n# nothing that scores. Judged by the kit's checker, which the judge compiles from its"
        "\n# source. The time limit (%s s), the memory limit (%d MiB) and partial scoring are set"
        "\n# on the site's problem." % (sum(p for p, _, _ in batches), time_limit, memory_mib)),
        lines))
    memory_kb = memory_mib * 1024
    with tempfile.TemporaryDirectory() as scratch:
        for verdict, source, program in submissions:
            results = judge_submission(program, checker, positions, scratch)
            _suite_case(root, verdict, source, positions, results, time_limit, memory_kb)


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
    _write(os.path.join(root, "init.yml"), _init_yml((
        "# For the suite of DMOJ's judge only, never shipped: a test whose debt list names a"
        "\n# bank that is not there, which the checker must report as the judge's fault."),
        ["- {in: data/broken.in, out: data/broken.ans, points: 100}"]))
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
