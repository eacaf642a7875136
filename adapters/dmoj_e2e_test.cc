// clearjudge-dmoj run as DMOJ's judge runs a bridged checker of type testlib:
//   clearjudge-dmoj <input_file> <output_file> <answer_file>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"

namespace adapters_e2e {
namespace {

using testsupport::runProgram;
using testsupport::RunResult;

const std::string kProgram = testsupport::programUnderTest(DMOJ_ADAPTER_PATH);
const std::string kUsage = "usage: clearjudge-dmoj <input_file> <output_file> <answer_file>";
// DMOJ's site keeps this many characters of a test case's feedback.
constexpr std::size_t kSiteFeedbackMax = 50;

// kJudgeFailure leaves the switch by break and shares the final return of 3, so the function
// returns a value on each path without a default label.
int exitStatusOf(Expect expect) {
  switch (expect) {
    case Expect::kAccepted:
      return 0;
    case Expect::kWrongAnswer:
      return 1;
    case Expect::kUnreadable:
      return 2;
    case Expect::kJudgeFailure:
      break;
  }
  return 3;
}

RunResult check(const Layout& layout, const std::vector<std::string>& args) {
  return runProgram(kProgram, args, layout.work(), nullptr, kTimeoutSeconds);
}

// DMOJ's feedback is the whole of stdout, so it holds the message alone: no prefix, no line end.
TEST(DmojAdapter, ReportsEveryJudgingAsTheBareMessageOnStdout) {
  for (const JudgingCase& c : judgingCases()) {
    SCOPED_TRACE(c.name);
    Layout layout;
    if (c.answer) layout.put("team.out", *c.answer);
    // The contestant's file comes second and the jury's third, the reverse of the CMS order.
    // Swapped, the program would judge kSettles in place of the case's answer.
    const RunResult run =
        check(layout, {layout.put("test.in", c.test), Layout::relative("team.out"),
                       layout.put("jury.ans", kSettles)});
    EXPECT_EQ(run.status, exitStatusOf(c.expect));
    EXPECT_EQ(run.out, c.detail);
    // The limit is checked for verdicts only. The longest one in the table, the extra output
    // message with its token cut to 12 characters, takes 48 of the 50; messages about a faulty
    // test also carry a file name and position and run longer.
    if (c.expect != Expect::kJudgeFailure) {
      EXPECT_LE(run.out.size(), kSiteFeedbackMax);
    }
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
  }
}

// The file in the second slot decides: the list that leaves bank 2 unclean gives status 1 there
// and has no effect in the third slot, where the run ends with 0.
TEST(DmojAdapter, OutcomeFollowsTheContestantsSlotNotTheJurys) {
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string settles = layout.put("settles.txt", kSettles);
  const std::string passes = layout.put("passes.txt", kPassesThrough);
  EXPECT_EQ(check(layout, {test, passes, settles}).status, 1);
  EXPECT_EQ(check(layout, {test, settles, passes}).status, 0);
}

// Failures use the same channel as verdicts, so the tests expect the message on stdout, bare, with
// status 3 and an empty stderr. The argument count is checked before any file is opened, which is
// why valid paths still end in the usage text.
TEST(DmojAdapter, FailsOnStdoutWhenTheJudgesSideIsAtFault) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  };
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string team = layout.put("team.out", kSettles);
  const std::string jury = layout.put("jury.ans", kSettles);
  const std::string missing = Layout::relative("missing");
  const Case kCases[] = {
      {"no test", {missing, team, jury},
       "../in/missing: cannot open the test: No such file or directory"},
      {"no jury's answer", {test, team, missing},
       "../in/missing: cannot open the jury's answer: No such file or directory"},
      {"two arguments", {test, team}, kUsage},
      {"four arguments", {test, team, jury, Layout::relative("result.txt")}, kUsage},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult run = check(layout, c.args);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
}

}  // namespace
}  // namespace adapters_e2e
