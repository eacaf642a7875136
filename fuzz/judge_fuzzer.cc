// Judges arbitrary bytes, split into a test and an answer, in memory, and holds the outcome
// against a plain reference judge written over the reference reader: the finding must be the
// same, and the whole outcome, detail included, must not depend on how the bytes are cut into
// pieces. Account records outside the test's banks must stay untouched.
//
// Input: one byte of settings (bit 0: there is no answer file; bit 1: the test's source fails
// with an I/O error at its end; bit 2: so does the answer's; bit 3: an answer that would be
// accepted must end in white space, as the adapters judge it), two piece sizes, then the test,
// then "@@" and the answer (no "@@": the answer is empty).

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

struct Expected {
  Finding finding;
  std::int32_t touchedBanks;  // the records 1..touchedBanks may be written, no others
};

// The rules of judging, as plainly as they can be put, over the reference reader.
Expected referenceJudge(std::string_view test, std::optional<std::string_view> answer,
                        bool testFails, bool answerFails, checker::AnswerRest rest) {
  ReferenceReader t(test, testFails);
  std::int32_t n = 0;
  if (t.readInt(n) != ReadStatus::kNumber) return {Finding::kJudgeFailure, 0};
  if (n > kLargestBankCount) return {Finding::kJudgeFailure, 0};
  const std::int32_t banks = std::max(n, 0);
  const auto isBank = [n](std::int32_t b) { return b >= 1 && b <= n; };

  std::vector<std::uint32_t> debit(static_cast<std::size_t>(banks) + 1);
  std::vector<std::uint32_t> credit(static_cast<std::size_t>(banks) + 1);
  for (;;) {
    std::int32_t payer = 0;
    if (t.readInt(payer) != ReadStatus::kNumber) return {Finding::kJudgeFailure, banks};
    if (payer == 0) break;
    std::int32_t payee = 0;
    std::int32_t amount = 0;
    if (t.readInt(payee) != ReadStatus::kNumber) return {Finding::kJudgeFailure, banks};
    if (t.readInt(amount) != ReadStatus::kNumber) return {Finding::kJudgeFailure, banks};
    if (!isBank(payer) || !isBank(payee)) return {Finding::kJudgeFailure, banks};
    debit[static_cast<std::size_t>(payer)] += static_cast<std::uint32_t>(amount);
    credit[static_cast<std::size_t>(payee)] += static_cast<std::uint32_t>(amount);
  }
  for (std::size_t b = 1; b < debit.size(); ++b) {
    const auto d = static_cast<std::int32_t>(debit[b]);
    const auto c = static_cast<std::int32_t>(credit[b]);
    if (d > c) {
      debit[b] -= credit[b];
      credit[b] = 0;
    } else {
      credit[b] -= debit[b];
      debit[b] = 0;
    }
  }

  if (!answer) return {Finding::kNoAnswer, banks};
  ReferenceReader a(*answer, answerFails);
  // The answer is the contestant's: only a failing source is the judge's problem.
  const auto answerFault = [banks](ReadStatus s) -> Expected {
    return {s == ReadStatus::kIoError ? Finding::kJudgeFailure : Finding::kMalformedAnswer, banks};
  };
  std::int32_t m = 0;
  if (const ReadStatus s = a.readInt(m); s != ReadStatus::kNumber) return answerFault(s);
  for (std::int64_t i = 1; i <= m; ++i) {
    std::int32_t payer = 0;
    std::int32_t payee = 0;
    std::int32_t amount = 0;
    if (const ReadStatus s = a.readThree(payer, payee, amount); s != ReadStatus::kNumber) {
      return answerFault(s);
    }
    if (!isBank(payer) || !isBank(payee)) return {Finding::kInvalidBank, banks};
    debit[static_cast<std::size_t>(payer)] -= static_cast<std::uint32_t>(amount);
    credit[static_cast<std::size_t>(payee)] -= static_cast<std::uint32_t>(amount);
  }
  for (std::size_t b = 1; b < debit.size(); ++b) {
    if (debit[b] != 0 || credit[b] != 0) return {Finding::kUncleanAccount, banks};
  }
  if (rest == checker::AnswerRest::kMustBeSpace) {
    if (const ReadStatus s = a.readEnd(); s != ReadStatus::kEnd) return answerFault(s);
  }
  return {Finding::kSettled, banks};
}

// What records of the table that a judge must not touch are filled with before it runs.
constexpr checker::Account kUntouched = {0xdeadbeefu, 0x5eed5eedu};

checker::AccountTable accounts;

// Every record kUntouched.
const checker::AccountTable& pristine() {
  static const checker::AccountTable table = [] {
    checker::AccountTable t;
    t.fill(kUntouched);
    return t;
  }();
  return table;
}

// The table is reset and checked with memcpy and memcmp: a loop here would be instrumented for
// coverage like the code under test, and would take most of the time of a run.
void resetAccounts() { std::memcpy(accounts.data(), pristine().data(), sizeof accounts); }

constexpr std::size_t kNoRecord = ~std::size_t{0};

// The first record outside 1..touchedBanks that no longer holds kUntouched, or kNoRecord.
std::size_t firstTouchedOutside(std::int32_t touchedBanks) {
  constexpr std::size_t kRecord = sizeof(checker::Account);
  const checker::Account* now = accounts.data();
  const checker::Account* before = pristine().data();
  if (std::memcmp(now, before, kRecord) != 0) return 0;
  const std::size_t from = static_cast<std::size_t>(touchedBanks) + 1;
  if (std::memcmp(now + from, before + from, (accounts.size() - from) * kRecord) == 0) {
    return kNoRecord;
  }
  std::size_t record = from;
  while (std::memcmp(now + record, before + record, kRecord) == 0) ++record;
  return record;
}

checker::Outcome runJudge(std::string_view test, std::optional<std::string_view> answer,
                          bool testFails, bool answerFails, checker::AnswerRest rest,
                          std::span<const std::size_t> sizes) {
  fuzz::PieceSource testSource(test, sizes, testFails);
  if (!answer) return checker::judge(testSource, nullptr, accounts, ENOENT, {}, rest);
  fuzz::PieceSource answerSource(*answer, sizes, answerFails);
  return checker::judge(testSource, &answerSource, accounts, 0, {}, rest);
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
  const checker::AnswerRest rest =
      (settings & 8u) != 0 ? checker::AnswerRest::kMustBeSpace : checker::AnswerRest::kUnread;

  const std::string_view bytes = input.rest();
  const std::size_t split = bytes.find(kSplit);
  const std::string_view test = bytes.substr(0, split);
  std::optional<std::string_view> answer;
  if (!noAnswer) {
    answer = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 2);
  }

  const Expected expected = referenceJudge(test, answer, testFails, answerFails, rest);

  resetAccounts();
  const checker::Outcome whole = runJudge(test, answer, testFails, answerFails, rest, {});
  if (whole.finding != expected.finding) {
    fuzz::fail("judge", "the finding is %s, the reference says %s", findingName(whole.finding),
               findingName(expected.finding));
  }
  if (const std::size_t record = firstTouchedOutside(expected.touchedBanks); record != kNoRecord) {
    fuzz::fail("judge", "account record %zu was written; the test's banks are 1..%d", record,
               expected.touchedBanks);
  }

  resetAccounts();
  const checker::Outcome inPieces = runJudge(test, answer, testFails, answerFails, rest, cut);
  if (inPieces.finding != whole.finding || std::strcmp(inPieces.detail, whole.detail) != 0) {
    fuzz::fail("judge", "read in pieces: '%s'; read whole: '%s'", inPieces.detail, whole.detail);
  }
  return 0;
}
