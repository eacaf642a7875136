// clearjudge-cms run as the contest management system runs a checker:
//   clearjudge-cms <input> <correct_output> <contestant_output>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"

namespace adapters_e2e {
namespace {

using testsupport::runProgram;
using testsupport::RunResult;

const std::string kProgram = testsupport::programUnderTest(CMS_ADAPTER_PATH);
const std::string kUsage =
    "clearjudge-cms: usage: clearjudge-cms <input> <correct_output> <contestant_output>\n";

// The program runs in the layout's work directory, so arguments such as "../in/test.in" resolve
// there and come back unchanged in the messages compared below.
RunResult check(const Layout& layout, const std::vector<std::string>& args) {
  return runProgram(kProgram, args, layout.work(), nullptr, kTimeoutSeconds);
}

TEST(CmsAdapter, ReportsEveryJudgingAsAScoreAndTwoLinesOfStderr) {
  for (const JudgingCase& c : judgingCases()) {
    SCOPED_TRACE(c.name);
    Layout layout;
    if (c.answer) layout.put("team.out", *c.answer);
    const RunResult run =
        check(layout, {layout.put("test.in", c.test), layout.put("jury.ans", kSettles),
                       Layout::relative("team.out")});
    const std::string detail = c.detail;
    if (c.expect == Expect::kJudgeFailure) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "clearjudge-cms: " + detail + "\n");
      EXPECT_EQ(run.out, "");
    } else {
      // A wrong answer and an unreadable one both give 0.0 with status 0; only the detail on the
      // second stderr line tells them apart.
      const bool accepted = c.expect == Expect::kAccepted;
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, accepted ? "1.0\n" : "0.0\n");
      EXPECT_EQ(run.err, std::string(accepted ? "translate:success\n" : "translate:wrong\n") +
                             "ADMIN_MESSAGE: " + detail + "\n");
    }
    // The work directory starts empty, so an entry here would be a file the program left behind.
    EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
  }
}

// The same two files change places. With the list that passes money through bank 2 in the third
// slot the score is 0.0, with the settling list there it is 1.0, so reading the wrong slot would
// flip both results.
TEST(CmsAdapter, OutcomeFollowsTheContestantsSlotNotTheJurys) {
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string settles = layout.put("settles.txt", kSettles);
  const std::string passes = layout.put("passes.txt", kPassesThrough);
  EXPECT_EQ(check(layout, {test, settles, passes}).out, "0.0\n");
  EXPECT_EQ(check(layout, {test, passes, settles}).out, "1.0\n");
}

// Each row spoils one argument, or the argument count, and keeps the rest valid. A directory given
// as the test or the contestant's file opens and fails at its first read; in the jury's slot,
// which is not read, it has to be detected separately.
TEST(CmsAdapter, FailsWithoutAScoreWhenTheJudgesSideIsAtFault) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string team = layout.put("team.out", kSettles);
  const std::string jury = layout.put("jury.ans", kSettles);
  const std::string dir = layout.putDirectory("dir");
  const std::string missing = Layout::relative("missing");
  const Case kCases[] = {
      {"no test",
       {missing, jury, team},
       "clearjudge-cms: ../in/missing: cannot open the test: No such file or directory\n"},
      {"test is a directory",
       {dir, jury, team},
       "clearjudge-cms: ../in/dir: read failed at byte 0: Is a directory\n"},
      {"no correct output",
       {test, missing, team},
       "clearjudge-cms: ../in/missing: cannot open the jury's answer: No such file or "
       "directory\n"},
      {"correct output is a directory",
       {test, dir, team},
       "clearjudge-cms: ../in/dir: the jury's answer is a directory\n"},
      {"contestant's output is a directory",
       {test, jury, dir},
       "clearjudge-cms: ../in/dir: read failed at byte 0: Is a directory\n"},
      {"two arguments", {test, jury}, kUsage},
      {"four arguments", {test, jury, team, team}, kUsage},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult run = check(layout, c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// The contestant's file is named as /dev/stdin and arrives through a pipe. The empty jury's file
// shows that its content plays no part in the verdict.
TEST(CmsAdapter, JudgesA50MegabyteAnswerThroughAPipe) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "Windows has no /dev/stdin to name";
  Layout layout;
  const RunResult run =
      runPiped(layout, layout.put("big.out", bigAnswer()), kProgram,
               {layout.put("test.in", bigTest()), layout.put("jury.ans", ""), "/dev/stdin"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1.0\n");
  EXPECT_EQ(run.err, "translate:success\nADMIN_MESSAGE: every account of the 2 banks is settled\n");
}

}  // namespace
}  // namespace adapters_e2e
