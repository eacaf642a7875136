// Each wrong submission run as a judge runs it, on every test of the set on stdin, and its
// answers judged by the built clearjudge and clearjudge-testlib: it must never crash, and must
// be rejected, with its own kind of fault, on at least one test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

const std::string kTestmaker = testsupport::programUnderTest(TESTMAKER_PATH);
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);
const std::string kClearjudgeTestlib = testsupport::programUnderTest(CLEARJUDGE_TESTLIB_PATH);

struct Submission {
  const char* name;
  const char* verdict;  // clearjudge's verdict line
  int testlibStatus;    // 1: wrong answer, 2: presentation error
  const char* reason;   // a part of clearjudge-testlib's message
};

void PrintTo(const Submission& s, std::ostream* out) { *out << s.name; }

// clang-format off
const Submission kSubmissions[] = {
    // name                           verdict                          testlib  reason
    {"pays-debts-as-written",         "Bank account not cleaned!\r\n", 1,       "is not settled"},
    {"names-bank-n-plus-1",           "Ivalid bank number!\r\n",       1,       "is not a bank"},
    {"ends-inside-last-transfer",     "Bank account not cleaned!\r\n", 2,       "the answer ends there"},
    {"count-larger-than-transfers",   "Bank account not cleaned!\r\n", 2,       "the answer ends there"},
};
// clang-format on

// The folder of the test set, made once by the built testmaker.
const std::string& setDir() {
  static const testsupport::ScopedTempDir dir;
  static const bool made = [] {
    const testsupport::RunResult run = testsupport::runProgram(kTestmaker, {"set"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return true;
  }();
  (void)made;
  static const std::string set = dir.path() + "/set";
  return set;
}

class WrongSubmission : public testing::TestWithParam<Submission> {};

TEST_P(WrongSubmission, RejectedWithItsKindOfFault) {
  const Submission& s = GetParam();
  const std::string program = std::string(SUBMISSIONS_DIR) + "/submission-" + s.name;
  int rejectedAsExpected = 0;
  for (const char* group : {"sample", "secret"}) {
    for (const auto& entry : std::filesystem::directory_iterator(setDir() + "/" + group)) {
      if (entry.path().extension() != ".in") continue;
      const std::string test = testsupport::readFile(entry.path().string());
      SCOPED_TRACE(entry.path().filename().string());
      testsupport::ScopedTempDir dir;
      const testsupport::RunResult run = testsupport::runProgram(program, {}, dir.path(), &test);
      ASSERT_EQ(run.status, 0) << run.err;  // a wrong answer, never a crash

      testsupport::writeFile(dir.path() + "/bank.inp", test);
      testsupport::writeFile(dir.path() + "/bank.out", run.out);
      testsupport::writeFile(dir.path() + "/jury.ans", "");
      const testsupport::RunResult judged = testsupport::runProgram(kClearjudge, {}, dir.path());
      ASSERT_EQ(judged.status, 0) << judged.err;
      const std::string verdict = testsupport::readFile(dir.path() + "/bank.err");
      const testsupport::RunResult testlib = testsupport::runProgram(
          kClearjudgeTestlib, {"bank.inp", "bank.out", "jury.ans"}, dir.path());
      EXPECT_NE(testlib.status, 3) << testlib.err;  // never the judge's fault
      rejectedAsExpected += verdict == s.verdict && testlib.status == s.testlibStatus &&
                            testlib.err.find(s.reason) != std::string::npos;
    }
  }
  EXPECT_GE(rejectedAsExpected, 1);
}

std::string submissionName(const testing::TestParamInfo<Submission>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Submissions, WrongSubmission, testing::ValuesIn(kSubmissions),
                         submissionName);

}  // namespace
