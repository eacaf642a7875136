// clearjudge-cms: the checker under the checker interface of the contest management system
// used at olympiads:
//
//   clearjudge-cms <input> <correct_output> <contestant_output>
//
// <input> is the test, <correct_output> the jury's file (it must be there, but it is never
// read), <contestant_output> the contestant's transfer list. Writes the score, "1.0" or "0.0",
// as the first line of stdout; "translate:success" or "translate:wrong" as the first line of
// stderr, which is shown to the contestant, and the reason as its second line, which is not:
// "ADMIN_MESSAGE: <reason>" (CMS keeps the text of such lines for the admins and warns about
// any other line). Exit status 0 for every verdict: CMS takes a non-zero status for a failure
// of its own, to be retried. A failure of the judge's side (or wrong arguments) exits with 1,
// says why on stderr and writes nothing on stdout.

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "file_io.h"
#include "judge_files.h"
#include "message.h"
#include "program_start.h"

namespace {

constexpr int kExitJudged = 0;
constexpr int kExitFailure = 1;

// The prefix of the stderr line whose text CMS shows to the admins only.
constexpr const char* kAdminMessage = "ADMIN_MESSAGE: ";

constexpr const char* kUsage = "usage: clearjudge-cms <input> <correct_output> <contestant_output>";

constexpr platform::ProgramHelp kHelp{
    "clearjudge-cms",
    "usage: clearjudge-cms <input> <correct_output> <contestant_output>\n"
    "The checker of a CMS task: judges <contestant_output> against the test <input>;\n"
    "<correct_output> must be there, but is never read. Writes the score, 1.0 or\n"
    "0.0, on standard output and the verdict on standard error, exit status 0; on a\n"
    "failure of the judge's side, one line on standard error and exit status 1.\n"
    "Options:\n"};

int fail(std::string_view message) {
  adapters::writeAll(STDERR_FILENO, "clearjudge-cms: " + adapters::oneLine(message) + "\n");
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
  if (start.exitStatus) return *start.exitStatus;
  if (argc != 4) return fail(kUsage);
  const checker::Outcome outcome = adapters::judgeFiles({argv[1], argv[2], argv[3]});
  if (outcome.failed()) return fail(outcome.detail);

  const bool accepted = outcome.finding == checker::Finding::kSettled;
  if (!adapters::writeAll(STDOUT_FILENO, accepted ? "1.0\n" : "0.0\n")) {
    return fail(std::string("cannot write the score: ") + std::strerror(errno));
  }
  adapters::writeAll(STDERR_FILENO,
                     std::string(accepted ? "translate:success\n" : "translate:wrong\n") +
                         kAdminMessage + adapters::oneLine(outcome.detail) + "\n");
  return kExitJudged;
}
