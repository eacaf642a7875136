// clearjudge: judges the answer "bank.out" to the test "bank.inp" in the current directory and
// writes the verdict line into "bank.err". Exit status 0 with a verdict, which "bank.err" held
// at the checker's last look; 2, with one line on stderr, when the judge's side is at fault:
// "bank.err" then holds no verdict of this run and is not to be read (whatever stood under
// that name is never written through).

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "judge.h"
#include "platform.h"
#include "problem_files.h"
#include "program_start.h"

namespace {

constexpr int kExitVerdict = 0;
constexpr int kExitJudgeFailure = 2;

constexpr platform::ProgramHelp kHelp{
    "clearjudge",
    "usage: clearjudge\n"
    "Judges the answer bank.out to the test bank.inp, both in the current directory,\n"
    "and writes one of three verdict lines into bank.err there: \"Cleaning OK!\",\n"
    "\"Bank account not cleaned!\" or \"Ivalid bank number!\". Exit status 0 with a\n"
    "verdict; 2, with one line on standard error, when the judge's side is at fault\n"
    "(bank.err then holds no verdict). Arguments are ignored, but for one of these\n"
    "alone:\n"};

checker::AccountTables accounts;

int fail(const char* message) {
  std::fprintf(stderr, "clearjudge: %s\n", message);
  return kExitJudgeFailure;
}

int failErrno(const char* what, int error) {
  char message[160];
  std::snprintf(message, sizeof message, "%s: %s", what, std::strerror(error));
  return fail(message);
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitJudgeFailure);
  if (start.exitStatus) return *start.exitStatus;
  // All three are opened before anything is read, so that a verdict left by an earlier run
  // is gone even when this run fails.
  const int testFd = checker::openInput("bank.inp");
  const int testError = errno;
  const int answerFd = checker::openInput("bank.out");
  const int answerError = errno;
  char why[160];
  const int verdictFd = checker::openVerdictFile("bank.err", why);
  if (verdictFd < 0) return fail(why);
  if (testFd < 0) return failErrno("bank.inp: cannot open", testError);
  // A name linked to the pipe this program writes into would be read for ever, and a terminal
  // until someone typed: the test is then refused, the answer judged unread (after the test,
  // so that a broken test still wins).
  if (checker::isOwnOutputStream(testFd)) {
    return fail("bank.inp: is this program's own output stream; not read");
  }
  if (platform::isTerminal(testFd)) return fail("bank.inp: is a terminal; not read");
  const int unreadAnswer = checker::answerErrorOf(answerFd, answerError);

  checker::FdSource test(testFd);
  checker::FdSource answer(answerFd);
  const checker::Outcome outcome = checker::judge(
      test, answerFd >= 0 && unreadAnswer == 0 ? &answer : nullptr, accounts, unreadAnswer);
  if (outcome.failed()) return fail(outcome.detail);

  if (!checker::writeVerdictFile(verdictFd, "bank.err", checker::verdictLine(outcome.verdict()),
                                 why)) {
    return fail(why);
  }
  return kExitVerdict;
}
