/*
 * Drives validateTest() with in-memory tests and checks the status and the reason it returns. The
 * table of layout rules runs as a parameterized suite, one named test a row. The debt limit and
 * the subtask constraints have tests of their own, for which bigTest() builds the longest inputs.
 * The last test uses a source that scripts its read() results call by call, to check how an
 * interrupted read and the end of the input are treated.
 */
#include "validate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "constraints.h"

namespace validator {
namespace {

struct Case {
  const char* name;
  // A std::string, not a plain pointer, so that a test can hold a NUL byte, as the row that gives
  // an explicit length does.
  std::string test;
  const char* reason;  // nullptr: valid; else a part of the reason
};

std::string bigTest(int debts, const std::string& line) {
  std::string text = "3\n";
  for (int i = 0; i < debts; ++i) text += line;
  return text + "0 0 0\n";
}

// Every rule of the layout, each as the smallest test that breaks it, beside the valid tests
// closest to it.
const Case kCases[] = {
    // name                          test                          reason
    {"one debt", "3\n1 2 5\n0 0 0\n", nullptr},
    {"no debts", "1\n0 0 0\n", nullptr},
    {"largest numbers", "30000\n30000 29999 1000000000\n0 0 0\n", nullptr},

    {"empty file", "", "line 1, column 1: the bank count: expected a digit, found the end"},
    {"bank count 0", "0\n0 0 0\n", "line 1, column 1: the bank count 0 is not in 1..30000"},
    {"bank count above the limit", "30001\n0 0 0\n", "the bank count 30001 is not in 1..30000"},
    {"bank count of many digits", "300000000000000\n0 0 0\n", "the bank count has more digits"},
    {"sign", "+3\n0 0 0\n", "the bank count: expected a digit, found '+'"},
    {"minus", "3\n1 2 -5\n0 0 0\n", "line 2, column 5: the amount: expected a digit, found '-'"},
    {"leading zero", "3\n01 2 5\n0 0 0\n", "line 2, column 1: the payer has a leading zero"},
    {"leading zero in the terminator", "3\n00 0 0\n", "the payer has a leading zero"},
    {"CR LF line ends", "3\r\n1 2 5\r\n0 0 0\r\n", "line 1, column 2: expected LF, found CR"},
    {"tab between numbers", "3\n1\t2 5\n0 0 0\n",
     "line 2, column 2: expected a blank, found a tab"},
    {"two blanks", "3\n1  2 5\n0 0 0\n", "line 2, column 3: the payee: expected a digit, found a"},
    {"blank at the end of a line", "3\n1 2 5 \n0 0 0\n", "expected LF, found a blank"},
    {"blank at the start of a line", " 3\n0 0 0\n", "expected a digit, found a blank"},
    {"empty line", "3\n\n1 2 5\n0 0 0\n",
     "line 2, column 1: the payer: expected a digit, found LF"},
    {"two debts on one line", "3\n1 2 5 2 3 5\n0 0 0\n", "expected LF, found a blank"},
    {"debt cut short", "3\n1 2\n0 0 0\n", "expected a blank, found LF"},
    {"letter", "3\n1 x 5\n0 0 0\n", "the payee: expected a digit, found 'x'"},
    {"byte 26", "3\n1 2 5\n\x1a", "the payer: expected a digit, found byte 0x1a"},
    {"NUL byte", std::string("3\n1 2 5\0\n0 0 0\n", 14), "expected LF, found byte 0x00"},
    {"payer above N", "3\n4 2 5\n0 0 0\n", "line 2, column 1: the payer 4 is not in 0..3"},
    {"payee above N", "3\n1 4 5\n0 0 0\n", "line 2, column 3: the payee 4 is not in 1..3"},
    {"payee 0", "3\n1 0 5\n0 0 0\n", "the payee 0 is not in 1..3"},
    {"bank owes itself", "3\n2 2 5\n0 0 0\n", "line 2, column 3: bank 2 owes itself"},
    {"amount 0", "3\n1 2 0\n0 0 0\n", "the amount 0 is not in 1..1000000000"},
    {"amount above the limit", "3\n1 2 1000000001\n0 0 0\n", "the amount 1000000001 is not in"},
    {"amount of 2^32 + 10", "3\n1 2 4294967306\n0 0 0\n", "the amount 4294967306 is not in"},
    {"a bank owes above 2^31 in all", "3\n1 2 1000000000\n1 3 1000000000\n1 2 147483648\n0 0 0\n",
     "line 4, column 5: bank 1 owes more than 2147483647 in all"},
    {"a bank owes exactly 2^31 - 1 in all",
     "3\n1 2 1000000000\n1 3 1000000000\n1 2 147483647\n0 0 0\n", nullptr},
    {"a bank is owed above 2^31 in all",
     "3\n1 2 1000000000\n3 2 1000000000\n1 2 147483648\n0 0 0\n",
     "bank 2 is owed more than 2147483647 in all"},
    {"no terminator", "3\n1 2 5\n", "line 3, column 1: the payer: expected a digit, found the end"},
    {"terminator 0 5 9", "3\n0 5 9\n", "the terminator's payee 5 is not in 0..0"},
    {"lone 0 at the end", "3\n0\n", "expected a blank, found LF"},
    {"no final line end", "3\n0 0 0", "line 2, column 6: expected LF, found the end of the file"},
    {"CR after the terminator", "3\n0 0 0\r", "expected LF, found CR"},
    {"empty line after the terminator", "3\n0 0 0\n\n",
     "line 3, column 1: LF after the terminator"},
    {"debt after the terminator", "3\n0 0 0\n1 2 5\n", "'1' after the terminator"},
};

// Shown by name when a case fails.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ValidateTest : public testing::TestWithParam<Case> {};

TEST_P(ValidateTest, Rule) {
  const Case& c = GetParam();
  checker::MemorySource source(c.test, 3);  // short pieces, so rules meet refills
  const Validation result = validateTest(source);
  if (c.reason == nullptr) {
    EXPECT_TRUE(result.valid()) << result.reason;
    EXPECT_EQ(result.reason, "");
  } else {
    EXPECT_EQ(result.status, Validation::Status::kInvalid);
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    // testvalidate prints the reason followed by its own line end, so a line end inside it would
    // split the one-line message.
    EXPECT_EQ(result.reason.find('\n'), std::string::npos) << "one line: " << result.reason;
  }
}

// Turns a row's name into a gtest parameter name, which may hold only letters, digits and
// underscores: "bank count 0" becomes "bank_count_0". gtest also rejects duplicates, so two rows
// must not differ in punctuation alone: "a-b" and "a b" would both give "a_b".
std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, ValidateTest, testing::ValuesIn(kCases), caseName);

// The debt limit: exactly kMaxDebtCount debts are fine, one more is not.
TEST(ValidateLimits, DebtCount) {
  // Amounts of 1 keep bank 1's total at 200000, far below kMaxBankTotal, so that the number of
  // debts is the only limit in play.
  const std::string atLimit = bigTest(kMaxDebtCount, "1 2 1\n");
  checker::MemorySource fine(atLimit);
  EXPECT_TRUE(validateTest(fine).valid());

  const std::string aboveLimit = bigTest(kMaxDebtCount + 1, "1 2 1\n");
  checker::MemorySource tooMany(aboveLimit);
  const Validation result = validateTest(tooMany);
  EXPECT_EQ(result.status, Validation::Status::kInvalid);
  EXPECT_NE(result.reason.find("line 200002, column 1: more than 200000 debts"), std::string::npos)
      << result.reason;
}

// Each subtask's constraint at its edges: the largest test it takes, and the smallest step
// beyond, whose reason names the subtask. A test that breaks the full limits is reported as
// without a subtask.
TEST(ValidateSubtask, Constraint) {
  struct SubtaskCase {
    int subtask;
    std::string test;
    const char* reason;  // nullptr: valid; else a part of the reason
  };
  // A ring of payments, gone round three times: i = 0 gives "1 2 7", i = 9 gives "10 1 7", and i =
  // 10 starts again at bank 1. Every bank both owes and is owed, which subtask 1 allows.
  const std::string tenBanks30Debts = [] {
    std::string text = "10\n";
    for (int i = 0; i < 30; ++i)
      text += std::to_string(i % 10 + 1) + " " + std::to_string((i + 1) % 10 + 1) + " 7\n";
    return text + "0 0 0\n";
  }();
  const std::string tenBanks31Debts =
      tenBanks30Debts.substr(0, tenBanks30Debts.size() - 6) + "1 2 7\n0 0 0\n";
  // clang-format off
  const SubtaskCase kSubtaskCases[] = {
      // subtask  test                                  reason
      {1, tenBanks30Debts,                              nullptr},
      {1, "11\n0 0 0\n",                                "line 1, column 1: the bank count 11 is beyond subtask 1's limit of 10"},
      {1, tenBanks31Debts,                              "line 32, column 1: more than 30 debts, subtask 1's limit"},
      {1, "30001\n0 0 0\n",                             "the bank count 30001 is not in 1..30000"},
      {2, "30000\n1 3 5\n2 3 5\n1 4 5\n0 0 0\n",         nullptr},
      {2, "3\n1 2 5\n2 3 5\n0 0 0\n",                   "line 3, column 1: bank 2 both owes and is owed, which subtask 2 rules out"},
      {2, "3\n2 3 5\n1 2 5\n0 0 0\n",                   "line 3, column 3: bank 2 both owes and is owed, which subtask 2 rules out"},
      {2, "2\n1 2 5\n2 1 5\n0 0 0\n",                   "bank 2 both owes and is owed"},
      {3, "1000\n1 2 5\n2 1 5\n0 0 0\n",                nullptr},
      {3, "1001\n0 0 0\n",                              "the bank count 1001 is beyond subtask 3's limit of 1000"},
      {4, "30000\n1 2 5\n2 1 5\n0 0 0\n",               nullptr},
      {4, "3\n1 2 0\n0 0 0\n",                         "the amount 0 is not in 1..1000000000"},
  };
  // clang-format on
  for (const SubtaskCase& c : kSubtaskCases) {
    SCOPED_TRACE("subtask " + std::to_string(c.subtask) + ": " + c.test.substr(0, 40));
    checker::MemorySource source(c.test, 3);
    const Validation result = validateTest(source, c.subtask);
    if (c.reason == nullptr) {
      EXPECT_TRUE(result.valid()) << result.reason;
    } else {
      EXPECT_EQ(result.status, Validation::Status::kInvalid);
      // For subtask 2 the order of the debts decides the column: after "1 2 5", the line "2 3 5"
      // meets bank 2 as payer in column 1, while after "2 3 5", the line "1 2 5" meets it as payee
      // in column 3.
      EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    }
  }
}

// Subtask 3 takes as many debts as the full limits.
TEST(ValidateSubtask, MediumTakesTheMostDebts) {
  const std::string atLimit = bigTest(kMaxDebtCount, "1 2 1\n");
  checker::MemorySource fine(atLimit);
  EXPECT_TRUE(validateTest(fine, 3).valid());
}

// A source whose first read is interrupted by a signal (EINTR) and that, like a terminal, must
// not be read again once it has given its end: the read is retried, the end is the end, and a
// test cut short is invalid, not a failed read.
class InterruptedOnceSource final : public checker::ByteSource {
 public:
  explicit InterruptedOnceSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::ptrdiff_t read(std::span<char> into) override {
    switch (reads_++) {
      case 0:
        errno = EINTR;
        return -1;
      case 1:
        // Copied without looking at the size of `into`, so the text must fit in the caller's
        // buffer: at most 15 bytes here, against the Scanner's 65536.
        std::memcpy(into.data(), bytes_.data(), bytes_.size());
        return static_cast<std::ptrdiff_t>(bytes_.size());
      case 2:
        return 0;  // errno is left as the interrupted read set it, as read(2) leaves it
      default:
        // A read past the end fails with EIO, so a validator that asked again would report
        // kReadFailed for the test cut short: run() turns an invalid result into a failed read
        // when an I/O error is set. The scanner peeks more than once at the end, and its ended_
        // flag keeps those peeks from reading.
        errno = EIO;
        return -1;
    }
  }

 private:
  std::string bytes_;
  // Calls made so far; it is not reset, so each object serves one validation.
  int reads_ = 0;
};

TEST(ValidateSource, InterruptedReadIsRetriedAndTheEndReadOnce) {
  InterruptedOnceSource cutShort("4\n1 2 30\n");
  const Validation invalid = validateTest(cutShort);
  EXPECT_EQ(invalid.status, Validation::Status::kInvalid) << invalid.reason;
  EXPECT_NE(invalid.reason.find("line 3, column 1: the payer: expected a digit, found the end"),
            std::string::npos)
      << invalid.reason;

  InterruptedOnceSource whole("4\n1 2 30\n0 0 0\n");
  EXPECT_TRUE(validateTest(whole).valid());
}

}  // namespace
}  // namespace validator
