// Judges arbitrary bytes, split into a test and an answer, in memory, and holds the outcome
// against a plain reference judge written over the reference reader: the finding must be the
// same, and the whole outcome, detail included, must not depend on how the bytes are cut into
// pieces. Account records outside the test's banks must stay untouched.
//
// Input: one byte of settings (bit 0: there is no answer file; bit 1: the test's source fails
// with an I/O error at its end; bit 2: so does the answer's; bit 3: an answer that would be
// accepted must end in white space; bit 4: judged by the statement's rules, as the adapters
// judge: numbers as written, ranges, exact sums, tokens that white space separates with byte
// 26 a byte like any other, and the test held to the statement's Input), two piece sizes, then
// the test, then "@@" and the answer (no "@@": the answer is empty).

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "accounts.h"
#include "failure.h"
#include "fuzz_input.h"
#include "judge.h"
#include "piece_source.h"
#include "reference_reader.h"

namespace {

using checker::Finding;
using checker::ReadStatus;
using fuzz::ReferenceReader;

constexpr std::string_view kSplit = "@@";
constexpr std::int32_t kLargestBankCount = 30000;
// The statement's Input: N in 1..30000, at most 200000 debts, amounts in 1..10^9.
constexpr std::int32_t kStatementDebts = 200000;
constexpr std::int32_t kStatementAmount = 1000000000;

struct Expected {
  Finding finding;
  std::int32_t touchedBanks;  // the records 1..touchedBanks may be written, no others
};

// The rules of judging, as plainly as they can be put, over the reference reader. By
// clearjudge's arithmetic every number and sum is taken modulo 2^32; by the statement's
// (`exact`) every number as written and every sum in full, with its ranges checked. By the
// statement's spelling (`tokens`) numbers are tokens between white space, and byte 26 ends
// nothing; by its limits (`statement`) the test must keep its Input.
Expected referenceJudge(std::string_view test, std::optional<std::string_view> answer,
                        bool testFails, bool answerFails, const checker::JudgeRules& rules) {
  const bool exact = rules.arithmetic == checker::Arithmetic::kExact;
  const bool tokens = rules.spelling == checker::Spelling::kTokens;
  const bool statement = rules.testLimits == checker::TestLimits::kStatement;
  ReferenceReader t(test, testFails, tokens);
  std::int32_t n = 0;
  if (t.readInt(n, exact) != ReadStatus::kNumber) return {Finding::kJudgeFailure, 0};
  if (n > kLargestBankCount || (statement && n < 1)) return {Finding::kJudgeFailure, 0};
  const std::int32_t banks = std::max(n, 0);
  const auto isBank = [n](std::int32_t b) { return b >= 1 && b <= n; };
  // The sums as the arithmetic keeps them: the low 32 bits, as a signed value, by clearjudge's.
  const auto kept = [exact](std::int64_t sum) {
    return exact ? sum
                 : static_cast<std::int64_t>(static_cast<std::int32_t>(
                       static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum))));
  };
  const auto fits32 = [](std::int64_t v) {
    using Limits = std::numeric_limits<std::int32_t>;
    return v >= Limits::min() && v <= Limits::max();
  };

  std::vector<std::int64_t> debit(static_cast<std::size_t>(banks) + 1);
  std::vector<std::int64_t> credit(static_cast<std::size_t>(banks) + 1);
  for (std::int64_t debts = 0;; ++debts) {
    std::int32_t payer = 0;
    if (t.readInt(payer, exact) != ReadStatus::kNumber) return {Finding::kJudgeFailure, banks};
    std::int32_t payee = 0;
    std::int32_t amount = 0;
    if (payer == 0) {
      // The terminator: its payer alone, or by the statement 0 0 0 and then only white space.
      if (!statement) break;
      if (t.readInt(payee, exact) != ReadStatus::kNumber || payee != 0 ||
          t.readInt(amount, exact) != ReadStatus::kNumber || amount != 0 ||
          t.readEnd() != ReadStatus::kEnd) {
        return {Finding::kJudgeFailure, banks};
      }
      break;
    }
    if (t.readInt(payee, exact) != ReadStatus::kNumber) return {Finding::kJudgeFailure, banks};
    if (t.readInt(amount, exact) != ReadStatus::kNumber) return {Finding::kJudgeFailure, banks};
    if (!isBank(payer) || !isBank(payee)) return {Finding::kJudgeFailure, banks};
    if (statement && (payer == payee || amount < 1 || amount > kStatementAmount ||
                      debts == kStatementDebts)) {
      return {Finding::kJudgeFailure, banks};
    }
    std::int64_t& owes = debit[static_cast<std::size_t>(payer)];
    std::int64_t& owed = credit[static_cast<std::size_t>(payee)];
    owes = kept(owes + amount);
    owed = kept(owed + amount);
    // The statement promises every bank's totals below 2^31; the test breaks it otherwise.
    if (exact && (!fits32(owes) || !fits32(owed))) return {Finding::kJudgeFailure, banks};
  }
  for (std::size_t b = 1; b < debit.size(); ++b) {
    const std::int64_t d = debit[b];
    const std::int64_t c = credit[b];
    debit[b] = d > c ? kept(d - c) : 0;
    credit[b] = c > d ? kept(c - d) : 0;
  }

  if (!answer) return {Finding::kNoAnswer, banks};
  ReferenceReader a(*answer, answerFails, tokens);
  // The answer is the contestant's: only a failing source is the judge's problem.
  const auto answerFault = [banks](ReadStatus s) -> Expected {
    return {s == ReadStatus::kIoError ? Finding::kJudgeFailure : Finding::kMalformedAnswer, banks};
  };
  std::int32_t m = 0;
  if (const ReadStatus s = a.readInt(m, exact); s != ReadStatus::kNumber) {
    return s == ReadStatus::kOutOfRange ? Expected{Finding::kOutOfRange, banks} : answerFault(s);
  }
  if (exact && m < 0) return {Finding::kOutOfRange, banks};
  for (std::int64_t i = 1; i <= m; ++i) {
    std::int32_t values[3] = {0, 0, 0};
    int stored = 0;
    if (const ReadStatus s = a.readThree(values[0], values[1], values[2], stored, exact);
        s != ReadStatus::kNumber) {
      if (s != ReadStatus::kOutOfRange) return answerFault(s);
      // A number out of range: the banks before it are tested first; a bank out of range is
      // no bank, an amount out of range is out of range.
      for (int f = 0; f < stored; ++f) {
        if (!isBank(values[f])) return {Finding::kInvalidBank, banks};
      }
      return {stored < 2 ? Finding::kInvalidBank : Finding::kOutOfRange, banks};
    }
    const auto [payer, payee, amount] = values;
    if (!isBank(payer) || !isBank(payee)) return {Finding::kInvalidBank, banks};
    if (exact && amount < 1) return {Finding::kOutOfRange, banks};
    debit[static_cast<std::size_t>(payer)] = kept(debit[static_cast<std::size_t>(payer)] - amount);
    credit[static_cast<std::size_t>(payee)] =
        kept(credit[static_cast<std::size_t>(payee)] - amount);
  }
  for (std::size_t b = 1; b < debit.size(); ++b) {
    if (debit[b] != 0 || credit[b] != 0) return {Finding::kUncleanAccount, banks};
  }
  if (rules.rest == checker::AnswerRest::kMustBeSpace) {
    if (const ReadStatus s = a.readEnd(); s != ReadStatus::kEnd) return answerFault(s);
  }
  return {Finding::kSettled, banks};
}

// What records of the tables that a judge must not touch are filled with before it runs.
constexpr checker::Account kUntouched = {0xdeadbeefu, 0x5eed5eedu};
constexpr checker::ExactAccount kUntouchedExact = {-0x0123456789abcdef, 0x5eed5eed5eed5eed};

checker::AccountTables accounts;

// Both tables, every record untouched.
const checker::AccountTables& pristine() {
  static const checker::AccountTables tables = [] {
    checker::AccountTables t;
    t.wrapping.fill(kUntouched);
    t.exact.fill(kUntouchedExact);
    return t;
  }();
  return tables;
}

// The tables are reset and checked with memcpy and memcmp: a loop here would be instrumented for
// coverage like the code under test, and would take most of the time of a run.
void resetAccounts() {
  std::memcpy(accounts.wrapping.data(), pristine().wrapping.data(), sizeof accounts.wrapping);
  std::memcpy(accounts.exact.data(), pristine().exact.data(), sizeof accounts.exact);
}

constexpr std::size_t kNoRecord = ~std::size_t{0};

// The first record of `now` outside 1..touchedBanks that no longer holds what `before` does, or
// kNoRecord.
template <class Table>
std::size_t firstTouchedOutside(const Table& now, const Table& before, std::int32_t touchedBanks) {
  constexpr std::size_t kRecord = sizeof now[0];
  if (std::memcmp(now.data(), before.data(), kRecord) != 0) return 0;
  const std::size_t from = static_cast<std::size_t>(touchedBanks) + 1;
  if (std::memcmp(now.data() + from, before.data() + from, (now.size() - from) * kRecord) == 0) {
    return kNoRecord;
  }
  std::size_t record = from;
  while (std::memcmp(now.data() + record, before.data() + record, kRecord) == 0) ++record;
  return record;
}

// The same for the table that the rules use; the other must not be touched at all.
std::size_t firstTouchedOutside(const checker::JudgeRules& rules, std::int32_t touchedBanks) {
  const bool exact = rules.arithmetic == checker::Arithmetic::kExact;
  const std::size_t unusedTouched =
      exact ? firstTouchedOutside(accounts.wrapping, pristine().wrapping, -1)
            : firstTouchedOutside(accounts.exact, pristine().exact, -1);
  if (unusedTouched != kNoRecord) return unusedTouched;
  return exact ? firstTouchedOutside(accounts.exact, pristine().exact, touchedBanks)
               : firstTouchedOutside(accounts.wrapping, pristine().wrapping, touchedBanks);
}

checker::Outcome runJudge(std::string_view test, std::optional<std::string_view> answer,
                          bool testFails, bool answerFails, const checker::JudgeRules& rules,
                          std::span<const std::size_t> sizes) {
  fuzz::PieceSource testSource(test, sizes, testFails);
  if (!answer) return checker::judge(testSource, nullptr, accounts, ENOENT, {}, rules);
  fuzz::PieceSource answerSource(*answer, sizes, answerFails);
  return checker::judge(testSource, &answerSource, accounts, 0, {}, rules);
}

const char* findingName(Finding f) {
  switch (f) {
    case Finding::kSettled:
      return "settled";
    case Finding::kInvalidBank:
      return "invalid bank";
    case Finding::kUncleanAccount:
      return "unclean account";
    case Finding::kNoAnswer:
      return "no answer";
    case Finding::kOwnStreamAnswer:
      return "own stream answer";
    case Finding::kMalformedAnswer:
      return "malformed answer";
    case Finding::kOutOfRange:
      return "out of range";
    case Finding::kJudgeFailure:
      return "judge-side failure";
  }
  return "?";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t settings = input.takeByte();
  const std::array<std::size_t, 3> cut = {input.takePieceSize(), input.takePieceSize(), 1};
  const bool noAnswer = (settings & 1u) != 0;
  const bool testFails = (settings & 2u) != 0;
  const bool answerFails = (settings & 4u) != 0;
  const bool statement = (settings & 16u) != 0;
  const checker::JudgeRules rules{
      (settings & 8u) != 0 ? checker::AnswerRest::kMustBeSpace : checker::AnswerRest::kUnread,
      statement ? checker::Arithmetic::kExact : checker::Arithmetic::kWrapping,
      statement ? checker::Spelling::kTokens : checker::Spelling::kTextFile,
      statement ? checker::TestLimits::kStatement : checker::TestLimits::kTable};

  const std::string_view bytes = input.rest();
  const std::size_t split = bytes.find(kSplit);
  const std::string_view test = bytes.substr(0, split);
  std::optional<std::string_view> answer;
  if (!noAnswer) {
    answer = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 2);
  }

  const Expected expected = referenceJudge(test, answer, testFails, answerFails, rules);

  resetAccounts();
  const checker::Outcome whole = runJudge(test, answer, testFails, answerFails, rules, {});
  if (whole.finding != expected.finding) {
    fuzz::fail("judge", "the finding is %s, the reference says %s", findingName(whole.finding),
               findingName(expected.finding));
  }
  if (const std::size_t record = firstTouchedOutside(rules, expected.touchedBanks);
      record != kNoRecord) {
    fuzz::fail("judge", "account record %zu was written; the test's banks are 1..%d", record,
               expected.touchedBanks);
  }

  resetAccounts();
  const checker::Outcome inPieces = runJudge(test, answer, testFails, answerFails, rules, cut);
  if (inPieces.finding != whole.finding || std::strcmp(inPieces.detail, whole.detail) != 0) {
    fuzz::fail("judge", "read in pieces: '%s'; read whole: '%s'", inPieces.detail, whole.detail);
  }
  return 0;
}
