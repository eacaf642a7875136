#include "grid_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grid_test_for.h"
#include "random_source.h"

namespace generator {
namespace {

constexpr int kLineCount = 5002;  // header, 5000 debts, terminator

// Splits a file into its lines, each of which must end in CR LF; a lone CR or LF, or bytes
// after the last line end, fail the test. Line k of the file is element k - 1.
std::vector<std::string> splitCrLfLines(std::string_view file) {
  std::vector<std::string> lines;
  while (!file.empty()) {
    const std::size_t end = file.find("\r\n");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "bytes after the last CR LF: " << file.substr(0, 40);
      break;
    }
    const std::string_view line = file.substr(0, end);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << "line " << lines.size() + 1;
    lines.emplace_back(line);
    file.remove_prefix(end + 2);
  }
  return lines;
}

// 64-bit FNV-1a: pins a whole file in one number.
uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037u;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211u;
  }
  return hash;
}

// Reference values for two seeds: seed 1, and 1000000000, the time 2001-09-09 01:46:40 UTC.
TEST(GridWriter, KnownSeedsGiveKnownFiles) {
  struct Line {
    int number;
    const char* seedOne;
    const char* seedBillion;
  };
  // line  seed 1             seed 1000000000
  constexpr Line kLines[] = {
      {1, "2500", "2500"},
      {2, "1 2 42", "1 2 18687"},
      {3, "2 3 18468", "2 3 28841"},
      {4, "3 4 6335", "3 4 29788"},
      {5, "4 5 26501", "4 5 31392"},
      {6, "5 6 19170", "5 6 28530"},
      {50, "49 50 28254", "49 50 29750"},
      {51, "50 1 6869", "50 1 23010"},  // the first row's closing debt
      {52, "51 52 25548", "51 52 10002"},
      {2501, "2500 2451 29987", "2500 2451 12157"},  // the last row's closing debt
      {2502, "1 51 17652", "1 51 13081"},            // the first column debt
      {2503, "51 101 21110", "51 101 20831"},
      {2551, "2451 1 17283", "2451 1 10047"},  // the first column's closing debt
      {5001, "2500 50 25520", "2500 50 18260"},
      {5002, "0 0 0", "0 0 0"},
  };
  const std::string seedOne = gridTestFor(1);
  const std::string seedBillion = gridTestFor(1000000000);
  EXPECT_EQ(seedOne.size(), 78928u);
  EXPECT_EQ(seedBillion.size(), 78931u);
  const std::vector<std::string> linesOne = splitCrLfLines(seedOne);
  const std::vector<std::string> linesBillion = splitCrLfLines(seedBillion);
  ASSERT_EQ(linesOne.size(), static_cast<std::size_t>(kLineCount));
  ASSERT_EQ(linesBillion.size(), static_cast<std::size_t>(kLineCount));
  for (const Line& line : kLines) {
    const auto index = static_cast<std::size_t>(line.number - 1);
    EXPECT_EQ(linesOne[index], line.seedOne) << "seed 1, line " << line.number;
    EXPECT_EQ(linesBillion[index], line.seedBillion) << "seed 1000000000, line " << line.number;
  }
  // Every other line, pinned as a whole.
  EXPECT_EQ(fnv1a(seedOne), 1570328244290935030u);
  EXPECT_EQ(fnv1a(seedBillion), 2577074062398691140u);
}

// This seed makes the first draw 32767, so the first debt carries the largest amount there is.
TEST(GridWriter, LargestDrawGivesAmount32768) {
  const std::vector<std::string> lines = splitCrLfLines(gridTestFor(3887973612u));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "1 2 32768");
}

struct Debt {
  int32_t payer;
  int32_t payee;
  int32_t amount;
};

// Parses "payer payee amount": three numbers in plain decimal (no sign, no leading zero)
// separated by single blanks.
bool parseDebt(std::string_view line, Debt& debt) {
  int32_t* const fields[] = {&debt.payer, &debt.payee, &debt.amount};
  const char* next = line.data();
  const char* const end = line.data() + line.size();
  for (std::size_t f = 0; f < 3; ++f) {
    if (f > 0 && (next == end || *next++ != ' ')) return false;
    if (next == end || *next < '1' || *next > '9') return false;
    const auto [stop, error] = std::from_chars(next, end, *fields[f]);
    if (error != std::errc()) return false;
    next = stop;
  }
  return next == end;
}

// Bank (row, column), both counted from 0 and wrapping around the grid's edges.
int32_t bankAt(int32_t row, int32_t column) {
  return (row % kGridSide) * kGridSide + column % kGridSide + 1;
}

// The grid's debts, described by neighbours rather than by closing debts: each bank owes its
// right-hand neighbour and the bank below, the edges wrapping around.
Debt expectedDebt(int32_t line) {
  if (line <= 2501) {  // row part, row by row
    const int32_t k = line - 2;
    return {bankAt(k / kGridSide, k % kGridSide), bankAt(k / kGridSide, k % kGridSide + 1), 0};
  }
  const int32_t k = line - 2502;  // column part, column by column
  return {bankAt(k % kGridSide, k / kGridSide), bankAt(k % kGridSide + 1, k / kGridSide), 0};
}

// What holds for every seed: the layout, one draw per debt in line order, and the counts.
TEST(GridWriter, PropertiesHoldForAnySeed) {
  std::vector<uint32_t> seeds = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 3887973612u};
  std::mt19937 pick(20240601);
  for (int n = 0; n < 20; ++n) seeds.push_back(static_cast<uint32_t>(pick()));

  for (uint32_t seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string file = gridTestFor(seed);
    EXPECT_LE(file.size(), kMaxGridTestBytes);
    const std::vector<std::string> lines = splitCrLfLines(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLineCount));
    EXPECT_EQ(lines.front(), "2500");
    EXPECT_EQ(lines.back(), "0 0 0");

    RandomSource reference;
    reference.seed(seed);
    std::array<int, kBankCount + 1> asPayer{};
    std::array<int, kBankCount + 1> asPayee{};
    for (int number = 2; number <= kLineCount - 1; ++number) {
      const std::string& line = lines[static_cast<std::size_t>(number - 1)];
      Debt debt{};
      ASSERT_TRUE(parseDebt(line, debt)) << "line " << number << ": " << line;
      const Debt expected = expectedDebt(number);
      EXPECT_EQ(debt.payer, expected.payer) << "line " << number;
      EXPECT_EQ(debt.payee, expected.payee) << "line " << number;
      EXPECT_EQ(debt.amount, static_cast<int32_t>(reference.draw()) + 1) << "line " << number;
      ASSERT_TRUE(debt.payer >= 1 && debt.payer <= kBankCount) << "line " << number;
      ASSERT_TRUE(debt.payee >= 1 && debt.payee <= kBankCount) << "line " << number;
      EXPECT_TRUE(debt.amount >= 1 && debt.amount <= 32768) << "line " << number;
      ++asPayer[static_cast<std::size_t>(debt.payer)];
      ++asPayee[static_cast<std::size_t>(debt.payee)];
    }
    for (int32_t bank = 1; bank <= kBankCount; ++bank) {
      EXPECT_EQ(asPayer[static_cast<std::size_t>(bank)], 2) << "bank " << bank;
      EXPECT_EQ(asPayee[static_cast<std::size_t>(bank)], 2) << "bank " << bank;
    }
  }
}

}  // namespace
}  // namespace generator
