"""The problem package in the format's 2025-09 version, made from the legacy package.

Both versions hold the same files, the tests, the statement and the sources of the validators
and submissions, some under other names; what differs is how the configuration is stated:

  legacy package                   2025-09 package
  problem.yaml                     problem.yaml, from problem-2025-09.yaml.in
  .timelimit                       none: the time limit is limits.time_limit in problem.yaml
  problem_statement/               statement/
  output_validators/clearjudge/    output_validator/
  data/, input_validators/,        the same
  submissions/
  none                             output_visualizer/: the format's legacy version has none

What the format's tools expect of it: BAPCtools' main branch, the tool of this version, refuses
a legacy package; it warns that a .timelimit file is deprecated, and as it exits with 1 on any
warning, the package must not hold one; and it takes one output validator, in
output_validator/. problemtools does not take this version yet, so the legacy package stays.
An output visualizer, in output_visualizer/, is called as the output validator is
(`visualizer input answer feedback_dir [args] < team_output`) and writes judgeimage.svg into
the feedback folder; BAPCtools runs it with `bt run --visualizer`, and its failure is no judge
error.
"""

import os
import shutil
import string
import sys

VERSION = "2025-09"
TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "problem-2025-09.yaml.in")

# Where each entry of the legacy package goes.
LAYOUT = {
    "data": "data",
    "input_validators": "input_validators",
    "output_validators": "output_validator",  # its one validator's folder
    "problem_statement": "statement",
    "submissions": "submissions",
}
# The legacy configuration, which the 2025-09 problem.yaml replaces.
CONFIGURATION = {"problem.yaml", ".timelimit"}


def fail(message):
    sys.exit("assemble.py: " + message)


def build_package(legacy, root, time_limit, output_visualizer=()):
    """Writes into root the 2025-09 form of the legacy package in the folder legacy, with the
    source files output_visualizer, if any, as its output visualizer."""
    entries = set(os.listdir(legacy))
    unplaced = sorted(entries - set(LAYOUT) - CONFIGURATION)
    if unplaced:
        fail("%s: no place in the %s package for %s" % (legacy, VERSION, ", ".join(unplaced)))
    validators = sorted(os.listdir(os.path.join(legacy, "output_validators")))
    if len(validators) != 1:
        fail("the %s package takes one output validator, not %s" % (VERSION, validators))

    os.makedirs(root)
    with open(TEMPLATE, encoding="utf-8") as template:
        configuration = string.Template(template.read()).substitute(time_limit=time_limit)
    with open(os.path.join(root, "problem.yaml"), "w", encoding="utf-8", newline="\n") as out:
        out.write(configuration)
    for old, new in sorted(LAYOUT.items()):
        source = os.path.join(legacy, old)
        if old == "output_validators":
            source = os.path.join(source, validators[0])
        shutil.copytree(source, os.path.join(root, new))
    if output_visualizer:
        folder = os.path.join(root, "output_visualizer")
        os.makedirs(folder)
        for source in output_visualizer:
            shutil.copyfile(source, os.path.join(folder, os.path.basename(source)))
