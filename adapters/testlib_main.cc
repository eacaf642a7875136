// clearjudge-testlib: the checker under the command line of the widely used checker library:
//
//   clearjudge-testlib <input> <output> <answer> [<result-file> [-appes]]
//
// <input> is the test, <output> the contestant's transfer list, <answer> the jury's file (it
// must be there, but it is never read). Exit status 0 accepted, 1 wrong answer, 2 presentation
// error (the answer cannot be read as a transfer list), 3 failure (the judge's side is at
// fault, or the arguments are wrong). The one-line message goes to stderr, or into the result
// file when one is named: as XML with -appes.

#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>

#include "file_io.h"
#include "judge_files.h"
#include "message.h"
#include "program_start.h"
#include "xml_text.h"

namespace {

using adapters::writeAll;

// Listed in the order of their exit statuses.
enum class Result { kAccepted, kWrongAnswer, kPresentationError, kFailure };

struct ResultForm {
  int exitStatus;
  const char* prefix;      // in front of the message on stderr or in a plain result file
  const char* xmlOutcome;  // the outcome attribute of an XML result
};

constexpr ResultForm kForms[] = {
    {0, "ok ", "accepted"},
    {1, "wrong answer ", "wrong-answer"},
    {2, "wrong output format ", "presentation-error"},
    {3, "FAIL ", "fail"},
};

constexpr const char* kUsage =
    "usage: clearjudge-testlib <input> <output> <answer> [<result-file> [-appes]]";

constexpr platform::ProgramHelp kHelp{
    "clearjudge-testlib",
    "usage: clearjudge-testlib <input> <output> <answer> [<result-file> [-appes]]\n"
    "A checker by the common checker library's convention: judges the transfer list\n"
    "<output> against the test <input>; <answer> must be there, but is never read.\n"
    "Exit status 0 accepted, 1 wrong answer, 2 presentation error, 3 failure of the\n"
    "judge's side; the line that says why goes to standard error, or into\n"
    "<result-file> (as XML with -appes). Options:\n"};

const ResultForm& formOf(Result result) { return kForms[static_cast<int>(result)]; }

// Who is at fault is decided here: an answer that cannot be read is a presentation error,
// a valid answer that does not settle the accounts a wrong answer.
Result resultOf(checker::Finding finding) {
  switch (finding) {
    case checker::Finding::kSettled:
      return Result::kAccepted;
    case checker::Finding::kInvalidBank:
    case checker::Finding::kUncleanAccount:
    case checker::Finding::kOutOfRange:
    case checker::Finding::kOwnStreamAnswer:
      return Result::kWrongAnswer;
    case checker::Finding::kNoAnswer:
    case checker::Finding::kMalformedAnswer:
      return Result::kPresentationError;
    case checker::Finding::kJudgeFailure:
      break;
  }
  return Result::kFailure;
}

std::string xmlResult(const ResultForm& form, const std::string& message) {
  return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"") +
         form.xmlOutcome + "\">" + adapters::xmlEscaped(message) + "</result>";
}

// Reports the result on stderr, or in the result file at `resultPath` when it is not null,
// and returns the exit status.
int report(Result result, std::string_view message, const char* resultPath, bool xml) {
  const ResultForm& form = formOf(result);
  const std::string line = adapters::oneLine(message);
  if (resultPath == nullptr) {
    writeAll(STDERR_FILENO, form.prefix + line + "\n");
    return form.exitStatus;
  }
  const int error =
      adapters::writeWholeFile(resultPath, xml ? xmlResult(form, line) : form.prefix + line + "\n");
  if (error != 0) {
    writeAll(STDERR_FILENO, formOf(Result::kFailure).prefix + adapters::fileLabel(resultPath) +
                                ": cannot write the result: " + std::strerror(error) + "\n");
    return formOf(Result::kFailure).exitStatus;
  }
  return form.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start =
      platform::startProgram(argc, argv, kHelp, formOf(Result::kFailure).exitStatus);
  if (start.exitStatus) return *start.exitStatus;
  const bool xml = argc == 6 && ::strcasecmp(argv[5], "-appes") == 0;
  if (argc < 4 || argc > 6 || (argc == 6 && !xml)) {
    return report(Result::kFailure, kUsage, nullptr, false);
  }
  const checker::Outcome outcome = adapters::judgeFiles({argv[1], argv[3], argv[2]});
  return report(resultOf(outcome.finding), outcome.detail, argc >= 5 ? argv[4] : nullptr, xml);
}
