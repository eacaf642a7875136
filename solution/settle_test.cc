/*
 * Checks the solver from text to answer and the settling step on its own. Fixed tests compare the
 * answer byte for byte, faulty tests compare the error, and random tests check properties that
 * hold for every answer. Accepted answers also go to the checker's judge, which reads the test
 * text again for itself. The random test then rebuilds the net positions with loadDebts and
 * netAccounts, because a Solution holds only text, and calls settle on them directly.
 */
#include "settle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "accounts.h"
#include "byte_source.h"
#include "judge.h"
#include "random_source.h"
#include "solve.h"

namespace solution {
namespace {

// Judges `answer` to `test` with the checker's core, as clearjudge would.
checker::Finding judged(const std::string& test, const std::string& answer) {
  checker::MemorySource testSource(test);
  checker::MemorySource answerSource(answer);
  const auto accounts = std::make_unique<checker::AccountTables>();
  return checker::judge(testSource, &answerSource, *accounts).finding;
}

// The label "t" is what the errors expected in kFaults start with.
Solution solved(const std::string& test) {
  checker::MemorySource source(test);
  return solve(source, "t");
}

struct Case {
  const char* name;
  std::string test;
  std::string answer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would not show the case's name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The answers, exact: which debtor pays which creditor follows from the merge in bank order.
const Case kCases[] = {
    // name  test  answer
    {"nothing owed", "3\n0 0 0\n", "0\n"},
    {"no banks", "0\n0 0 0\n", "0\n"},
    {"the bundled example, CR LF", "4\r\n1 2 30\r\n2 3 20\r\n3 1 5\r\n4 2 7\r\n0 0 0\r\n",
     "3\n1 2 17\n1 3 8\n4 3 7\n"},
    {"debt passed on through a third bank", "3\n1 2 10\n2 3 10\n0 0 0\n", "1\n1 3 10\n"},
    {"opposite debts", "2\n1 2 10\n2 1 4\n0 0 0\n", "1\n1 2 6\n"},
    {"cycle whose nets are zero", "3\n1 2 10\n2 3 10\n3 1 10\n0 0 0\n", "0\n"},
    {"bank owes itself", "2\n1 1 5\n0 0 0\n", "0\n"},
    {"one debtor, many creditors", "4\n1 2 1\n1 3 2\n1 4 3\n0 0 0\n", "3\n1 2 1\n1 3 2\n1 4 3\n"},
    {"many debtors, one creditor", "4\n2 1 1\n3 1 2\n4 1 3\n0 0 0\n", "3\n2 1 1\n3 1 2\n4 1 3\n"},
    {"the last pair settles the rest", "4\n1 3 5\n2 4 3\n1 4 2\n2 3 1\n0 0 0\n",
     "3\n1 3 6\n1 4 1\n2 4 4\n"},
    {"terminator 0 5 9, then junk", "2\n1 2 7\n0 5 9\nhello", "1\n1 2 7\n"},
    // The positions wrap around as the checker's do: a bank's amounts add up modulo 2^32.
    {"debits that wrap", "2\n1 2 2147483647\n1 2 2147483647\n1 2 12\n0 0 0\n", "1\n1 2 10\n"},
    {"negative amount", "2\n1 2 -5\n0 0 0\n", "1\n2 1 5\n"},
    {"only debtors once wrapped", "3\n1 3 2147483647\n3 1 -1\n2 3 2147483647\n3 2 -1\n0 0 0\n",
     "2\n1 2 -2147483648\n2 2 -2147483648\n"},
    {"only creditors once wrapped", "3\n3 1 2147483647\n1 3 -1\n3 2 2147483647\n2 3 -1\n0 0 0\n",
     "2\n2 1 -2147483648\n2 2 -2147483648\n"},
};

class SettleTest : public testing::TestWithParam<Case> {};

// The exact comparison pins the merge order, and the judge confirms that the expected text itself
// settles the test. In "the last pair settles the rest" banks 1 and 2 owe 7 and 4, banks 3 and 4
// are due 6 and 5: 1 pays 3 its 6, then its last 1 to bank 4, and 2 pays the remaining 4.
TEST_P(SettleTest, AnswerIsExactAndAccepted) {
  const Case& c = GetParam();
  const Solution solution = solved(c.test);
  ASSERT_TRUE(solution.solved) << solution.error;
  EXPECT_EQ(solution.answer, c.answer);
  EXPECT_EQ(judged(c.test, solution.answer), checker::Finding::kSettled);
}

INSTANTIATE_TEST_SUITE_P(Tests, SettleTest, testing::ValuesIn(kCases));

TEST(Solve, FailsWhereTheCheckerFindsTheTestAtFault) {
  struct Fault {
    const char* test;
    const char* error;
  };
  // The last entry, which has no terminator, pins only the label; the others pin the wording too.
  const Fault kFaults[] = {
      // test                   error
      {"", "t: the file is empty: no bank count"},
      {"30001\n0 0 0\n", "t: bank count 30001 is above the limit 30000"},
      {"3\n1 4 5\n0 0 0\n", "t: debt 1: payee 4 is not a bank (1..3)"},
      {"3\n1 2 5\n", "t: "},
  };
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.test);
    const Solution solution = solved(f.test);
    EXPECT_FALSE(solution.solved);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(solution.error.rfind(f.error, 0), 0u) << solution.error;
    EXPECT_EQ(solution.answer, "");
  }
}

// Random tests, small and large, dense and sparse: every answer is accepted, has fewer transfers
// than the banks that take part, and no bank both pays and receives.
TEST(Settle, RandomTestsAreSettledDirectly) {
  generator::RandomSource random;
  random.seed(2026);
  // Two draws are joined because a bound such as 100000 is above 2^15 = 32768. The result lies in
  // 0..bound - 1, so bound must not be 0, and callers add 1 where they need a bank number or an
  // amount.
  const auto below = [&random](std::uint32_t bound) {
    return ((random.draw() << 15) | random.draw()) % bound;
  };
  for (int round = 0; round < 200; ++round) {
    const std::uint32_t bankCount = 1 + below(round < 150 ? 8 : checker::kMaxBank);
    // At most 2999 debts of at most 100000 add up to 299900000, below 2^31, so no position wraps
    // and the checks for positive amounts below can hold.
    const std::uint32_t debtCount = below(round % 2 == 0 ? 20 : 3000);
    std::string test = std::to_string(bankCount) + "\n";
    for (std::uint32_t i = 0; i < debtCount; ++i) {
      test += std::to_string(1 + below(bankCount)) + " " + std::to_string(1 + below(bankCount)) +
              " " + std::to_string(1 + below(100000)) + "\n";
    }
    test += "0 0 0\n";
    SCOPED_TRACE(test.substr(0, 200));

    checker::MemorySource source(test);
    const Solution solution = solve(source, "t");
    ASSERT_TRUE(solution.solved) << solution.error;
    EXPECT_EQ(judged(test, solution.answer), checker::Finding::kSettled);

    checker::MemorySource again(test);
    const auto reader = std::make_unique<checker::NumberReader>(again);
    const auto accounts = std::make_unique<checker::AccountTable>();
    std::int32_t n = 0;
    checker::Outcome outcome;
    ASSERT_TRUE(checker::loadDebts(*reader, *accounts, n, outcome));
    checker::netAccounts(*accounts, n);
    int taking = 0;
    for (std::int32_t bank = 1; bank <= n; ++bank) {
      const checker::Account& a = (*accounts)[static_cast<std::size_t>(bank)];
      // Adds 1 for a bank with anything left to pay or receive after netting.
      taking += a.debit != 0 || a.credit != 0;
    }
    const std::vector<checker::Triple> transfers = settle(*accounts, n);
    // With no bank taking part the bound is 0, not -1.
    EXPECT_LE(static_cast<int>(transfers.size()), taking > 0 ? taking - 1 : 0);
    // settle takes the table as const, so it still holds the original net positions here.
    for (const checker::Triple& t : transfers) {
      EXPECT_GT(t.amount, 0);
      EXPECT_NE((*accounts)[static_cast<std::size_t>(t.payer)].debit, 0u);
      EXPECT_NE((*accounts)[static_cast<std::size_t>(t.payee)].credit, 0u);
    }
  }
}

}  // namespace
}  // namespace solution
