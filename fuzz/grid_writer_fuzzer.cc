// Writes the grid test for any seed and reads it back through the checker's number reader,
// in pieces of sizes the fuzzer chooses: the bank count 2500, then 5000 debts whose banks are
// those of the grid's layout and whose amounts are the seed's draws plus one, then the
// terminator, then the end. The bytes must also be exactly the lines "%d %d %d" with CR LF.
//
// Input: four bytes of seed (little-endian; missing bytes are 0), then up to four piece sizes (in
// units of 61 bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "grid_writer.h"
#include "number_reader.h"
#include "piece_source.h"
#include "random_source.h"

namespace {

using checker::ReadStatus;

constexpr std::int32_t kSide = 50;
constexpr std::int32_t kBanks = kSide * kSide;

struct Debt {
  std::int32_t payer;
  std::int32_t payee;
};

// The k-th debt (0-based) of the layout: row cycles row by row, then column cycles column by
// column. Bank (row r, column c), both from 0, is r * 50 + c + 1.
Debt layoutDebt(std::int32_t k) {
  const auto bank = [](std::int32_t row, std::int32_t column) {
    return (row % kSide) * kSide + (column % kSide) + 1;
  };
  if (k < kBanks) {
    const std::int32_t row = k / kSide;
    const std::int32_t column = k % kSide;
    return {bank(row, column), bank(row, column + 1)};
  }
  const std::int32_t column = (k - kBanks) / kSide;
  const std::int32_t row = (k - kBanks) % kSide;
  return {bank(row, column), bank(row + 1, column)};
}

// The generator's random source, written out again from its definition.
std::uint32_t nextAmount(std::uint32_t& state) {
  state = state * 214013u + 2531011u;
  return ((state >> 16) & 0x7fffu) % 100000u + 1u;
}

[[noreturn]] void fail(const char* what, long long where, long long got, long long want) {
  std::fprintf(stderr, "grid writer: %s at %lld: %lld, expected %lld\n", what, where, got, want);
  std::abort();
}

// The file the layout gives for `seed`, line by line. Left out of the coverage instrumentation:
// it is the yardstick, not the code under test, and would take most of the time of a run.
[[clang::no_sanitize("coverage")]] std::string expectedFile(std::uint32_t seed) {
  std::string file = "2500\r\n";
  std::uint32_t state = seed;
  for (std::int32_t k = 0; k < 2 * kBanks; ++k) {
    const Debt d = layoutDebt(k);
    char line[40];
    std::snprintf(line, sizeof line, "%d %d %u\r\n", d.payer, d.payee, nextAmount(state));
    file += line;
  }
  return file + "0 0 0\r\n";
}

std::array<char, generator::kMaxGridTestBytes> buffer;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint32_t seed = 0;
  for (int i = 0; i < 4; ++i) seed |= std::uint32_t{input.takeByte()} << (8 * i);
  std::array<std::size_t, 4> sizes{};
  // Pieces of 61 bytes or more: smaller ones add nothing that the reader's own fuzzer does not
  // try, and would make every run slow.
  for (std::size_t& piece : sizes) piece = 61 * (1 + static_cast<std::size_t>(input.takeByte()));

  generator::RandomSource random;
  random.seed(seed);
  const std::size_t written = generator::writeGridTest(random, buffer);
  const std::string_view file(buffer.data(), written);

  const std::string expected = expectedFile(seed);
  if (file != expected) {
    const std::size_t at = file.size() < expected.size() ? file.size() : expected.size();
    std::size_t first = 0;
    while (first < at && file[first] == expected[first]) ++first;
    fail("the file differs from the layout", static_cast<long long>(first),
         static_cast<long long>(written), static_cast<long long>(expected.size()));
  }

  // The same file read back as the checker reads a test.
  fuzz::PieceSource source(file, sizes, false);
  checker::NumberReader reader(source);
  const auto expectNumber = [&reader](const char* what, long long where, std::int32_t want) {
    std::int32_t value = 0;
    const ReadStatus status = reader.readInt(value);
    if (status != ReadStatus::kNumber) fail(what, where, static_cast<int>(status), -1);
    if (value != want) fail(what, where, value, want);
  };
  expectNumber("the bank count", 0, kBanks);
  std::uint32_t state = seed;
  for (std::int32_t k = 0; k < 2 * kBanks; ++k) {
    const Debt d = layoutDebt(k);
    expectNumber("a payer", k + 1, d.payer);
    expectNumber("a payee", k + 1, d.payee);
    expectNumber("an amount", k + 1, static_cast<std::int32_t>(nextAmount(state)));
  }
  for (int i = 0; i < 3; ++i) expectNumber("the terminator", 2 * kBanks + 1, 0);
  std::int32_t after = 0;
  if (const ReadStatus status = reader.readInt(after); status != ReadStatus::kEnd) {
    fail("what follows the terminator", 2 * kBanks + 2, static_cast<int>(status), 0);
  }
  return 0;
}
