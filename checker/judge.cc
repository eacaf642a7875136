#include "judge.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "triple.h"

namespace checker {

namespace {

constexpr std::size_t kTokenEcho = 31;  // bytes of an offending token quoted in a message

[[gnu::format(printf, 3, 4)]] bool decide(Outcome& outcome, Finding finding, const char* format,
                                          ...) {
  outcome.finding = finding;
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(outcome.detail, sizeof outcome.detail, format, args);
  va_end(args);
  return false;
}

unsigned long long asULL(std::uint64_t v) { return static_cast<unsigned long long>(v); }

// The range of bank numbers of a test, for messages.
struct BankRange {
  char text[32];
  explicit BankRange(std::int32_t bankCount) {
    if (bankCount < 1) {
      std::snprintf(text, sizeof text, "the test has no banks");
    } else {
      std::snprintf(text, sizeof text, "1..%d", bankCount);
    }
  }
};

// Bank numbers are tested against the count of banks as an unsigned limit: a bank 1..N is
// one whose number less one is below it, one test for both bounds, and none passes for a
// count below 1.
std::uint32_t bankLimit(std::int32_t bankCount) {
  return static_cast<std::uint32_t>(bankCount < 0 ? 0 : bankCount);
}

bool isBank(std::int32_t bank, std::uint32_t limit) {
  return static_cast<std::uint32_t>(bank) - 1u < limit;
}

// Both at once, with one branch: the larger of the two numbers less one is below the limit.
bool areBanks(std::int32_t payer, std::int32_t payee, std::uint32_t limit) {
  return std::max(static_cast<std::uint32_t>(payer) - 1u, static_cast<std::uint32_t>(payee) - 1u) <
         limit;
}

// The token that stopped a read with kNotANumber, taken for a message: where it begins and
// its first bytes.
struct BadToken {
  std::uint64_t at;
  char text[kTokenEcho];
  explicit BadToken(NumberReader& reader) : at(reader.tokenOffset()) {
    reader.takeToken(text, sizeof text);
  }
};

// A read of the file labelled `label` that failed with an I/O error: a judge-side failure,
// whoever's file it is.
bool readFailed(Outcome& outcome, const char* label, const NumberReader& reader) {
  return decide(outcome, Finding::kJudgeFailure, "%s: read failed at byte %llu: %s", label,
                asULL(reader.offset()), std::strerror(reader.ioError()));
}

bool notABank(Outcome& outcome, const char* label, std::uint64_t debt, const char* field,
              std::int32_t bank, std::int32_t bankCount) {
  return decide(outcome, Finding::kJudgeFailure, "%s: debt %llu: %s %d is not a bank (%s)", label,
                asULL(debt), field, bank, BankRange(bankCount).text);
}

// A number of the test that could not be read: the end of the file, a token that is not a
// number, or a failed read.
bool testFault(Outcome& outcome, const char* label, NumberReader& test, ReadStatus status,
               std::uint64_t debt, const char* field) {
  switch (status) {
    case ReadStatus::kEnd:
      return decide(outcome, Finding::kJudgeFailure,
                    "%s: debt %llu: the file ends before the terminator (a debt with payer 0)",
                    label, asULL(debt));
    case ReadStatus::kNotANumber: {
      const BadToken token(test);
      return decide(outcome, Finding::kJudgeFailure,
                    "%s: debt %llu, byte %llu: %s '%s' is not a number", label, asULL(debt),
                    asULL(token.at), field, token.text);
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, label, test);
}

// A number of the answer that could not be read. Only a failed read is the judge's problem;
// an answer that ends early or holds something other than numbers is the contestant's.
bool answerFault(Outcome& outcome, const char* label, NumberReader& answer, ReadStatus status,
                 const char* what) {
  switch (status) {
    case ReadStatus::kEnd:
      return decide(outcome, Finding::kMalformedAnswer, "%s: the answer ends there (byte %llu)",
                    what, asULL(answer.offset()));
    case ReadStatus::kNotANumber: {
      const BadToken token(answer);
      return decide(outcome, Finding::kMalformedAnswer, "%s: '%s' at byte %llu is not a number",
                    what, token.text, asULL(token.at));
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, label, answer);
}

}  // namespace

Verdict Outcome::verdict() const {
  switch (finding) {
    case Finding::kSettled:
      return Verdict::kCleaningOk;
    case Finding::kInvalidBank:
      return Verdict::kInvalidBank;
    default:
      return Verdict::kNotCleaned;
  }
}

bool loadDebts(NumberReader& test, AccountTable& accounts, std::int32_t& bankCount,
               Outcome& outcome, const FileLabels& labels) {
  const char* const label = labels.test;
  ReadStatus status = test.readInt(bankCount);
  if (status == ReadStatus::kEnd) {
    return decide(outcome, Finding::kJudgeFailure, "%s: the file is empty: no bank count", label);
  }
  if (status == ReadStatus::kNotANumber) {
    const BadToken token(test);
    return decide(outcome, Finding::kJudgeFailure,
                  "%s: byte %llu: the bank count '%s' is not a number", label, asULL(token.at),
                  token.text);
  }
  if (status == ReadStatus::kIoError) return readFailed(outcome, label, test);
  if (bankCount > kMaxBank) {
    return decide(outcome, Finding::kJudgeFailure, "%s: bank count %d is above the limit %d", label,
                  bankCount, kMaxBank);
  }
  clearAccounts(accounts, bankCount);
  const std::uint32_t limit = bankLimit(bankCount);

  // The debts are taken until one whose payer or payee is not a bank, which the terminator is.
  std::uint64_t debts = 0;
  Triple stop;
  const auto take = [&](std::int32_t payer, std::int32_t payee, std::int32_t amount) {
    if (!areBanks(payer, payee, limit)) [[unlikely]] {
      stop = {payer, payee, amount};
      return false;
    }
    const auto owed = static_cast<std::uint32_t>(amount);
    accounts[static_cast<unsigned>(payer)].debit += owed;
    accounts[static_cast<unsigned>(payee)].credit += owed;
    ++debts;
    return true;
  };
  std::int32_t partial[3];
  int stored = 0;
  status = test.readTriples(take, partial, stored);
  const std::uint64_t debt = debts + 1;
  if (status != ReadStatus::kNumber) {
    // The terminator ends the list as soon as its payer is read: its other two numbers mean
    // nothing, and may be missing.
    if (stored > 0 && partial[0] == 0) return true;
    static constexpr const char* kFields[] = {"payer", "payee", "amount"};
    return testFault(outcome, label, test, status, debt, kFields[stored]);
  }
  if (stop.payer == 0) return true;  // the terminator, whose payer is never a bank
  const bool payerOk = isBank(stop.payer, limit);
  return notABank(outcome, label, debt, payerOk ? "payee" : "payer",
                  payerOk ? stop.payee : stop.payer, bankCount);
}

bool applyTransfers(NumberReader& answer, AccountTable& accounts, std::int32_t bankCount,
                    Outcome& outcome, const FileLabels& labels) {
  std::int32_t count = 0;
  ReadStatus status = answer.readInt(count);
  if (status != ReadStatus::kNumber) {
    return answerFault(outcome, labels.answer, answer, status, "transfer count");
  }
  if (count <= 0) return true;

  const std::uint32_t limit = bankLimit(bankCount);
  // Counted down, so that the loop holds one counter and no limit; the transfer's number is
  // worked out for messages only.
  const auto total = static_cast<std::uint32_t>(count);
  std::uint32_t left = total;
  Triple stop;
  bool notBanks = false;
  const auto take = [&](std::int32_t payer, std::int32_t payee, std::int32_t amount) {
    if (!areBanks(payer, payee, limit)) [[unlikely]] {
      stop = {payer, payee, amount};
      notBanks = true;
      return false;
    }
    const auto paid = static_cast<std::uint32_t>(amount);
    accounts[static_cast<unsigned>(payer)].debit -= paid;
    accounts[static_cast<unsigned>(payee)].credit -= paid;
    return --left != 0;
  };
  std::int32_t partial[3];
  int stored = 0;
  status = answer.readTriples(take, partial, stored);
  const auto number = static_cast<std::int32_t>(total - left + 1);
  if (status != ReadStatus::kNumber) {
    char what[48];
    std::snprintf(what, sizeof what, "transfer %d of %d", number, count);
    return answerFault(outcome, labels.answer, answer, status, what);
  }
  if (notBanks) {
    const bool payerOk = isBank(stop.payer, limit);
    return decide(outcome, Finding::kInvalidBank, "transfer %d: %s %d is not a bank (%s)", number,
                  payerOk ? "payee" : "payer", payerOk ? stop.payee : stop.payer,
                  BankRange(bankCount).text);
  }
  return true;
}

bool readAnswerEnd(NumberReader& answer, Outcome& outcome, const FileLabels& labels) {
  switch (answer.readEnd()) {
    case ReadStatus::kEnd:
      return true;
    case ReadStatus::kNotANumber: {
      const BadToken token(answer);
      return decide(outcome, Finding::kMalformedAnswer,
                    "extra output after the transfers: '%s' at byte %llu", token.text,
                    asULL(token.at));
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, labels.answer, answer);
}

namespace {

// Each list gets its reader in a frame of its own, so that the two buffers share the stack.
[[gnu::noinline]] bool loadTest(ByteSource& source, AccountTable& accounts, std::int32_t& bankCount,
                                Outcome& outcome, const FileLabels& labels) {
  NumberReader test(source);
  return loadDebts(test, accounts, bankCount, outcome, labels);
}

[[gnu::noinline]] bool judgeAnswer(ByteSource& source, AccountTable& accounts,
                                   std::int32_t bankCount, Outcome& outcome,
                                   const FileLabels& labels, AnswerRest rest) {
  NumberReader answer(source);
  if (!applyTransfers(answer, accounts, bankCount, outcome, labels)) return false;
  // Only an answer that would be accepted is read on: one that leaves an account unclean is
  // wrong whatever follows it.
  if (rest == AnswerRest::kMustBeSpace && allClean(accounts, bankCount)) {
    return readAnswerEnd(answer, outcome, labels);
  }
  return true;
}

}  // namespace

Outcome judge(ByteSource& test, ByteSource* answer, AccountTable& accounts, int answerError,
              const FileLabels& labels, AnswerRest rest) {
  Outcome outcome;
  std::int32_t bankCount = 0;
  if (!loadTest(test, accounts, bankCount, outcome, labels)) return outcome;
  netAccounts(accounts, bankCount);

  if (answer == nullptr && answerError == kAnswerIsOwnStream) {
    decide(outcome, Finding::kOwnStreamAnswer, "%s: is this program's own output stream; not read",
           labels.answer);
    return outcome;
  }
  if (answer == nullptr) {
    decide(outcome, Finding::kNoAnswer, "%s: cannot open: %s", labels.answer,
           std::strerror(answerError != 0 ? answerError : ENOENT));
    return outcome;
  }
  if (!judgeAnswer(*answer, accounts, bankCount, outcome, labels, rest)) return outcome;

  if (const std::int32_t bank = firstUncleanBank(accounts, bankCount); bank != 0) {
    const Account& a = accounts[static_cast<unsigned>(bank)];
    decide(outcome, Finding::kUncleanAccount,
           "bank %d is not settled: %d left to pay, %d left to receive", bank,
           static_cast<std::int32_t>(a.debit), static_cast<std::int32_t>(a.credit));
    return outcome;
  }
  decide(outcome, Finding::kSettled, "every account of the %d banks is settled",
         bankCount < 0 ? 0 : bankCount);
  return outcome;
}

}  // namespace checker
