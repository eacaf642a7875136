// Runs the built testvalidate as a judge's tools do: the test on stdin, perhaps with arguments
// of their own, and the exit status as the answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"
#include "testsupport/system_error.h"

namespace {

const std::string kTestvalidate = testsupport::programUnderTest(TESTVALIDATE_PATH);

TEST(Testvalidate, ExitStatusAndReason) {
  struct Case {
    const char* name;
    std::string test;
    std::vector<std::string> args;
    int status;
    const char* err;  // all of stderr
  };
  // clang-format off
  const Case kCases[] = {
      // name                 test                     args              status  stderr
      {"valid", "3\n1 2 5\n0 0 0\n", {}, 42, ""},
      {"arguments ignored", "3\n1 2 5\n0 0 0\n", {"--flag", "x"}, 42, ""},
      {"CR LF", "3\r\n1 2 5\r\n0 0 0\r\n", {}, 43,
       "testvalidate: line 1, column 2: expected LF, found CR\n"},
      {"empty", "", {}, 43,
       "testvalidate: line 1, column 1: the bank count: expected a digit, found the end of the "
       "file\n"},
      // A subtask's constraint, only when it is asked for; other arguments still ignored.
      {"11 banks, the full limits", "11\n0 0 0\n", {}, 42, ""},
      {"11 banks, subtask 1", "11\n0 0 0\n", {"x", "--subtask", "1"}, 43,
       "testvalidate: line 1, column 1: the bank count 11 is beyond subtask 1's limit of 10\n"},
      {"11 banks, subtask 3", "11\n0 0 0\n", {"--subtask=3"}, 42, ""},
      {"a bank both owes and is owed, subtask 2", "3\n1 2 5\n2 3 5\n0 0 0\n",
       {"--subtask", "2"}, 43,
       "testvalidate: line 3, column 1: bank 2 both owes and is owed, which subtask 2 rules out\n"},
      {"no subtask number", "3\n1 2 5\n0 0 0\n", {"--subtask"}, 2,
       "testvalidate: --subtask takes the number of a subtask, 1 to 4, not ''\n"},
      {"no subtask 5", "3\n1 2 5\n0 0 0\n", {"--subtask", "5"}, 2,
       "testvalidate: --subtask takes the number of a subtask, 1 to 4, not '5'\n"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    const testsupport::RunResult run =
        testsupport::runProgram(kTestvalidate, c.args, dir.path(), &c.test);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// A test that cannot be read is neither valid nor invalid: the validator fails, with the
// system's reason, and does not wait for more.
TEST(Testvalidate, ADirectoryOnStdinIsAFailedRead) {
  testsupport::ScopedTempDir dir;
  const testsupport::RunResult run =
      testsupport::runProgramWithStdinFrom(kTestvalidate, {}, dir.path(), dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testsupport::maskSystemErrors(run.err),
            testsupport::maskSystemErrors(
                "testvalidate: standard input: read failed: Is a directory\n"));
}

}  // namespace
