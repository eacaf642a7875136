// Validates arbitrary bytes as a test, in memory, and holds the result against a plain
// reference validator written from the layout's rules line by line: both must agree on whether
// the test is valid, the reason must be one line of printable ASCII, and neither the result nor
// the reason may depend on how the bytes are cut into pieces. The test is validated for the full
// limits and for every subtask, each against the reference with that subtask's constraint.
//
// Input: one byte for the piece size, then the test.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "constraints.h"
#include "failure.h"
#include "fuzz_input.h"
#include "piece_source.h"
#include "subtasks.h"
#include "validate.h"

namespace {

// A plain decimal number of at most 10 digits, no sign, no leading zero.
bool plainNumber(std::string_view token, std::int64_t& value) {
  if (token.empty() || token.size() > 10 || (token.size() > 1 && token[0] == '0')) return false;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
  }
  value = 0;
  for (const char c : token) value = value * 10 + (c - '0');
  return true;
}

// The line's numbers, split at single blanks: false for any other byte, an empty token, or a
// count other than `count`.
bool numbers(std::string_view line, std::size_t count, std::array<std::int64_t, 3>& values) {
  std::size_t found = 0;
  for (;;) {
    const std::size_t blank = line.find(' ');
    if (found == count || !plainNumber(line.substr(0, blank), values[found])) return false;
    ++found;
    if (blank == std::string_view::npos) return found == count;
    line.remove_prefix(blank + 1);
  }
}

// The rules, as plainly as they can be put: lines that each end in LF, the bank count, the
// debts, the terminator last; and the constraint of `subtask` (kFullLimits: none).
bool referenceValid(std::string_view test, int subtask) {
  const validator::Subtask limits = validator::constraintOf(subtask);
  if (test.empty() || test.back() != '\n') return false;
  std::vector<std::string_view> lines;
  for (std::string_view rest = test.substr(0, test.size() - 1);;) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::array<std::int64_t, 3> v{};
  if (lines.size() < 2 || !numbers(lines.front(), 1, v)) return false;
  const std::int64_t n = v[0];
  if (n < 1 || n > validator::kMaxBankCount || n > limits.maxBankCount) return false;
  if (lines.back() != "0 0 0") return false;
  if (lines.size() - 2 > static_cast<std::size_t>(limits.maxDebtCount)) return false;
  std::vector<std::int64_t> owes(static_cast<std::size_t>(n) + 1);
  std::vector<std::int64_t> owed(static_cast<std::size_t>(n) + 1);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (!numbers(lines[i], 3, v)) return false;
    const auto [payer, payee, amount] = v;
    if (payer < 1 || payer > n || payee < 1 || payee > n || payer == payee) return false;
    if (amount < 1 || amount > validator::kMaxAmount) return false;
    owes[static_cast<std::size_t>(payer)] += amount;
    owed[static_cast<std::size_t>(payee)] += amount;
    if (owes[static_cast<std::size_t>(payer)] > validator::kMaxBankTotal) return false;
    if (owed[static_cast<std::size_t>(payee)] > validator::kMaxBankTotal) return false;
  }
  // One way: no bank both owes (has debts) and is owed (has claims), in the test as a whole.
  for (std::size_t bank = 1; limits.oneWay && bank < owes.size(); ++bank) {
    if (owes[bank] > 0 && owed[bank] > 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::array<std::size_t, 1> cut = {input.takePieceSize()};
  const std::string_view test = input.rest();

  for (int subtask = validator::kFullLimits; subtask <= validator::kSubtaskCount; ++subtask) {
    fuzz::PieceSource pieces(test, cut, false);
    const validator::Validation result = validator::validateTest(pieces, subtask);
    checker::MemorySource whole(test);
    const validator::Validation wholeResult = validator::validateTest(whole, subtask);

    const bool expected = referenceValid(test, subtask);
    if (result.valid() != expected) {
      fuzz::fail("validator", "subtask %d: the validator finds the test %s, the reference %s (%s)",
                 subtask, result.valid() ? "valid" : "invalid", expected ? "valid" : "invalid",
                 result.reason.c_str());
    }
    if (result.status != wholeResult.status || result.reason != wholeResult.reason) {
      fuzz::fail("validator", "subtask %d, in pieces of %zu bytes: '%s'; whole: '%s'", subtask,
                 cut[0], result.reason.c_str(), wholeResult.reason.c_str());
    }
    if (result.valid() != result.reason.empty())
      fuzz::fail("validator", "reason '%s'", result.reason.c_str());
    for (const char c : result.reason) {
      if (c < ' ' || c > '~') fuzz::fail("validator", "the reason holds the byte %d", c);
    }
  }
  return 0;
}
