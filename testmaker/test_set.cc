#include "test_set.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "byte_source.h"
#include "constraints.h"
#include "draws.h"
#include "grid_writer.h"
#include "random_source.h"
#include "shapes.h"
#include "solve.h"
#include "subtasks.h"
#include "validate.h"

namespace testmaker {

namespace {

using validator::kMaxAmount;
using validator::kMaxBankCount;
using validator::kMaxDebtCount;

// The grid generator's test for `seed`, its CR LF line ends turned into LF.
std::string gridTest(std::uint32_t seed) {
  generator::RandomSource random;
  random.seed(seed);
  std::vector<char> buffer(generator::kMaxGridTestBytes);
  const std::size_t size = generator::writeGridTest(
      random, std::span<char, generator::kMaxGridTestBytes>(buffer.data(), buffer.size()));
  std::string text(buffer.data(), size);
  std::erase(text, '\r');
  return text;
}

std::vector<Test> samples() {
  return {
      // The bundled example (examples/bank.inp), with LF line ends.
      {"sample", "1-example", "4\n1 2 30\n2 3 20\n3 1 5\n4 2 7\n0 0 0\n", "", 0, {}},
      // Every bank is owed as much as it owes: nothing is to be paid.
      {"sample", "2-nothing-owed", "3\n1 2 10\n2 3 10\n3 1 10\n0 0 0\n", "", 0, {}},
      // Bank 2 would only pass the money on: bank 1 pays bank 3 directly.
      {"sample", "3-passed-on", "3\n1 2 10\n2 3 10\n0 0 0\n", "", 0, {}},
      // Debts in both directions are netted first.
      {"sample", "4-opposite-debts", "2\n1 2 10\n2 1 4\n0 0 0\n", "", 0, {}},
  };
}

std::vector<Test> secrets() {
  std::vector<Test> tests;
  // A test made for the full limits; addFor() names the subtask that a test is made for.
  const auto addFor = [&tests](int subtask, const char* name, std::string input) {
    tests.push_back({"secret", name, std::move(input), "", subtask, {}});
  };
  const auto add = [&addFor](const char* name, std::string input) {
    addFor(validator::kSubtaskCount, name, std::move(input));
  };
  // Each test has its own seed, so that a change to one leaves the others as they were.
  const auto made = [](std::uint32_t seed, auto shape) {
    Draws draws(seed);
    return shape(draws).text();
  };

  add("01-grid-seed-1", gridTest(1));
  add("02-grid-seed-1000000000", gridTest(1000000000));
  add("03-grid-seed-20261223", gridTest(20261223));
  add("04-random-small", made(4, [](Draws& d) { return randomDebts(d, 10, 60, 100); }));
  add("05-random-medium", made(5, [](Draws& d) { return randomDebts(d, 1000, 20000, 32768); }));
  add("06-random-most-debts",
      made(6, [](Draws& d) { return randomDebts(d, kMaxBankCount, kMaxDebtCount, 10000); }));
  add("07-random-large-amounts", made(7, [](Draws& d) {
        return randomDebts(d, kMaxBankCount, kMaxDebtCount / 2, kMaxAmount);
      }));
  add("08-few-banks-many-debts",
      made(8, [](Draws& d) { return randomDebts(d, 30, 50000, 30000); }));
  add("09-chain-same-amount",
      made(9, [](Draws& d) { return chain(d, kMaxBankCount, true, kMaxAmount); }));
  add("10-chain-random-amounts",
      made(10, [](Draws& d) { return chain(d, kMaxBankCount, false, kMaxAmount); }));
  add("11-star-owed-by-all",
      made(11, [](Draws& d) { return star(d, kMaxBankCount, kMaxBankCount, true); }));
  add("12-star-owing-all", made(12, [](Draws& d) { return star(d, kMaxBankCount, 1, false); }));
  add("13-cycles-zero-nets",
      made(13, [](Draws& d) { return zeroCycles(d, kMaxBankCount, 3000, 40); }));
  add("14-duplicate-and-opposite-debts",
      made(14, [](Draws& d) { return duplicatesAndOpposites(d, kMaxBankCount, 20, 50000); }));
  add("15-large-amounts", made(15, [](Draws& d) { return largeAmounts(d, kMaxBankCount); }));
  add("16-largest-nets", made(16, [](Draws& d) { return largestNets(d, kMaxBankCount); }));
  add("17-one-bank", "1\n0 0 0\n");
  add("18-most-banks-no-debts", "30000\n0 0 0\n");
  add("19-two-banks-cancel", "2\n1 2 5\n2 1 5\n0 0 0\n");
  add("20-first-and-last-bank", "30000\n1 30000 7\n30000 1 3\n0 0 0\n");
  // Bank 1 owes, and bank 2 is owed, the largest total; bank 3 passes 10^9 on.
  add("21-totals-at-the-limit",
      "3\n1 2 1000000000\n1 3 1000000000\n1 2 147483647\n3 2 1000000000\n0 0 0\n");

  // Subtask 1, N <= 10 and at most 30 debts: its largest test, money passed on, and debts
  // both ways between the same banks.
  addFor(1, "22-small-random",
         made(22, [](Draws& d) { return randomDebts(d, 10, 30, kMaxAmount); }));
  addFor(1, "23-small-chain", made(23, [](Draws& d) { return chain(d, 10, false, kMaxAmount); }));
  addFor(1, "24-small-opposite-debts",
         made(24, [](Draws& d) { return duplicatesAndOpposites(d, 10, 3, 30); }));
  // Subtask 2, no bank both owes and is owed: many payers, and few.
  addFor(2, "25-one-way-random", made(25, [](Draws& d) {
           return oneWayDebts(d, kMaxBankCount, kMaxBankCount / 2, kMaxDebtCount / 4, 30000);
         }));
  addFor(2, "26-one-way-few-payers",
         made(26, [](Draws& d) { return oneWayDebts(d, 1000, 10, 10000, 200000); }));
  // Subtask 3, N <= 1000: money passed on along all its banks, and many debts (its
  // constraint bounds the banks alone).
  addFor(3, "27-medium-chain",
         made(27, [](Draws& d) { return chain(d, 1000, false, kMaxAmount); }));
  addFor(3, "28-medium-many-debts",
         made(28, [](Draws& d) { return randomDebts(d, 1000, kMaxDebtCount / 4, 100000); }));
  return tests;
}

// Holds a secret test against every subtask's constraint: records those it meets, and
// returns the validation by the one it is made for.
validator::Validation placeInSubtasks(Test& test) {
  validator::Validation madeFor;
  for (int subtask = 1; subtask <= validator::kSubtaskCount; ++subtask) {
    checker::MemorySource source(test.input);
    validator::Validation validation = validator::validateTest(source, subtask);
    if (validation.valid()) test.subtasks.push_back(subtask);
    if (subtask == test.madeFor) madeFor = std::move(validation);
  }
  return madeFor;
}

// The first subtask that holds no test where money must move, so that a program that pays
// nothing would score its points; 0 when every subtask holds one.
int subtaskWithNothingToPay(const std::vector<Test>& tests) {
  for (int subtask = 1; subtask <= validator::kSubtaskCount; ++subtask) {
    const bool moves = std::any_of(tests.begin(), tests.end(), [subtask](const Test& test) {
      return test.answer != "0\n" &&
             std::find(test.subtasks.begin(), test.subtasks.end(), subtask) != test.subtasks.end();
    });
    if (!moves) return subtask;
  }
  return 0;
}

}  // namespace

TestSet makeTestSet() {
  TestSet set;
  set.tests = samples();
  for (Test& test : secrets()) set.tests.push_back(std::move(test));

  for (Test& test : set.tests) {
    const std::string label = test.group + "/" + test.name + ".in";
    checker::MemorySource source(test.input);
    const validator::Validation validation = validator::validateTest(source);
    if (!validation.valid()) {
      set.error = label + ": " + validation.reason;
      return set;
    }
    if (test.group == "secret") {
      const validator::Validation madeFor = placeInSubtasks(test);
      if (!madeFor.valid()) {
        set.error = label + ": " + madeFor.reason;
        return set;
      }
    }
    checker::MemorySource again(test.input);
    solution::Solution solution = solution::solve(again, label.c_str());
    if (!solution.solved) {
      set.error = solution.error;
      return set;
    }
    test.answer = std::move(solution.answer);
  }
  if (const int subtask = subtaskWithNothingToPay(set.tests)) {
    set.error = "subtask " + std::to_string(subtask) + " has no test where money must move";
  }
  return set;
}

}  // namespace testmaker
