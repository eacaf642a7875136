// clearjudge-kattis: the checker as an output validator of the problem package format that
// Kattis, DOMjudge and the ICPC use:
//
//   clearjudge-kattis <input> <answer> <feedback_dir> [extra arguments] < contestant_output
//
// <input> is the test, <answer> the jury's file (it must be there, but it is never read); the
// contestant's transfer list comes on stdin. Exit status 42 accepted, 43 wrong answer, with the
// reason in <feedback_dir>/judgemessage.txt and the verdict line in teammessage.txt. A failure
// of the judge's side (or wrong arguments) exits with 1, says why on stderr and writes nothing.

#include <cstring>
#include <string>
#include <string_view>

#include "file_io.h"
#include "judge_files.h"
#include "message.h"
#include "program_start.h"
#include "verdict.h"

namespace {

constexpr int kExitAccepted = 42;
constexpr int kExitWrongAnswer = 43;
constexpr int kExitFailure = 1;

constexpr const char* kUsage =
    "usage: clearjudge-kattis <input> <answer> <feedback_dir> [arguments] < contestant_output";

constexpr platform::ProgramHelp kHelp{
    "clearjudge-kattis",
    "usage: clearjudge-kattis <input> <answer> <feedback_dir> [arguments]\n"
    "         < contestant_output\n"
    "The output validator of a problem package: judges the transfer list on standard\n"
    "input against the test <input>; <answer> must be there, but is never read, and\n"
    "the arguments after <feedback_dir> are ignored. Exit status 42 when accepted,\n"
    "43 when wrong, with the reasons in judgemessage.txt and teammessage.txt of\n"
    "<feedback_dir>; 1, with one line on standard error, on a failure of the judge's\n"
    "side. Options:\n"};

int fail(std::string_view message) {
  adapters::writeAll(STDERR_FILENO, "clearjudge-kattis: " + adapters::oneLine(message) + "\n");
  return kExitFailure;
}

std::string inDirectory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (path.back() != '/') path += '/';
  return path += name;
}

// Writes one feedback file; false, after saying why on stderr, when it cannot be written.
bool writeFeedback(const char* dir, std::string_view name, const std::string& line) {
  const std::string path = inDirectory(dir, name);
  const int error = adapters::writeWholeFile(path, adapters::oneLine(line) + "\n");
  if (error == 0) return true;
  fail(adapters::fileLabel(path) + ": cannot write: " + std::strerror(error));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
  if (start.exitStatus) return *start.exitStatus;
  if (argc < 4 || argv[3][0] == '\0') return fail(kUsage);
  // The judge passes the contestant's output there: a closed one is the judge's fault, not an
  // empty answer.
  if (start.inputWasClosed) return fail("standard input: closed: no contestant's output to read");
  const checker::Outcome outcome = adapters::judgeFiles({argv[1], argv[2], nullptr});
  if (outcome.failed()) return fail(outcome.detail);

  // The team sees only the verdict; the jury sees why.
  std::string_view verdict = checker::verdictLine(outcome.verdict());
  verdict.remove_suffix(2);  // its CR LF
  if (!writeFeedback(argv[3], "judgemessage.txt", outcome.detail) ||
      !writeFeedback(argv[3], "teammessage.txt", std::string(verdict))) {
    return kExitFailure;
  }
  return outcome.finding == checker::Finding::kSettled ? kExitAccepted : kExitWrongAnswer;
}
