// The kit as a whole: a test made by the built gridmaker, judged by the built clearjudge, and by
// an adapter under the statement's rules (the grid's CR LF lines keep to its Input), against a
// correct answer and against answers spoiled in the ways a contestant's could be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

const std::string kGridmaker = testsupport::programUnderTest(GRIDMAKER_PATH);
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);
const std::string kTestlibAdapter = testsupport::programUnderTest(TESTLIB_ADAPTER_PATH);

struct Transfer {
  int64_t payer;
  int64_t payee;
  int64_t amount;
};

struct DebtList {
  int64_t bankCount = 0;
  std::vector<Transfer> debts;
};

// Reads a debt list: the bank count, then debts up to the one whose payer is 0.
DebtList parseDebtList(const std::string& text) {
  std::istringstream in(text);
  DebtList list;
  in >> list.bankCount;
  Transfer debt{};
  while (in >> debt.payer >> debt.payee >> debt.amount && debt.payer != 0) {
    list.debts.push_back(debt);
  }
  return list;
}

// A settling answer: each bank's debts and claims netted into one position, then every net
// debtor pays its net debt straight to net creditors, so no bank both pays and receives.
std::vector<Transfer> settle(const DebtList& list) {
  std::map<int64_t, int64_t> owes;  // positive: the bank must pay this much in all
  for (const Transfer& debt : list.debts) {
    owes[debt.payer] += debt.amount;
    owes[debt.payee] -= debt.amount;
  }
  std::vector<std::pair<int64_t, int64_t>> debtors;
  std::vector<std::pair<int64_t, int64_t>> creditors;
  for (const auto& [bank, amount] : owes) {
    if (amount > 0) debtors.push_back({bank, amount});
    if (amount < 0) creditors.push_back({bank, -amount});
  }
  std::vector<Transfer> transfers;
  std::size_t c = 0;
  for (auto& [debtor, left] : debtors) {
    while (left > 0) {
      auto& [creditor, due] = creditors.at(c);
      const int64_t paid = std::min(left, due);
      transfers.push_back({debtor, creditor, paid});
      left -= paid;
      due -= paid;
      if (due == 0) ++c;
    }
  }
  return transfers;
}

std::string formatAnswer(const std::vector<Transfer>& transfers) {
  std::string text = std::to_string(transfers.size()) + "\r\n";
  for (const Transfer& t : transfers) {
    text += std::to_string(t.payer) + " " + std::to_string(t.payee) + " " +
            std::to_string(t.amount) + "\r\n";
  }
  return text;
}

// The smallest bank that is neither of the two given.
int64_t thirdBank(const Transfer& t) {
  int64_t bank = 1;
  while (bank == t.payer || bank == t.payee) ++bank;
  return bank;
}

TEST(Kit, GeneratedTestJudgesAnswers) {
  // The operator's steps: the test made in the judging directory and renamed to the checker's
  // input name; then each answer is written beside it and judged.
  testsupport::ScopedTempDir dir;
  const testsupport::RunResult generated = testsupport::runProgram(kGridmaker, {}, dir.path());
  ASSERT_EQ(generated.status, 0) << generated.err;
  std::filesystem::rename(dir.path() + "/bank.in6", dir.path() + "/bank.inp");
  const std::string test = testsupport::readFile(dir.path() + "/bank.inp");
  const DebtList list = parseDebtList(test);
  ASSERT_EQ(list.bankCount, 2500);
  ASSERT_EQ(list.debts.size(), 5000u);
  const std::vector<Transfer> correct = settle(list);
  ASSERT_FALSE(correct.empty());

  std::vector<Transfer> amountChanged = correct;
  amountChanged.front().amount += 1;

  // The first transfer's money is passed on through a third bank: every bank's position still
  // comes out even, but that bank both receives and pays.
  std::vector<Transfer> throughThird = correct;
  const Transfer first = throughThird.front();
  throughThird.front() = {first.payer, thirdBank(first), first.amount};
  throughThird.push_back({thirdBank(first), first.payee, first.amount});

  std::vector<Transfer> outsideTheGrid = correct;
  outsideTheGrid.back().payee = 2501;

  struct Case {
    const char* name;
    const std::vector<Transfer>& answer;
    const char* verdict;
    int adapterStatus;  // 0 accepted, 1 wrong answer
  };
  const Case kCases[] = {
      {"correct answer", correct, "Cleaning OK!\r\n", 0},
      {"one amount changed", amountChanged, "Bank account not cleaned!\r\n", 1},
      {"money passed through a third bank", throughThird, "Bank account not cleaned!\r\n", 1},
      {"a bank beyond the grid's 2500", outsideTheGrid, "Ivalid bank number!\r\n", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::writeFile(dir.path() + "/bank.out", formatAnswer(c.answer));
    std::filesystem::remove(dir.path() + "/bank.err");  // so a verdict is never an earlier one
    const testsupport::RunResult run = testsupport::runProgram(kClearjudge, {}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testsupport::readFile(dir.path() + "/bank.err"), c.verdict);
    const testsupport::RunResult adapter =
        testsupport::runProgram(kTestlibAdapter, {"bank.inp", "bank.out", "bank.inp"}, dir.path());
    EXPECT_EQ(adapter.status, c.adapterStatus) << adapter.err;
  }
}

}  // namespace
