#ifndef ADAPTERS_JUDGE_FILES_H_
#define ADAPTERS_JUDGE_FILES_H_

#include "judge.h"

namespace adapters {

// Contest judges pass the checker its files by path. The adapters open them here and judge
// with the checker's own core, by the rules of the task's statement rather than clearjudge's:
// every number is taken as written, the answer's count must lie in 0..2^31 - 1 and its amounts
// in 1..2^31 - 1, and the accounts are kept exactly; the numbers of both files are tokens that
// white space separates, and a byte 26 is a byte like any other; a test must keep the
// statement's Input; and, as the judges' own checkers do, an answer that would be accepted but
// holds more than white space after its last transfer is rejected (clearjudge never reads that
// far). Only the way a verdict is reported differs from judge to judge.

/// The rules every adapter judges by.
inline constexpr checker::JudgeRules kStatementRules{
    checker::AnswerRest::kMustBeSpace, checker::Arithmetic::kExact, checker::Spelling::kTokens,
    checker::TestLimits::kStatement};

/// The files of one judging, as a judge passes them.
struct JudgingPaths {
  const char* test;    // the debt list
  const char* jury;    // the jury's answer: the checker needs none, but it must be there;
                       // null where no judge passes one (clearview's command line)
  const char* answer;  // the contestant's transfer list; null: read it from standard input
};

/// Judges the contestant's transfer list against the test and returns the outcome, whose
/// detail names each file by its fileLabel() (standard input as "standard input"). A test or a
/// jury's file that cannot be opened, a jury's file that is a directory, or either one that is
/// this program's own output stream (isOwnOutputStream) or a terminal (platform::isTerminal),
/// is a judge-side failure, never read; a contestant's file that cannot be opened is
/// kNoAnswer, as it is for clearjudge, one that is the program's own output stream
/// kOwnStreamAnswer and one that is a terminal kTerminalAnswer, both judged unread; one that
/// settles every account but goes on after its last transfer is kMalformedAnswer. Standard
/// input is read whatever it is. Judged by kStatementRules. Nothing is written anywhere.
checker::Outcome judgeFiles(const JudgingPaths& paths);

/// The same, judged in `tables`, which the caller keeps: once the test is loaded they hold
/// each bank's position where the judging ended (the table of kStatementRules' arithmetic, by
/// the bank numbers 1..N of the outcome's bankCount), the transfers read before a fault taken
/// off and none after it.
checker::Outcome judgeFiles(const JudgingPaths& paths, checker::AccountTables& tables);

/// Loads the test at `test` alone, as judgeFiles() loads it, into `tables`, which then hold
/// each bank's net position. Returns a judge-side failure as judgeFiles() does; else kNoAnswer,
/// whose bankCount is the test's.
checker::Outcome loadTestFile(const char* test, checker::AccountTables& tables);

}  // namespace adapters

#endif  // ADAPTERS_JUDGE_FILES_H_
