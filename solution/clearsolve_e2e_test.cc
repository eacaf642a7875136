// Runs the built clearsolve as a judge runs a submission, on stdin and stdout or on the files of
// the task's own setting, and has its answers judged by the built clearjudge.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "grid_test_for.h"
#include "random_source.h"
#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"
#include "testsupport/system_error.h"

namespace {

const std::string kClearsolve = testsupport::programUnderTest(CLEARSOLVE_PATH);
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);

// The verdict line of the built clearjudge on `answer` to `test`.
std::string verdict(const std::string& test, const std::string& answer) {
  testsupport::ScopedTempDir dir;
  testsupport::writeFile(dir.path() + "/bank.inp", test);
  testsupport::writeFile(dir.path() + "/bank.out", answer);
  const testsupport::RunResult run = testsupport::runProgram(kClearjudge, {}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  return testsupport::readFile(dir.path() + "/bank.err");
}

// The answer clearsolve writes on stdout to `test` on stdin.
std::string solved(const std::string& test) {
  testsupport::ScopedTempDir dir;
  const testsupport::RunResult run = testsupport::runProgram(kClearsolve, {}, dir.path(), &test);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

void expectAccepted(const std::string& test) {
  const std::string answer = solved(test);
  EXPECT_EQ(answer.find('\r'), std::string::npos);
  EXPECT_EQ(verdict(test, answer), "Cleaning OK!\r\n");
}

TEST(Clearsolve, StandardInputToStandardOutput) {
  const std::string test = testsupport::readFile(EXAMPLES_DIR "/bank.inp");
  EXPECT_EQ(solved(test), "3\n1 2 17\n1 3 8\n4 3 7\n");
  expectAccepted(test);
}

TEST(Clearsolve, FilesOfTheTasksOwnSetting) {
  const std::string test = testsupport::readFile(EXAMPLES_DIR "/bank.inp");
  testsupport::ScopedTempDir dir;
  testsupport::writeFile(dir.path() + "/bank.inp", test);
  testsupport::writeFile(dir.path() + "/bank.out", "an older, longer answer\n");
  const testsupport::RunResult run = testsupport::runProgram(kClearsolve, {"--files"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testsupport::readFile(dir.path() + "/bank.out"), solved(test));
}

TEST(Clearsolve, FailsWithOneLineAndNoAnswer) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* test;  // on stdin, or with --files in bank.inp; null: none
    const char* err;
    bool answerIsADirectory = false;  // with --files, a directory named bank.out
  };
  const Case kCases[] = {
      {"test at fault",
       {},
       "3\n1 4 5\n0 0 0\n",
       "clearsolve: standard input: debt 1: payee 4 is not a bank (1..3)\n"},
      {"bank.inp at fault",
       {"--files"},
       "3\n1 2\n",
       "clearsolve: bank.inp: debt 1: the file ends before the terminator (a debt with payer 0)\n"},
      {"no bank.inp",
       {"--files"},
       nullptr,
       "clearsolve: bank.inp: cannot open: No such file or "
       "directory\n"},
      {"bank.out a directory",
       {"--files"},
       "3\n1 2 5\n0 0 0\n",
       "clearsolve: bank.out: cannot create: Is a directory\n",
       true},
      {"unknown argument", {"--file"}, "1\n0 0 0\n", "clearsolve: usage: clearsolve [--files]\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    const bool files = !c.args.empty() && c.args[0] == "--files";
    const std::string test = c.test != nullptr ? c.test : "";
    if (files && c.test != nullptr) testsupport::writeFile(dir.path() + "/bank.inp", test);
    if (c.answerIsADirectory) std::filesystem::create_directory(dir.path() + "/bank.out");
    const testsupport::RunResult run =
        testsupport::runProgram(kClearsolve, c.args, dir.path(), files ? nullptr : &test);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(testsupport::maskSystemErrors(run.err), testsupport::maskSystemErrors(c.err));
    if (!c.answerIsADirectory) {
      EXPECT_FALSE(testsupport::fileExists(dir.path() + "/bank.out"));
    }
  }
}

TEST(Clearsolve, GridTestsOfManySeeds) {
  for (const std::uint32_t seed : {1u, 2u, 1000000000u, 1766000000u, 4294967295u}) {
    SCOPED_TRACE(seed);
    expectAccepted(generator::gridTestFor(seed));
  }
}

// Tests at the limits: the most banks, the most debts, and amounts as large as a bank's totals
// allow.
TEST(Clearsolve, RandomTestsAtTheLimits) {
  generator::RandomSource random;
  random.seed(20261223);
  const auto below = [&random](std::uint32_t bound) {
    return ((random.draw() << 15) | random.draw()) % bound;
  };
  constexpr std::uint32_t kBanks = 30000;

  std::string dense = std::to_string(kBanks) + "\n";
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t payer = 1 + below(kBanks);
    const std::uint32_t payee = 1 + (payer + below(kBanks - 1)) % kBanks;  // not the payer
    dense += std::to_string(payer) + " " + std::to_string(payee) + " " +
             std::to_string(1 + below(10000)) + "\n";
  }
  expectAccepted(dense + "0 0 0\n");

  // Each bank owes once and is owed once, up to 2^31 - 1 in all: a random permutation, drawn
  // by swaps, its cycles the debts.
  std::vector<std::uint32_t> next(kBanks);
  std::iota(next.begin(), next.end(), 1u);
  for (std::uint32_t i = kBanks - 1; i > 0; --i) std::swap(next[i], next[below(i + 1)]);
  std::string large = std::to_string(kBanks) + "\n";
  for (std::uint32_t bank = 1; bank <= kBanks; ++bank) {
    if (next[bank - 1] == bank) continue;
    large += std::to_string(bank) + " " + std::to_string(next[bank - 1]) + " " +
             std::to_string(2147483647 - below(1000000000)) + "\n";
  }
  expectAccepted(large + "0 0 0\n");
}

}  // namespace
