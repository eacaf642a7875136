/*
 * Opens the files of one judging, turns away those that must not be read, and hands the rest to
 * checker::judge() under kStatementRules. The public functions all end in judgePaths(), told
 * whether the answer comes from a path, from standard input or from nowhere, when just the test is
 * loaded. The test is checked first, then the jury's file, then the answer, so a file missing on
 * the judge's side is reported before the contestant's is opened.
 */
#include "judge_files.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "byte_source.h"
#include "file_io.h"
#include "message.h"
#include "problem_files.h"

namespace adapters {

namespace {

// Shared by the calls of judgeFiles() that bring no tables, so two of them must not run at once.
checker::AccountTables accounts;

// A message longer than `detail` is cut to fit, with its ending NUL kept.
[[gnu::format(printf, 1, 2)]] checker::Outcome failure(const char* format, ...) {
  checker::Outcome outcome;
  outcome.finding = checker::Finding::kJudgeFailure;
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(outcome.detail, sizeof outcome.detail, format, args);
  va_end(args);
  return outcome;
}

// Where the contestant's transfer list comes from.
enum class AnswerFrom { kPath, kStandardInput, kNowhere };

checker::Outcome judgePaths(const JudgingPaths& paths, AnswerFrom from,
                            checker::AccountTables& tables) {
  // Both labels must outlive the judging, since FileLabels gets pointers into them.
  const std::string testLabel = fileLabel(paths.test);
  const std::string answerLabel =
      from == AnswerFrom::kPath ? fileLabel(paths.answer) : "standard input";

  const InputFile test(paths.test);
  if (!test.isOpen()) {
    return failure("%s: cannot open the test: %s", testLabel.c_str(), std::strerror(test.error()));
  }
  if (test.isOwnOutputStream()) {
    return failure("%s: the test is this program's own output stream; not read", testLabel.c_str());
  }
  if (test.isTerminal()) {
    return failure("%s: the test is a terminal; not read", testLabel.c_str());
  }
  // The jury's file is open just for these checks and is closed again at the end of this block.
  if (paths.jury != nullptr) {
    const std::string juryLabel = fileLabel(paths.jury);
    const InputFile jury(paths.jury);
    if (!jury.isOpen()) {
      return failure("%s: cannot open the jury's answer: %s", juryLabel.c_str(),
                     std::strerror(jury.error()));
    }
    if (jury.isDirectory()) {
      return failure("%s: the jury's answer is a directory", juryLabel.c_str());
    }
    if (jury.isOwnOutputStream()) {
      return failure("%s: the jury's answer is this program's own output stream; not read",
                     juryLabel.c_str());
    }
    if (jury.isTerminal()) {
      return failure("%s: the jury's answer is a terminal; not read", juryLabel.c_str());
    }
  }

  checker::FdSource testSource(test.fd());
  const checker::FileLabels labels{testLabel.c_str(), answerLabel.c_str()};
  switch (from) {
    case AnswerFrom::kNowhere:
      // No source and error 0: there is no answer to read, and no failed opening to report.
      return checker::judge(testSource, nullptr, tables, 0, labels, kStatementRules);
    case AnswerFrom::kStandardInput: {
      checker::FdSource answerSource(STDIN_FILENO);
      return checker::judge(testSource, &answerSource, tables, 0, labels, kStatementRules);
    }
    case AnswerFrom::kPath:
      break;
  }
  // The contestant's file linked to the pipe this program writes into, or to a terminal, is
  // judged unread.
  const InputFile answer(paths.answer);
  // Nonzero when the answer must stay unread; judge() then gets this code in place of a source.
  const int unread = checker::answerErrorOf(answer.fd(), answer.error());
  checker::FdSource answerSource(answer.fd());
  return checker::judge(testSource, unread == 0 ? &answerSource : nullptr, tables, unread, labels,
                        kStatementRules);
}

}  // namespace

checker::Outcome judgeFiles(const JudgingPaths& paths, checker::AccountTables& tables) {
  return judgePaths(paths, paths.answer != nullptr ? AnswerFrom::kPath : AnswerFrom::kStandardInput,
                    tables);
}

checker::Outcome judgeFiles(const JudgingPaths& paths) { return judgeFiles(paths, accounts); }

checker::Outcome loadTestFile(const char* test, checker::AccountTables& tables) {
  return judgePaths({test, nullptr, nullptr}, AnswerFrom::kNowhere, tables);
}

}  // namespace adapters
