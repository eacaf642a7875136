// clearjudge-dmoj: the checker as a bridged checker of DMOJ's judge, of type testlib:
//
//   clearjudge-dmoj <input_file> <output_file> <answer_file>
//
// <input_file> is the test, <output_file> the contestant's transfer list, <answer_file> the
// jury's file (it must be there, but it is never read). Exit status 0 accepted, 1 wrong answer,
// 2 presentation error (the answer cannot be read as a transfer list; DMOJ shows it as a wrong
// answer), 3 failure (the judge's side is at fault, or the arguments are wrong; DMOJ aborts the
// submission with an internal error). DMOJ takes the checker's whole standard output as the
// case's feedback and ignores its standard error, so the reason goes to standard output alone,
// with no prefix and no line end, both of which would become part of the feedback. A failure's
// message goes there too: DMOJ quotes it in its internal error.

#include <string>
#include <string_view>

#include "file_io.h"
#include "judge_files.h"
#include "message.h"
#include "program_start.h"

namespace {

// The exit statuses of DMOJ's testlib contract.
constexpr int kExitAccepted = 0;
constexpr int kExitWrongAnswer = 1;
constexpr int kExitPresentationError = 2;
constexpr int kExitFailure = 3;

constexpr const char* kUsage = "usage: clearjudge-dmoj <input_file> <output_file> <answer_file>";

constexpr platform::ProgramHelp kHelp{
    "clearjudge-dmoj",
    "usage: clearjudge-dmoj <input_file> <output_file> <answer_file>\n"
    "A bridged checker of DMOJ's judge, of type testlib: judges the transfer list\n"
    "<output_file> against the test <input_file>; <answer_file> must be there, but\n"
    "is never read. Exit status 0 accepted, 1 wrong answer, 2 presentation error, 3\n"
    "failure of the judge's side; the reason, the case's feedback, goes to standard\n"
    "output with no line end. Options:\n"};

// Who is at fault is decided here: an answer that cannot be read is a presentation error,
// a valid answer that does not settle the accounts a wrong answer.
int exitStatusOf(checker::Finding finding) {
  switch (finding) {
    case checker::Finding::kSettled:
      return kExitAccepted;
    case checker::Finding::kInvalidBank:
    case checker::Finding::kUncleanAccount:
    case checker::Finding::kOutOfRange:
    case checker::Finding::kOwnStreamAnswer:
    case checker::Finding::kTerminalAnswer:
      return kExitWrongAnswer;
    case checker::Finding::kNoAnswer:
    case checker::Finding::kMalformedAnswer:
      return kExitPresentationError;
    case checker::Finding::kJudgeFailure:
      break;
  }
  return kExitFailure;
}

// Writes the feedback and returns `status`; a feedback that cannot be written is a failure,
// said on stderr, where DMOJ does not look but a person running the checker by hand does.
int report(int status, std::string_view message) {
  if (adapters::writeAll(STDOUT_FILENO, adapters::oneLine(message))) return status;
  adapters::writeAll(STDERR_FILENO, "clearjudge-dmoj: cannot write the feedback\n");
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
  if (start.exitStatus) return *start.exitStatus;
  if (argc != 4) return report(kExitFailure, kUsage);
  const checker::Outcome outcome = adapters::judgeFiles({argv[1], argv[3], argv[2]});
  return report(exitStatusOf(outcome.finding), outcome.detail);
}
