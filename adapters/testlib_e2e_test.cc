// clearjudge-testlib run as the judges of the common checker library run a checker:
//   clearjudge-testlib <input> <output> <answer> [<result-file> [-appes]]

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

// Runs the adapter as a separate process and compares its exit status, stderr, stdout and result
// file with what each judging must give. A Layout writes a case's files and names their paths,
// judge() passes those paths to the program, and reportOf() turns the case's expected verdict into
// the status and texts to look for. The loops over judgingCases() make a new Layout per case, so
// no file of one case can serve the next. Later tests cover argument errors, unwritable results,
// odd paths, the open-file limit and piped input.
const std::string kProgram = testsupport::programUnderTest(TESTLIB_ADAPTER_PATH);
// Compared byte by byte: the spaces around '=' mean nothing to an XML parser, so parseXml() alone
// would not notice if they changed.
const std::string kXmlHead =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"";

// Restates the adapter's own table of forms, so that a change there fails here. Each prefix ends
// in a space because the detail is appended directly: "ok " + "every account..." + newline.
struct Report {
  int status;
  const char* prefix;
  const char* xmlOutcome;
};

// There is no default label, so a compiler that warns about unhandled enumerators can point out a
// new Expect value. kJudgeFailure breaks out to the last return, which gives every path a value.
Report reportOf(Expect expect) {
  switch (expect) {
    case Expect::kAccepted:
      return {0, "ok ", "accepted"};
    case Expect::kWrongAnswer:
      return {1, "wrong answer ", "wrong-answer"};
    case Expect::kUnreadable:
      return {2, "wrong output format ", "presentation-error"};
    case Expect::kJudgeFailure:
      break;
  }
  return {3, "FAIL ", "fail"};
}

// Lays out the case's files (the jury's slot holding an accepting answer) and returns the
// first three arguments: <input> <output> <answer>.
std::vector<std::string> slots(const Layout& layout, const JudgingCase& c) {
  // A case without an answer writes no team.out, yet its path is still passed, so the program
  // meets a missing file.
  if (c.answer) layout.put("team.out", *c.answer);
  // With a settling list in the jury's slot, a program that judged the wrong slot would accept the
  // cases that expect a wrong answer, and fail here.
  return {layout.put("test.in", c.test), Layout::relative("team.out"),
          layout.put("jury.ans", kSettles)};
}

// The program starts in layout.work(), from which the paths of Layout::relative() lead to the
// files; messages therefore show them as ../in/<name>.
RunResult judge(const Layout& layout, const std::vector<std::string>& args) {
  return runProgram(kProgram, args, layout.work(), nullptr, kTimeoutSeconds);
}

TEST(TestlibAdapter, ReportsEveryJudgingOnStderrWithItsExitStatus) {
  for (const JudgingCase& c : judgingCases()) {
    SCOPED_TRACE(c.name);
    Layout layout;
    const RunResult run = judge(layout, slots(layout, c));
    const Report report = reportOf(c.expect);
    EXPECT_EQ(run.status, report.status);
    EXPECT_EQ(run.err, report.prefix + std::string(c.detail) + "\n");
    EXPECT_EQ(run.out, "");
    // No result file was named, so the run must not leave one behind.
    EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
  }
}

TEST(TestlibAdapter, WritesTheMessageIntoTheResultFileInsteadOfStderr) {
  for (const JudgingCase& c : judgingCases()) {
    SCOPED_TRACE(c.name);
    Layout layout;
    std::vector<std::string> args = slots(layout, c);
    args.push_back(Layout::relative("result.txt"));
    // An old file is already there: the exact comparison below fails if the message is appended to
    // it or the old text survives.
    layout.put("result.txt", "a stale result\n");
    const RunResult run = judge(layout, args);
    const Report report = reportOf(c.expect);
    EXPECT_EQ(run.status, report.status);
    EXPECT_EQ(readFile(layout.absolute("result.txt")),
              report.prefix + std::string(c.detail) + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
  }
}

// Checks the raw bytes at both ends, then the parsed content, which parseXml() gives as element
// name, outcome and text on a line each, such as "result", "fail" and the message. System error
// texts are masked on both sides, since they differ between platforms.
void expectXmlResult(const std::string& path, const char* outcome, const std::string& message) {
  const std::string xml = readFile(path);
  // substr() from 0 accepts a file shorter than the head, even an empty one, so a truncated result
  // fails the comparison instead of throwing.
  EXPECT_EQ(xml.substr(0, kXmlHead.size()), kXmlHead);
  EXPECT_TRUE(xml.ends_with("</result>")) << xml;
  EXPECT_EQ(maskSystemErrors(parseXml(path)),
            maskSystemErrors("result\n" + std::string(outcome) + "\n" + message + "\n"))
      << xml;
}

TEST(TestlibAdapter, WritesAWellFormedXmlResultWithAppes) {
  for (const JudgingCase& c : judgingCases()) {
    SCOPED_TRACE(c.name);
    Layout layout;
    std::vector<std::string> args = slots(layout, c);
    args.push_back(Layout::relative("result.xml"));
    args.push_back("-appes");
    const RunResult run = judge(layout, args);
    const Report report = reportOf(c.expect);
    EXPECT_EQ(run.status, report.status);
    EXPECT_EQ(run.err, "");
    expectXmlResult(layout.absolute("result.xml"), report.xmlOutcome, c.detail);
  }
}

// The test file is named but never created, so its path ends up in the failure message. "-APPES"
// in capitals also checks that the option is matched without regard to case.
TEST(TestlibAdapter, EscapesAFailureAboutAPathFullOfMarkupInXml) {
  Layout layout;
  const RunResult run =
      judge(layout, {Layout::relative("a&b<c>\"d.in"), layout.put("team.out", kSettles),
                     layout.put("jury.ans", kSettles), Layout::relative("result.xml"), "-APPES"});
  EXPECT_EQ(run.status, 3);
  // Parsing must give back the markup characters as they were. The path has 17 bytes, all
  // printable, so the label neither cuts nor replaces anything.
  expectXmlResult(layout.absolute("result.xml"), "fail",
                  "../in/a&b<c>\"d.in: cannot open the test: No such file or directory");
}

TEST(TestlibAdapter, OutcomeFollowsTheContestantsSlotNotTheJurys) {
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string settles = layout.put("settles.txt", kSettles);
  const std::string passes = layout.put("passes.txt", kPassesThrough);

  // The two runs use the same files and only swap the last two slots; a program judging the jury's
  // slot would exit with 0 and then 1, the reverse of what is expected.
  RunResult run = judge(layout, {test, passes, settles});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "wrong answer bank 2 paid 10 too much\n");
  run = judge(layout, {test, settles, passes});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "ok every account of the 3 banks is settled\n");
}

TEST(TestlibAdapter, FailsWhenTheJudgesSideIsAtFault) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* err;
  };
  Layout layout;
  const std::string test = layout.put("test.in", kChainTest);
  const std::string team = layout.put("team.out", kSettles);
  const std::string jury = layout.put("jury.ans", kSettles);
  const std::string dir = layout.putDirectory("dir");
  const std::string missing = Layout::relative("missing");
  // The cases below keep usage.c_str(), so this string must outlive them and stay unchanged.
  const std::string usage =
      "FAIL usage: clearjudge-testlib <input> <output> <answer> [<result-file> [-appes]]\n";
  // A directory as test or answer opens but fails at its first read, while the jury's file, which
  // is not read, needs a check of its own. An unreadable contestant's path is a failure (3) here,
  // not a presentation error (2).
  const Case kCases[] = {
      {"no test",
       {missing, team, jury},
       "FAIL ../in/missing: cannot open the test: No such file or directory\n"},
      {"test is a directory",
       {dir, team, jury},
       "FAIL ../in/dir: read failed at byte 0: Is a directory\n"},
      {"no jury's answer",
       {test, team, missing},
       "FAIL ../in/missing: cannot open the jury's answer: No such file or directory\n"},
      {"jury's answer is a directory",
       {test, team, dir},
       "FAIL ../in/dir: the jury's answer is a directory\n"},
      {"answer is a directory",
       {test, dir, jury},
       "FAIL ../in/dir: read failed at byte 0: Is a directory\n"},
      {"two arguments", {test, team}, usage.c_str()},
      {"six arguments", {test, team, jury, "r.xml", "-appes", "x"}, usage.c_str()},
      {"a fifth that is not -appes",
       {test, team, jury, Layout::relative("r.xml"), "-xml"},
       usage.c_str()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult run = judge(layout, c.args);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // Wrong arguments must be rejected before anything is written, even though a result file was
  // named in the fourth place.
  EXPECT_FALSE(testsupport::fileExists(layout.absolute("r.xml")));
  EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
}

// The answer settles the test, so the verdict alone would exit with 0; a result that cannot be
// delivered must turn that into 3, with the reason on stderr.
TEST(TestlibAdapter, FailsOnStderrWhenTheResultFileCannotBeWritten) {
  Layout layout;
  const RunResult run =
      judge(layout, {layout.put("test.in", kChainTest), layout.put("team.out", kSettles),
                     layout.put("jury.ans", kSettles), Layout::relative("no/result.txt")});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "FAIL ../in/no/result.txt: cannot write the result: No such file or directory\n");
}

TEST(TestlibAdapter, NamesAHostileOrLongPathOnOneLine) {
  Layout layout;
  const std::string team = layout.put("team.out", kSettles);
  const std::string jury = layout.put("jury.ans", kSettles);

  RunResult run = judge(layout, {Layout::relative("t\xe9st\r\n.in"), team, jury});
  EXPECT_EQ(run.status, 3);
  // Windows has no name of these bytes: it fails with its own error.
  EXPECT_EQ(
      maskSystemErrors(run.err),
      maskSystemErrors("FAIL ../in/t?st??.in: cannot open the test: No such file or directory\n"));

  // 200 bytes of 'd' and the 13 of "/tests/017.in" far exceed kLabelMax (60), so the label starts
  // with "..." inside the run of d's, whatever folder the layout lives in. A single name of 200
  // bytes stays below the usual limit of 255, so the error is still a missing file.
  const std::string longPath = layout.absolute(std::string(200, 'd') + "/tests/017.in");
  run = judge(layout, {longPath, team, jury});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(isOneLine(run.err)) << run.err;
  EXPECT_TRUE(run.err.starts_with("FAIL ...ddd")) << run.err;
  EXPECT_TRUE(
      run.err.ends_with("d/tests/017.in: cannot open the test: No such file or directory\n"))
      << run.err;
}

// True in a sanitized build (AddressSanitizer, and UndefinedBehaviorSanitizer beside it), whose
// runtime opens files of its own as it checks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature() is tested in an #if of its own, because a preprocessor without it cannot parse
// the call, even after a defined() check in the same condition.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Each file is closed once it is done with, the jury's as soon as it is found there: under a
// judge that allows six open files (the three standard streams and three more), the test and
// the answer are open together, and then the result file alone.
TEST(TestlibAdapter, JudgesWithinSixOpenFiles) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "the shell would limit the launcher";
  if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
  Layout layout;
  // sh -c takes the first word after the script as $0, here the program, and the rest as "$@". A
  // limit of 6 allows descriptors 0 to 5. The final exec replaces the shell, so the limit holds
  // for the adapter itself and the status is its own.
  const RunResult run = testsupport::runTool(
      "/bin/sh",
      // Without what the test runner may have left open among the first descriptors.
      {"-c", R"(exec 3<&- 4<&- 5<&- 6<&- 7<&- 8<&- 9<&- && ulimit -n 6 && exec "$0" "$@")",
       kProgram, layout.put("test.in", kChainTest), layout.put("team.out", kSettles),
       layout.put("jury.ans", kSettles), Layout::relative("result.txt")},
      layout.work(), nullptr, kTimeoutSeconds);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(layout.absolute("result.txt")),
            "ok every account of the 3 banks is settled\n");
}

TEST(TestlibAdapter, JudgesA50MegabyteAnswerThroughAPipe) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "Windows has no /dev/stdin to name";
  Layout layout;
  // One file fills both slots: its content reaches the program as /dev/stdin, and its path stands
  // for the jury's answer, which only has to exist.
  const std::string big = layout.put("big.out", bigAnswer());
  const RunResult run =
      runPiped(layout, big, kProgram, {layout.put("test.in", bigTest()), "/dev/stdin", big});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "ok every account of the 2 banks is settled\n");
}

}  // namespace
}  // namespace adapters_e2e
