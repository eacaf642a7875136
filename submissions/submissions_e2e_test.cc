// Each submission run as a judge runs it, on every test of the set on stdin, and its answers
// judged by the built clearjudge and clearjudge-testlib (which judges by the statement's rules,
// as every adapter does). It must never crash. A wrong submission must be rejected by the
// adapter, with its own kind of fault, on at least one test, where clearjudge gives the verdict
// recorded for it: "Cleaning OK!" for those that only the statement's rules reject, which
// clearjudge then accepts on every test. An accepted submission is accepted by both on every
// test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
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
const std::string kTestvalidate = testsupport::programUnderTest(TESTVALIDATE_PATH);

constexpr const char* kOk = "Cleaning OK!\r\n";
constexpr const char* kNotCleaned = "Bank account not cleaned!\r\n";
constexpr const char* kInvalid = "Ivalid bank number!\r\n";

struct Submission {
  const char* name;
  const char* verdict;  // clearjudge's verdict line where the adapter rejects it
  int testlibStatus;    // 0: accepted, 1: wrong answer, 2: presentation error
  int cmsScore;         // its score for the task under CMS
  const char* reason;   // a part of clearjudge-testlib's message
};

void PrintTo(const Submission& s, std::ostream* out) { *out << s.name; }

// clang-format off
const Submission kWrongAnswers[] = {
    // name                           verdict      testlib  CMS  reason
    {"pays-nothing",                  kNotCleaned, 1,       0,   "left to"},
    // Subtask 2's points: no bank there both owes and is owed.
    {"pays-debts-as-written",         kNotCleaned, 1,       15,  "too much"},
    // Subtasks 1 and 3: at most 1000 banks.
    {"table-up-to-1000-banks",        kNotCleaned, 1,       45,  "left to"},
    {"names-bank-n-plus-1",           kInvalid,    1,       0,   "unknown pay"},
    {"ends-inside-last-transfer",     kNotCleaned, 2,       0,   "is cut short"},
    {"count-larger-than-transfers",   kNotCleaned, 2,       0,   "is missing"},
    {"wrong-way-negative",            kNotCleaned, 1,       0,   "below 1"},
    // Rejected by the statement's rules only.
    {"extra-transfer-of-zero",        kOk,         1,       0,   "pays '0': below 1"},
    {"amounts-plus-2-32",             kOk,         1,       0,   "too large"},
    {"payer-plus-2-32",               kOk,         1,       0,   "unknown payer"},
    {"amounts-add-up-2-32-more",      kOk,         1,       0,   "paid 4294967296 too much"},
    {"passes-on-hidden-by-negative",  kOk,         1,       0,   "pays '-1': below 1"},
};
const Submission kAccepted[] = {
    {"largest-debtor-first",          kOk,         0,       100, "is settled"},
    {"crlf-tabs-blank-lines",         kOk,         0,       100, "is settled"},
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

// How each test of the set went for one submission.
struct Judged {
  std::string test;     // its path in the set, as "secret/NAME.in"
  std::string verdict;  // clearjudge's
  testsupport::RunResult testlib;
};

// The points of each subtask, in their order: the first number of each line of
// problem/subtasks.txt that is not a comment.
std::vector<int> subtaskPoints() {
  std::ifstream file(SUBTASKS_FILE);
  std::vector<int> points;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int worth = 0;
    EXPECT_TRUE(fields >> worth) << line;
    points.push_back(worth);
  }
  EXPECT_FALSE(points.empty()) << SUBTASKS_FILE;
  return points;
}

// The secret tests that count in each subtask, as testvalidate --subtask K finds them.
const std::vector<std::set<std::string>>& subtaskTests() {
  static const std::vector<std::set<std::string>> tests = [] {
    std::vector<std::set<std::string>> found(subtaskPoints().size());
    for (const auto& entry : std::filesystem::directory_iterator(setDir() + "/secret")) {
      if (entry.path().extension() != ".in") continue;
      const std::string test = testsupport::readFile(entry.path().string());
      testsupport::ScopedTempDir dir;
      for (std::size_t subtask = 0; subtask < found.size(); ++subtask) {
        const testsupport::RunResult run = testsupport::runProgram(
            kTestvalidate, {"--subtask", std::to_string(subtask + 1)}, dir.path(), &test);
        EXPECT_TRUE(run.status == 42 || run.status == 43) << run.err;
        if (run.status == 42) found[subtask].insert("secret/" + entry.path().filename().string());
      }
    }
    return found;
  }();
  return tests;
}

// The score under CMS: the points of every subtask whose tests the adapter all accepts.
int cmsScore(const std::vector<Judged>& judged) {
  std::set<std::string> failed;
  for (const Judged& j : judged) {
    if (j.testlib.status != 0) failed.insert(j.test);
  }
  const std::vector<int> points = subtaskPoints();
  int score = 0;
  for (std::size_t subtask = 0; subtask < points.size(); ++subtask) {
    const std::set<std::string>& tests = subtaskTests()[subtask];
    EXPECT_FALSE(tests.empty()) << "subtask " << subtask + 1;
    const bool passed = std::none_of(tests.begin(), tests.end(), [&](const std::string& test) {
      return failed.contains(test);
    });
    if (passed) score += points[subtask];
  }
  return score;
}

std::vector<Judged> judgeOnEveryTest(const Submission& s) {
  const std::string program = std::string(SUBMISSIONS_DIR) + "/submission-" + s.name;
  std::vector<Judged> judged;
  for (const char* group : {"sample", "secret"}) {
    for (const auto& entry : std::filesystem::directory_iterator(setDir() + "/" + group)) {
      if (entry.path().extension() != ".in") continue;
      const std::string test = testsupport::readFile(entry.path().string());
      SCOPED_TRACE(entry.path().filename().string());
      testsupport::ScopedTempDir dir;
      const testsupport::RunResult run = testsupport::runProgram(program, {}, dir.path(), &test);
      EXPECT_EQ(run.status, 0) << run.err;  // never a crash
      if (run.status != 0) continue;

      testsupport::writeFile(dir.path() + "/bank.inp", test);
      testsupport::writeFile(dir.path() + "/bank.out", run.out);
      testsupport::writeFile(dir.path() + "/jury.ans", "");
      const testsupport::RunResult clearjudge =
          testsupport::runProgram(kClearjudge, {}, dir.path());
      EXPECT_EQ(clearjudge.status, 0) << clearjudge.err;
      const testsupport::RunResult testlib = testsupport::runProgram(
          kClearjudgeTestlib, {"bank.inp", "bank.out", "jury.ans"}, dir.path());
      EXPECT_NE(testlib.status, 3) << testlib.err;  // never the judge's fault
      judged.push_back({std::string(group) + "/" + entry.path().filename().string(),
                        testsupport::readFile(dir.path() + "/bank.err"), testlib});
    }
  }
  EXPECT_FALSE(judged.empty());
  return judged;
}

bool asRecorded(const Submission& s, const Judged& j) {
  return j.verdict == s.verdict && j.testlib.status == s.testlibStatus &&
         j.testlib.err.find(s.reason) != std::string::npos;
}

class WrongSubmission : public testing::TestWithParam<Submission> {};

TEST_P(WrongSubmission, RejectedWithItsKindOfFault) {
  const Submission& s = GetParam();
  int rejectedAsRecorded = 0;
  const std::vector<Judged> judged = judgeOnEveryTest(s);
  EXPECT_EQ(cmsScore(judged), s.cmsScore);
  for (const Judged& j : judged) {
    rejectedAsRecorded += asRecorded(s, j);
    // What only the statement's rules reject, clearjudge accepts wherever it is run.
    if (std::string(s.verdict) == kOk) {
      EXPECT_EQ(j.verdict, kOk) << j.test;
    }
  }
  EXPECT_GE(rejectedAsRecorded, 1);
}

class AcceptedSubmission : public testing::TestWithParam<Submission> {};

TEST_P(AcceptedSubmission, AcceptedOnEveryTest) {
  const Submission& s = GetParam();
  const std::vector<Judged> judged = judgeOnEveryTest(s);
  EXPECT_EQ(cmsScore(judged), s.cmsScore);
  for (const Judged& j : judged) {
    EXPECT_TRUE(asRecorded(s, j)) << j.test << ": " << j.verdict << j.testlib.err;
  }
}

std::string submissionName(const testing::TestParamInfo<Submission>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Submissions, WrongSubmission, testing::ValuesIn(kWrongAnswers),
                         submissionName);
INSTANTIATE_TEST_SUITE_P(Submissions, AcceptedSubmission, testing::ValuesIn(kAccepted),
                         submissionName);

}  // namespace
