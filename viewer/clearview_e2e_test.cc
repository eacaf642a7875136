// clearview run as a jury runs it on the command line and as a judge runs an output
// visualizer:
//   clearview TEST [ANSWER] > picture.svg
//   clearview <input> <answer> <feedback_dir> [arguments] < team_output
// Every picture is parsed by a real XML parser (Python's), and its title held against what
// clearjudge-kattis says of the same files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/system_error.h"

namespace {

using adapters_e2e::Expect;
using adapters_e2e::kChainTest;
using adapters_e2e::kPassesThrough;
using adapters_e2e::kSettles;
using adapters_e2e::kTimeoutSeconds;
using adapters_e2e::Layout;
using testsupport::readFile;
using testsupport::runProgram;
using testsupport::RunResult;

const std::string kProgram = testsupport::programUnderTest(CLEARVIEW_PATH);
const std::string kKattis = testsupport::programUnderTest(KATTIS_ADAPTER_PATH);
constexpr std::size_t kMaxPictureBytes = 200 * 1000;

// What a real XML parser makes of a picture: the root's tag and the title, one per line, or
// "not well-formed: why".
std::string parsed(const std::string& path) {
  const char* const script =
      "import sys, xml.etree.ElementTree as ET\n"
      "try:\n"
      "    root = ET.parse(sys.argv[1]).getroot()\n"
      "    text = '%s\\n%s\\n' % (root.tag, root.findtext('{http://www.w3.org/2000/svg}title'))\n"
      "except ET.ParseError as error:\n"
      "    text = 'not well-formed: %s\\n' % error\n"
      "sys.stdout.buffer.write(text.encode('ascii', 'backslashreplace'))\n";
  return testsupport::runTool(PYTHON3_PATH, {"-c", script, path}, "/", nullptr, kTimeoutSeconds)
      .out;
}

std::string svgTitled(const std::string& title) {
  return "{http://www.w3.org/2000/svg}svg\n" + title + "\n";
}

// The title a picture must have after clearjudge-kattis's run in `feedback`, which exited with
// `status`: its verdict, its team message (the verdict line) and its judge message (the
// reason).
std::string titleAfter(const Layout& layout, const RunResult& kattis, const std::string& feedback) {
  const auto line = [&](const char* name) {
    std::string text = readFile(layout.absolute(feedback + "/" + name));
    if (!text.empty()) text.pop_back();  // its line feed
    return text;
  };
  return std::string(kattis.status == 42 ? "Accepted" : "Wrong answer") + " (" +
         line("teammessage.txt") + "): " + line("judgemessage.txt");
}

TEST(Clearview, AsAnOutputVisualizerSaysWhatTheOutputValidatorSays) {
  for (const adapters_e2e::JudgingCase& c : adapters_e2e::judgingCases()) {
    if (!c.answer) continue;  // standard input is always there
    SCOPED_TRACE(c.name);
    Layout layout;
    const std::vector<std::string> files = {layout.put("test.in", c.test),
                                            layout.put("jury.ans", kSettles)};
    const std::string checked = layout.putDirectory("checked");
    const RunResult kattis = runProgram(kKattis, {files[0], files[1], checked, "case_sensitive"},
                                        layout.work(), &*c.answer, kTimeoutSeconds);
    const std::string feedback = layout.putDirectory("feedback");
    const RunResult run = runProgram(kProgram, {files[0], files[1], feedback, "case_sensitive"},
                                     layout.work(), &*c.answer, kTimeoutSeconds);
    EXPECT_EQ(run.out, "");
    if (c.expect == Expect::kJudgeFailure) {
      ASSERT_EQ(kattis.status, 1);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "clearview: " + std::string(c.detail) + "\n");
      EXPECT_EQ(layout.entries(feedback), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(layout.entries(feedback), std::vector<std::string>{"judgeimage.svg"});
    EXPECT_EQ(parsed(layout.absolute("feedback/judgeimage.svg")),
              svgTitled(titleAfter(layout, kattis, "checked")));
    EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
  }
}

TEST(Clearview, OnTheCommandLineDrawsOnStandardOutput) {
  struct Case {
    const char* name;
    std::vector<std::string> answer;  // empty: the test alone; "-": the answer on stdin
    std::string stdinBytes;
    std::string title;
  };
  const std::vector<Case> cases = {
      // name            answer  stdin             title
      {"the test alone", {}, "", "The test: 3 banks"},
      {"an answer file",
       {"team.out"},
       "",
       "Wrong answer (Bank account not cleaned!): bank 2 paid 10 too much"},
      {"the answer on standard input",
       {"-"},
       kSettles,
       "Accepted (Cleaning OK!): every account of the 3 banks is settled"},
      {"a missing answer",
       {"none.out"},
       "",
       "Wrong answer (Bank account not cleaned!): no answer: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout layout;
    std::vector<std::string> args = {layout.put("test.in", kChainTest)};
    layout.put("team.out", kPassesThrough);
    for (const std::string& answer : c.answer) {
      args.push_back(answer == "-" ? answer : Layout::relative(answer));
    }
    const RunResult run = runProgram(kProgram, args, layout.work(), &c.stdinBytes, kTimeoutSeconds);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    layout.put("picture.svg", run.out);
    const std::string found = parsed(layout.absolute("picture.svg"));
    EXPECT_EQ(testsupport::maskSystemErrors(found),
              testsupport::maskSystemErrors(svgTitled(c.title)));
    const std::string title =
        found.substr(found.find('\n') + 1, found.size() - found.find('\n') - 2);
    EXPECT_NE(run.out.find(">" + title + "</text>"), std::string::npos)
        << "the title is not the visible first line";
    EXPECT_EQ(layout.entries("."), std::vector<std::string>{});
  }
}

TEST(Clearview, FailsWithOneLineAndNoPicture) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"no argument",
       {},
       "usage: clearview TEST [ANSWER] > picture.svg, or clearview <input> "
       "<answer> <feedback_dir> [arguments] < team_output"},
      {"a broken test",
       {"../in/broken.in", "../in/team.out"},
       "../in/broken.in: debt 1: payee 4 is not a bank (1..3)"},
      {"a broken test alone",
       {"../in/broken.in"},
       "../in/broken.in: debt 1: payee 4 is not a bank (1..3)"},
      {"a missing test",
       {"../in/none.in"},
       "../in/none.in: cannot open the test: No such file or directory"},
      {"a missing jury file",
       {"../in/test.in", "../in/none.ans", "../in/feedback"},
       "../in/none.ans: cannot open the jury's answer: No such file or directory"},
      {"a missing feedback folder",
       {"../in/test.in", "../in/test.in", "../in/none"},
       "../in/none/judgeimage.svg: cannot write: No such file or directory"},
      {"an empty feedback folder's name",
       {"../in/test.in", "../in/test.in", ""},
       "usage: clearview TEST [ANSWER] > picture.svg, or clearview <input> <answer> "
       "<feedback_dir> [arguments] < team_output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout layout;
    layout.put("test.in", kChainTest);
    layout.put("broken.in", "3\n1 4 10\n0 0 0\n");
    layout.put("team.out", kSettles);
    layout.putDirectory("feedback");
    const RunResult run = runProgram(kProgram, c.args, layout.work(), &kSettles, kTimeoutSeconds);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(testsupport::maskSystemErrors(run.err),
              testsupport::maskSystemErrors("clearview: " + c.err + "\n"));
    EXPECT_EQ(layout.entries("../in/feedback"), std::vector<std::string>{});
  }
}

// BAPCtools main names the test by a path relative to its own working directory and runs the
// visualizer in the feedback folder: a relative test that is not there is the one of its name
// beside the jury's answer, and only that one.
TEST(Clearview, TakesATestThatIsNotThereFromBesideTheJurysAnswer) {
  Layout layout;
  layout.putDirectory("data");
  layout.putDirectory("data/sample");
  layout.put("data/sample/1-example.in", kChainTest);
  layout.put("data/sample/1-example.ans", kSettles);
  layout.put("data/sample/2-other.in", kChainTest);
  layout.putDirectory("feedback");
  const std::string jury = layout.absolute("data/sample/1-example.ans");
  const RunResult run = runProgram(
      kProgram, {"bankclearing/data/sample/1-example.in", jury, layout.absolute("feedback")},
      layout.absolute("feedback"), &kPassesThrough, kTimeoutSeconds);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(parsed(layout.absolute("feedback/judgeimage.svg")),
            svgTitled("Wrong answer (Bank account not cleaned!): bank 2 paid 10 too much"));

  const RunResult other = runProgram(
      kProgram, {"bankclearing/data/sample/2-other.in", jury, layout.absolute("feedback")},
      layout.absolute("feedback"), &kPassesThrough, kTimeoutSeconds);
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(testsupport::maskSystemErrors(other.err),
            testsupport::maskSystemErrors("clearview: bankclearing/data/sample/2-other.in: cannot "
                                          "open the test: No such file or directory\n"));
}

// The largest picture: 30000 banks, each with a rest of its own of ten digits, and an answer
// that pays nothing, so that no two banks look alike and none is settled.
TEST(Clearview, TheLargestPictureStaysWithinItsBound) {
  std::string test = "30000\n";
  for (int bank = 1; bank < 30000; bank += 2) {
    test += std::to_string(bank) + " " + std::to_string(bank + 1) + " " +
            std::to_string(1000000000 - bank) + "\n";
  }
  test += "0 0 0\n";
  for (const std::string& answer : {std::string("0\n"), std::string("1\n1 2 999999999\n")}) {
    Layout layout;
    const RunResult run = runProgram(kProgram, {layout.put("test.in", test), "-"}, layout.work(),
                                     &answer, kTimeoutSeconds);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_LE(run.out.size(), kMaxPictureBytes);
    layout.put("picture.svg", run.out);
    EXPECT_EQ(parsed(layout.absolute("picture.svg")).rfind("{http://www.w3.org/2000/svg}svg\n", 0),
              0u);
  }
}

}  // namespace
