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
      {"sample", "1-example", "4\n1 2 30\n2 3 20\n3 1 5\n4 2 7\n0 0 0\n", ""},
      // Every bank is owed as much as it owes: nothing is to be paid.
      {"sample", "2-nothing-owed", "3\n1 2 10\n2 3 10\n3 1 10\n0 0 0\n", ""},
      // Bank 2 would only pass the money on: bank 1 pays bank 3 directly.
      {"sample", "3-passed-on", "3\n1 2 10\n2 3 10\n0 0 0\n", ""},
      // Debts in both directions are netted first.
      {"sample", "4-opposite-debts", "2\n1 2 10\n2 1 4\n0 0 0\n", ""},
  };
}

std::vector<Test> secrets() {
  std::vector<Test> tests;
  const auto add = [&tests](const char* name, std::string input) {
    tests.push_back({"secret", name, std::move(input), ""});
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
  return tests;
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
    checker::MemorySource again(test.input);
    solution::Solution solution = solution::solve(again, label.c_str());
    if (!solution.solved) {
      set.error = solution.error;
      return set;
    }
    test.answer = std::move(solution.answer);
  }
  return set;
}

}  // namespace testmaker
