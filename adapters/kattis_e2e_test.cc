// clearjudge-kattis run as an output validator of the problem package format is run:
//   clearjudge-kattis <input> <answer> <feedback_dir> [extra arguments] < contestant_output

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/system_error.h"

namespace adapters_e2e {
namespace {

using testsupport::maskSystemErrors;
using testsupport::readFile;
using testsupport::runProgram;
using testsupport::RunResult;

const std::string kProgram = testsupport::programUnderTest(KATTIS_ADAPTER_PATH);
// Listed in the order in which entries() must give them, since vectors are compared element by
// element; a third file in the directory fails the comparison too.
const std::vector<std::string> kFeedbackFiles = {"judgemessage.txt", "teammessage.txt"};
// fail() puts the program's name in front of the usage text and one line end behind it, so the
// name stands here twice.
const std::string kUsage =
    "clearjudge-kattis: usage: clearjudge-kattis <input> <answer> <feedback_dir> [arguments] < "
    "contestant_output\n";

// The contestant's answer is kept apart from `args` because this program reads it from standard
// input. `args` holds what follows the program's name, so a case can leave arguments out or add
// some.
RunResult validate(const Layout& layout, const std::vector<std::string>& args,
                   const std::string& answer) {
  return runProgram(kProgram, args, layout.work(), &answer, kTimeoutSeconds);
}

// Checks a run that reached a verdict: its exit status and both feedback files, exactly.
void expectFeedback(const Layout& layout, const RunResult& run, const std::string& feedback,
                    int status, const std::string& judgeMessage, const std::string& teamMessage) {
  EXPECT_EQ(run.status, status);
  // The program writes to stderr only when it fails, so a run with a verdict must leave both
  // streams empty.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  // A failed ASSERT leaves only this helper, not the calling test: the files are read only when
  // both are there.
  ASSERT_EQ(layout.entries(feedback), kFeedbackFiles);  // and no score.txt
  // The file names are fixed while `feedback` serves only for the listing, so a caller must have
  // made its directory under the name "feedback".
  EXPECT_EQ(readFile(layout.absolute("feedback/judgemessage.txt")), judgeMessage + "\n");
  EXPECT_EQ(readFile(layout.absolute("feedback/teammessage.txt")), teamMessage + "\n");
}

TEST(KattisAdapter, ReportsEveryJudgingByExitStatusAndFeedbackFiles) {
  for (const JudgingCase& c : judgingCases()) {
    if (!c.answer) continue;  // standard input is always there
    SCOPED_TRACE(c.name);
    Layout layout;
    const std::string feedback = layout.putDirectory("feedback");
    // The jury's file holds a settling answer in every case, so a wrong verdict can only come from
    // standard input.
    const RunResult run = validate(
        layout, {layout.put("test.in", c.test), layout.put("jury.ans", kSettles), feedback},
        *c.answer);
    // main returns on a failed outcome before it writes any feedback, so the directory must still
    // be empty.
    if (c.expect == Expect::kJudgeFailure) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "clearjudge-kattis: " + std::string(c.detail) + "\n");
      EXPECT_EQ(layout.entries(feedback), std::vector<std::string>{});
    } else {
      // This format has one status for a rejected answer: a wrong one and an unreadable one both
      // end with 43, and only the messages tell them apart.
      expectFeedback(layout, run, feedback, c.expect == Expect::kAccepted ? 42 : 43, c.detail,
                     c.verdict);
    }
    // The working directory must stay empty as well: feedback belongs in the named directory and
    // nowhere else.
    EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
  }
}

// The program joins directory and file name itself and adds a '/' only when the name does not end
// in one. Both spellings must lead to the same two files, for a relative and for an absolute name.
TEST(KattisAdapter, WritesIntoTheFeedbackDirectoryWithOrWithoutATrailingSlash) {
  for (const bool absolute : {false, true}) {
    for (const char* slash : {"", "/"}) {
      Layout layout;
      const std::string feedback =
          (absolute ? layout.absolute("feedback") : layout.putDirectory("feedback")) + slash;
      // absolute() only forms a name, unlike putDirectory(), so in this case the directory still
      // has to be made before the run.
      if (absolute) layout.putDirectory("feedback");
      SCOPED_TRACE(feedback);
      const RunResult run = validate(
          layout, {layout.put("test.in", kChainTest), layout.put("jury.ans", kSettles), feedback},
          kPassesThrough);
      expectFeedback(layout, run, feedback, 43,
                     "bank 2 paid 10 too much",
                     "Bank account not cleaned!");
    }
  }
}

// Only fewer than three arguments are refused; these six pass, and the last three change nothing.
// The jury's file is empty here, which must not matter either, as it is never read.
TEST(KattisAdapter, IgnoresExtraArguments) {
  Layout layout;
  const std::string feedback = layout.putDirectory("feedback");
  const RunResult run = validate(layout,
                                 {layout.put("test.in", kChainTest), layout.put("jury.ans", ""),
                                  feedback, "case_sensitive", "float_tolerance", "1e-6"},
                                 kSettles);
  expectFeedback(layout, run, feedback, 42, "every account of the 3 banks is settled",
                 "Cleaning OK!");
}

TEST(KattisAdapter, OutcomeFollowsStandardInputNotTheJurysAnswer) {
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string feedback = layout.putDirectory("feedback");
  // The two runs swap the answers between the jury's file and standard input, and the status must
  // swap with them. The second run finds the feedback files of the first and must still be able to
  // write its own, or it would end with 1.
  RunResult run =
      validate(layout, {test, layout.put("settles.txt", kSettles), feedback}, kPassesThrough);
  EXPECT_EQ(run.status, 43);
  run = validate(layout, {test, layout.put("passes.txt", kPassesThrough), feedback}, kSettles);
  EXPECT_EQ(run.status, 42);
}

TEST(KattisAdapter, FailsWithStatus1WhenTheJudgesSideIsAtFault) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string jury = layout.put("jury.ans", kSettles);
  const std::string feedback = layout.putDirectory("feedback");
  const std::string dir = layout.putDirectory("dir");
  const std::string missing = Layout::relative("missing");
  // Each case spoils one argument and leaves the others good. With the feedback directory missing,
  // judging succeeds and the first write fails; the second is then not tried, so stderr holds one
  // line. The empty name counts as a usage error because inDirectory looks at the last character
  // of the name and needs one to be there.
  const Case kCases[] = {
      {"no test",
       {missing, jury, feedback},
       "clearjudge-kattis: ../in/missing: cannot open the test: No such file or directory\n"},
      {"test is a directory",
       {dir, jury, feedback},
       "clearjudge-kattis: ../in/dir: read failed at byte 0: Is a directory\n"},
      {"no jury's answer",
       {test, missing, feedback},
       "clearjudge-kattis: ../in/missing: cannot open the jury's answer: No such file or "
       "directory\n"},
      {"jury's answer is a directory",
       {test, dir, feedback},
       "clearjudge-kattis: ../in/dir: the jury's answer is a directory\n"},
      {"no feedback directory",
       {test, jury, missing},
       "clearjudge-kattis: ../in/missing/judgemessage.txt: cannot write: No such file or "
       "directory\n"},
      {"two arguments", {test, jury}, kUsage},
      {"an empty feedback directory name", {test, jury, ""}, kUsage},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult run = validate(layout, c.args, kSettles);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // The cases share one feedback directory, so a single look after the loop covers them all: a
  // file left by an earlier run would still be there.
  EXPECT_EQ(layout.entries(feedback), std::vector<std::string>{});
  EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
}

TEST(KattisAdapter, FailsWhenStandardInputCannotBeRead) {
  Layout layout;
  const std::string feedback = layout.putDirectory("feedback");
  // Standard input is a directory here: it can be opened, but the first read fails. That must
  // count as the judge's failure, not as an empty answer, which would blame the contestant.
  const RunResult run =
      runRedirected(layout, layout.putDirectory("dir"), kProgram,
                    {layout.put("test.in", kChainTest), layout.put("jury.ans", ""), feedback});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(maskSystemErrors(run.err),
            maskSystemErrors(
                "clearjudge-kattis: standard input: read failed at byte 0: Is a directory\n"));
  EXPECT_EQ(layout.entries(feedback), std::vector<std::string>{});
}

TEST(KattisAdapter, JudgesA50MegabyteAnswerThroughAPipe) {
  Layout layout;
  const std::string feedback = layout.putDirectory("feedback");
  // A pipe has no size to ask for and delivers its data in pieces, so the whole answer is judged
  // only if the program keeps reading until the end of input.
  const RunResult run =
      runPiped(layout, layout.put("big.out", bigAnswer()), kProgram,
               {layout.put("test.in", bigTest()), layout.put("jury.ans", ""), feedback});
  expectFeedback(layout, run, feedback, 42, "every account of the 2 banks is settled",
                 "Cleaning OK!");
}

}  // namespace
}  // namespace adapters_e2e
