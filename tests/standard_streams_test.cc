// The programs of the kit and their standard streams.
//
// Started with some of the standard descriptors closed, as a careless harness may start them
// (`prog 2>&-`), or on Windows by a parent that gives them no handle for one: none of their
// files may become one of them. A verdict file opened as
// descriptor 2 would take the program's error messages, a test opened as descriptor 0 would
// pose as standard input. A program that reads its input from standard input and finds it
// closed fails on the judge's side instead of reading an empty input.
//
// With an input linked to the pipe that the program writes as its standard output or error
// (`bank.out` -> /proc/self/fd/1), which it would read for ever, as it is that pipe's writer:
// such a test or jury's file is a judge-side failure, such an answer is judged unread, as one
// that settles nothing. A link to standard input is read as the judge feeds it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::programUnderTest;

const std::string kOwes10 = "2\r\n1 2 10\r\n0 0 0\r\n";  // bank 1 owes bank 2 10
const std::string kPays10 = "1\r\n1 2 10\r\n";

// The fields in the order a case reads in the table below, whatever padding that leaves.
struct ClosedCase {  // NOLINT(clang-analyzer-optin.performance.Padding)
  const char* name;
  std::string program;
  std::vector<std::string> args;
  const char* closed;  // the descriptors closed at the start, as digits
  bool judgeFiles;     // bank.inp and bank.out that settle, and an accepting jury's answer
  int status;
  std::string errStart;      // the first bytes of stderr, all of it when it ends a line
  const char* writtenName;   // the file the run leaves in its directory, or null for none
  std::string writtenStart;  // that file's first bytes
  bool writtenWhole;         // and they are all of it
};

const ClosedCase kCases[] = {
    // The failure's message goes to the null device, not into the verdict file, which is left
    // empty as after any judge-side failure.
    {"ClearjudgeWithStderrClosedInAnEmptyDirectory",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     "2",
     false,
     2,
     "",
     "bank.err",
     "",
     true},
    {"ClearjudgeWithAllThreeClosed",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     "012",
     true,
     0,
     "",
     "bank.err",
     "Cleaning OK!\r\n",
     true},
    {"KattisWithStdinClosed",
     programUnderTest(KATTIS_ADAPTER_PATH),
     {"bank.inp", "bank.ans", "feedback"},
     "0",
     true,
     1,
     "clearjudge-kattis: standard input: closed: no contestant's output to read\n",
     nullptr,
     "",
     false},
    // The score goes to the null device; nothing the program opened takes its place.
    {"CmsWithStdoutClosed",
     programUnderTest(CMS_ADAPTER_PATH),
     {"bank.inp", "bank.ans", "bank.out"},
     "1",
     true,
     0,
     "translate:success\nADMIN_MESSAGE: ",
     nullptr,
     "",
     false},
    // DMOJ reads the feedback on standard output; closed, it goes to the null device.
    {"DmojWithStdoutClosed",
     programUnderTest(DMOJ_ADAPTER_PATH),
     {"bank.inp", "bank.out", "bank.ans"},
     "1",
     true,
     0,
     "",
     nullptr,
     "",
     false},
    {"TestlibWithStdinAndStdoutClosed",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "bank.out", "bank.ans", "result"},
     "01",
     true,
     0,
     "",
     "result",
     "ok ",
     false},
    {"GridmakerWithAllThreeClosed",
     programUnderTest(GRIDMAKER_PATH),
     {},
     "012",
     false,
     0,
     "",
     "bank.in6",
     "2500\r\n1 2 ",
     false},
    {"ClearsolveWithStdinClosed",
     programUnderTest(CLEARSOLVE_PATH),
     {},
     "0",
     false,
     2,
     "clearsolve: standard input: closed\n",
     nullptr,
     "",
     false},
    {"TestvalidateWithStdinClosed",
     programUnderTest(TESTVALIDATE_PATH),
     {},
     "0",
     false,
     2,
     "testvalidate: standard input: closed\n",
     nullptr,
     "",
     false},
    // As an output visualizer the answer comes on stdin: closed, it is the judge's fault, and
    // no picture is drawn.
    {"ClearviewVisualizerWithStdinClosed",
     programUnderTest(CLEARVIEW_PATH),
     {"bank.inp", "bank.ans", "."},
     "0",
     true,
     2,
     "clearview: standard input: closed: no contestant's output to read\n",
     nullptr,
     "",
     false},
    // The picture goes to the null device, not into a file that took descriptor 1.
    {"ClearviewWithStdoutClosed",
     programUnderTest(CLEARVIEW_PATH),
     {"bank.inp", "bank.out"},
     "1",
     true,
     0,
     "",
     nullptr,
     "",
     false},
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

// Runs the case's program in `dir` with its descriptors closed: by the shell, which closes them
// and then becomes the program, or under a launcher by `starter`, which starts it without them.
testsupport::RunResult runWithClosed(const ClosedCase& c, const std::string& dir,
                                     const std::string& starter) {
  std::vector<std::string> args;
  if (testsupport::underLauncher()) {
    args = {c.closed, c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    return testsupport::runProgram(starter, args, dir);
  }
  std::string closing;
  for (const char* fd = c.closed; *fd != '\0'; ++fd) {
    closing += std::string(" ") + *fd + (*fd == '0' ? "<&-" : ">&-");
  }
  args = {"-c", "exec \"$0\" \"$@\"" + closing, c.program};
  args.insert(args.end(), c.args.begin(), c.args.end());
  return testsupport::runTool("/bin/sh", args, dir);
}

class ClosedDescriptorsTest : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedDescriptorsTest, NoFileTakesTheirPlace) {
  const ClosedCase& c = GetParam();
  // Under a launcher the launcher, not the program, would start with the descriptors closed.
  // The Windows build's helper start_without_handles starts the program with no handle for
  // them instead, which its C runtime takes for closed descriptors.
  const std::string starter = programUnderTest("start_without_handles");
  if (testsupport::underLauncher() && !std::filesystem::exists(starter)) {
    GTEST_SKIP() << "the launcher, not the program, would start with the descriptors closed";
  }
  testsupport::ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() + "/feedback");
  if (c.judgeFiles) {
    testsupport::writeFile(dir.path() + "/bank.inp", kOwes10);
    testsupport::writeFile(dir.path() + "/bank.out", kPays10);
    testsupport::writeFile(dir.path() + "/bank.ans", kPays10);
  }
  std::vector<std::string> namesBefore = testsupport::namesIn(dir.path());

  const testsupport::RunResult result = runWithClosed(c, dir.path(), starter);

  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.out, "");
  if (!c.errStart.empty() && c.errStart.back() == '\n') {
    EXPECT_EQ(result.err, c.errStart);
  } else {
    EXPECT_EQ(result.err.substr(0, c.errStart.size()), c.errStart);
  }
  if (c.writtenName != nullptr) namesBefore.push_back(c.writtenName);
  std::sort(namesBefore.begin(), namesBefore.end());
  EXPECT_EQ(testsupport::namesIn(dir.path()), namesBefore) << "the run leaves its one file, and no other";
  if (c.writtenName != nullptr) {
    const std::string written = testsupport::readFile(dir.path() + "/" + c.writtenName);
    if (c.writtenWhole) {
      EXPECT_EQ(written, c.writtenStart);
    } else {
      EXPECT_EQ(written.substr(0, c.writtenStart.size()), c.writtenStart);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/feedback")) << "no feedback on a failure";
}

INSTANTIATE_TEST_SUITE_P(StandardDescriptors, ClosedDescriptorsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ClosedCase>& row) {
                           return std::string(row.param.name);
                         });

// How the shell runs the program: with its standard output a pipe (to cat, whose output is
// the run's), or its standard error a pipe and its output the null device, or with its
// standard input a pipe fed an answer. The program's exit status goes to the file "status".
const std::string kStdoutPipe = R"({ "$0" "$@"; echo $? >status; } | cat)";
const std::string kStderrPipe = R"({ "$0" "$@" 2>&1 >/dev/null; echo $? >status; } | cat)";
const std::string kStdinPipe = R"(printf '1\r\n1 2 10\r\n' | "$0" "$@"; echo $? >status)";

struct OwnStreamCase {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  const std::string& shell;  // kStdoutPipe, kStderrPipe or kStdinPipe
  const char* linkedName;    // the file that links to the stream
  const char* linkTarget;    // /proc/self/fd/N, /dev/stdout or /dev/stderr
  std::string test;          // bank.inp's bytes, unless it is the linked one
  int status;
  std::string out;                     // the program's stdout, unless it is dropped
  std::string errStart;                // the first bytes of stderr, all of it when it ends a line
  std::optional<std::string> verdict;  // bank.err's bytes, for clearjudge
};

const OwnStreamCase kOwnStreamCases[] = {
    {"ClearjudgeAnswerIsItsStdout",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     kStdoutPipe,
     "bank.out",
     "/proc/self/fd/1",
     kOwes10,
     0,
     "",
     "",
     "Bank account not cleaned!\r\n"},
    {"ClearjudgeAnswerIsItsStderr",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     kStderrPipe,
     "bank.out",
     "/dev/stderr",
     kOwes10,
     0,
     "",
     "",
     "Bank account not cleaned!\r\n"},
    {"ClearjudgeTestIsItsStderr",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     kStderrPipe,
     "bank.inp",
     "/proc/self/fd/2",
     "",
     2,
     "",
     "clearjudge: bank.inp: is this program's own output stream; not read\n",
     ""},
    // The test is read first, so that a broken one stays the judge's fault.
    {"ClearjudgeBrokenTestWinsOverAnAnswerThatIsItsStdout",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     kStdoutPipe,
     "bank.out",
     "/dev/stdout",
     "2\r\n1 2",
     2,
     "",
     "clearjudge: bank.inp: ",
     ""},
    // A link to standard input is read until the judge closes its end.
    {"ClearjudgeAnswerIsItsStdin",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     kStdinPipe,
     "bank.out",
     "/proc/self/fd/0",
     kOwes10,
     0,
     "",
     "",
     "Cleaning OK!\r\n"},
    {"KattisTestIsItsStdout",
     programUnderTest(KATTIS_ADAPTER_PATH),
     {"linked", "bank.ans", "feedback"},
     kStdoutPipe,
     "linked",
     "/proc/self/fd/1",
     "",
     1,
     "",
     "clearjudge-kattis: linked: the test is this program's own output stream; not read\n",
     std::nullopt},
    {"ClearviewTestIsItsStdout",
     programUnderTest(CLEARVIEW_PATH),
     {"linked"},
     kStdoutPipe,
     "linked",
     "/proc/self/fd/1",
     "",
     2,
     "",
     "clearview: linked: the test is this program's own output stream; not read\n",
     std::nullopt},
    {"TestlibJuryAnswerIsItsStdout",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "bank.out", "linked"},
     kStdoutPipe,
     "linked",
     "/proc/self/fd/1",
     kOwes10,
     3,
     "",
     "FAIL linked: the jury's answer is this program's own output stream; not read\n",
     std::nullopt},
    {"TestlibAnswerIsItsStdout",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "linked", "bank.ans"},
     kStdoutPipe,
     "linked",
     "/proc/self/fd/1",
     kOwes10,
     1,
     "",
     "wrong answer the answer is the checker's own output; not read\n",
     std::nullopt},
    {"DmojAnswerIsItsStdout",
     programUnderTest(DMOJ_ADAPTER_PATH),
     {"bank.inp", "linked", "bank.ans"},
     kStdoutPipe,
     "linked",
     "/proc/self/fd/1",
     kOwes10,
     1,
     "the answer is the checker's own output; not read",
     "",
     std::nullopt},
    {"CmsAnswerIsItsStdout",
     programUnderTest(CMS_ADAPTER_PATH),
     {"bank.inp", "bank.ans", "linked"},
     kStdoutPipe,
     "linked",
     "/dev/stdout",
     kOwes10,
     0,
     "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: the answer is the checker's own output; not read\n",
     std::nullopt},
};

void PrintTo(const OwnStreamCase& c, std::ostream* os) { *os << c.name; }

class OwnStreamTest : public testing::TestWithParam<OwnStreamCase> {};

TEST_P(OwnStreamTest, IsNeverReadAsAnInput) {
  const OwnStreamCase& c = GetParam();
  if (testsupport::underLauncher()) {
    GTEST_SKIP() << "Windows' C runtime cannot tell one pipe from another";
  }
  testsupport::ScopedTempDir dir;
  const std::string at = dir.path() + "/";
  std::filesystem::create_directory(at + "feedback");
  const std::string linked = c.linkedName;
  if (linked != "bank.inp") testsupport::writeFile(at + "bank.inp", c.test);
  if (linked != "bank.out") testsupport::writeFile(at + "bank.out", kPays10);
  testsupport::writeFile(at + "bank.ans", kPays10);
  ASSERT_EQ(::symlink(c.linkTarget, (at + linked).c_str()), 0);

  std::vector<std::string> args = {"-c", c.shell, c.program};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // A guard against the hang that this mends, not a measure of speed.
  const testsupport::RunResult result =
      testsupport::runTool("/bin/sh", args, dir.path(), nullptr, 20);

  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(testsupport::readFile(at + "status"), std::to_string(c.status) + "\n");
  // With its standard error the pipe, that is what came through, and its output was dropped.
  const bool errPiped = &c.shell == &kStderrPipe;
  const std::string& err = errPiped ? result.out : result.err;
  if (!errPiped) {
    EXPECT_EQ(result.out, c.out);
  }
  if (!c.errStart.empty() && c.errStart.back() == '\n') {
    EXPECT_EQ(err, c.errStart);
  } else {
    EXPECT_EQ(err.substr(0, c.errStart.size()), c.errStart);
  }
  if (c.verdict) {
    EXPECT_EQ(testsupport::readFile(at + "bank.err"), *c.verdict);
  }
}

INSTANTIATE_TEST_SUITE_P(StandardStreams, OwnStreamTest, testing::ValuesIn(kOwnStreamCases),
                         [](const testing::TestParamInfo<OwnStreamCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
