#include "judge.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "triple.h"

namespace checker {

namespace {

[[gnu::format(printf, 3, 4)]] bool decide(Outcome& outcome, Finding finding, const char* format,
                                          ...) {
  outcome.finding = finding;
  std::va_list args;
  va_start(args, format);
  // A false finding of clang-tidy 14's analyzer, which takes the list for uninitialized where it
  // judges this function on its own.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  std::vsnprintf(outcome.detail, sizeof outcome.detail, format, args);
  va_end(args);
  return false;
}

// A verdict, with its reason.
bool decide(Outcome& outcome, Finding finding, const Reason& reason) {
  outcome.finding = finding;
  std::snprintf(outcome.detail, sizeof outcome.detail, "%s", reason.text);
  return false;
}

unsigned long long asULL(std::uint64_t v) { return static_cast<unsigned long long>(v); }
long long asLL(std::int64_t v) { return static_cast<long long>(v); }

// What each arithmetic works in: its table, how its reads take a number's value, and how an
// amount enters a sum.
template <Arithmetic kArithmetic>
struct Ledger {
  static constexpr bool kExact = kArithmetic == Arithmetic::kExact;
  using Table = std::conditional_t<kExact, ExactAccountTable, AccountTable>;
  static constexpr Valuing kValuing = kExact ? Valuing::kAsWritten : Valuing::kModulo;
  using Sum = decltype(Table{}[0].debit);
  static Sum of(std::int32_t amount) { return static_cast<Sum>(amount); }
  // A field as the signed value it stands for.
  static std::int64_t value(Sum field) {
    if constexpr (kExact) {
      return field;
    } else {
      return static_cast<std::int32_t>(field);
    }
  }
};

// The range in which, under the exact arithmetic, every number of a test and every bank's
// totals must lie.
constexpr std::int64_t kLowest32 = -(std::int64_t{1} << 31);
constexpr std::int64_t kHighest32 = (std::int64_t{1} << 31) - 1;
bool fits32(std::int64_t v) { return v >= kLowest32 && v <= kHighest32; }
constexpr const char* kRange32 = "-2^31..2^31 - 1";
constexpr const char* kOutside32 = "outside -2^31..2^31 - 1";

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

// The token that stopped a read with kNotANumber or kOutOfRange, taken for a message: where it
// begins and its first `capacity - 1` bytes.
template <std::size_t kCapacity>
struct Token {
  std::uint64_t at;
  char text[kCapacity];
  explicit Token(NumberReader& reader) : at(reader.tokenOffset()) {
    reader.takeToken(text, sizeof text);
  }
};
// Each takes one byte more than is quoted, so that the quote can tell a token that was cut.
using BadToken = Token<kFailureTokenMax + 2>;    // in a judge-side failure
using QuotedToken = Token<kQuotedTokenMax + 2>;  // in a contestant's reason

// A token of the test quoted in a failure.
reasons::Quote quoted(const BadToken& token) { return {token.text, kFailureTokenMax}; }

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
// number or one out of range (`outOfRange` says of what), or a failed read.
bool testFault(Outcome& outcome, const char* label, NumberReader& test, ReadStatus status,
               std::uint64_t debt, const char* field, const char* outOfRange) {
  switch (status) {
    case ReadStatus::kEnd:
      return decide(outcome, Finding::kJudgeFailure,
                    "%s: debt %llu: the file ends before the terminator (a debt with payer 0)",
                    label, asULL(debt));
    case ReadStatus::kNotANumber:
    case ReadStatus::kOutOfRange: {
      const BadToken token(test);
      return decide(outcome, Finding::kJudgeFailure, "%s: debt %llu, byte %llu: %s %s is %s",
                    label, asULL(debt), asULL(token.at), field, quoted(token).text,
                    status == ReadStatus::kNotANumber ? "not a number" : outOfRange);
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, label, test);
}

// The statement's terminator, of which the payer 0 has been read but not its `field`: the file
// ends, or holds there a token that is no number or one out of range, or cannot be read.
bool terminatorFault(Outcome& outcome, const char* label, NumberReader& test, ReadStatus status,
                     const char* field) {
  switch (status) {
    case ReadStatus::kEnd:
      return decide(outcome, Finding::kJudgeFailure,
                    "%s: the file ends inside the terminator, which must be 0 0 0", label);
    case ReadStatus::kNotANumber:
    case ReadStatus::kOutOfRange: {
      const BadToken token(test);
      return decide(outcome, Finding::kJudgeFailure, "%s: terminator, byte %llu: %s %s is %s",
                    label, asULL(token.at), field, quoted(token).text,
                    status == ReadStatus::kNotANumber ? "not a number" : "not 0");
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, label, test);
}

// The statement's test after its terminator: white space up to the end, or a failure.
bool testEnd(Outcome& outcome, const char* label, NumberReader& test) {
  switch (test.readEnd()) {
    case ReadStatus::kEnd:
      return true;
    case ReadStatus::kNotANumber: {
      const BadToken token(test);
      return decide(outcome, Finding::kJudgeFailure, "%s: byte %llu: text after the terminator: %s",
                    label, asULL(token.at), quoted(token).text);
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
    case ReadStatus::kOutOfRange:
      break;
  }
  return readFailed(outcome, label, test);
}

// The transfer count that could not be read. Only a failed read is the judge's problem; an
// answer that ends early or holds something other than numbers is the contestant's.
bool countFault(Outcome& outcome, const char* label, NumberReader& answer, ReadStatus status) {
  switch (status) {
    case ReadStatus::kEnd:
      return decide(outcome, Finding::kMalformedAnswer, reasons::noCount());
    case ReadStatus::kNotANumber: {
      const QuotedToken token(answer);
      return decide(outcome, Finding::kMalformedAnswer, reasons::countNotANumber(token.text));
    }
    case ReadStatus::kOutOfRange: {
      const QuotedToken token(answer);
      return decide(outcome, Finding::kOutOfRange,
                    reasons::countOutOfRange(token.text, token.text[0] == '-'));
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, label, answer);
}

// A number of transfer `ordinal` of `count` that could not be read, `stored` of its numbers
// read before it, in `partial`. A number out of range is the payer, the payee or the amount
// out of range, after the banks read before it have been tested.
bool transferFault(Outcome& outcome, const char* label, NumberReader& answer, ReadStatus status,
                   std::int32_t ordinal, std::int32_t count, int stored,
                   const std::int32_t (&partial)[3], std::int32_t bankCount) {
  switch (status) {
    case ReadStatus::kEnd:
      return decide(outcome, Finding::kMalformedAnswer,
                    reasons::transferMissing(ordinal, count, stored));
    case ReadStatus::kNotANumber: {
      const QuotedToken token(answer);
      return decide(outcome, Finding::kMalformedAnswer,
                    reasons::transferNotANumber(ordinal, token.text));
    }
    case ReadStatus::kOutOfRange: {
      // The banks read before the number out of range are tested first.
      const std::uint32_t limit = bankLimit(bankCount);
      for (const Field bank : {Field::kPayer, Field::kPayee}) {
        const int place = static_cast<int>(bank);
        if (place < stored && !isBank(partial[place], limit)) {
          return decide(outcome, Finding::kInvalidBank,
                        reasons::notABank(ordinal, bank, reasons::Decimal(partial[place]).text));
        }
      }
      const QuotedToken token(answer);
      if (stored < 2) {
        return decide(outcome, Finding::kInvalidBank,
                      reasons::notABank(ordinal, static_cast<Field>(stored), token.text));
      }
      return decide(outcome, Finding::kOutOfRange,
                    reasons::amountOutOfRange(ordinal, token.text, token.text[0] == '-'));
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
      break;
  }
  return readFailed(outcome, label, answer);
}

// The numbers of a debt, for messages, in their order.
constexpr const char* kFields[] = {"payer", "payee", "amount"};

// The ranges of the statement's test, for messages.
constexpr const char* kStatementBankCounts = "outside 1..30000";
constexpr const char* kStatementAmounts = "outside 1..1000000000";
static_assert(kStatementMaxBanks == 30000 && kStatementMaxAmount == 1000000000);

template <Arithmetic kArithmetic, TestLimits kLimits>
bool loadDebtsBy(NumberReader& test, typename Ledger<kArithmetic>::Table& accounts,
                 std::int32_t& bankCount, Outcome& outcome, const FileLabels& labels) {
  using L = Ledger<kArithmetic>;
  constexpr bool kStatement = kLimits == TestLimits::kStatement;
  const char* const label = labels.test;
  ReadStatus status = test.readInt<L::kValuing>(bankCount);
  if (status == ReadStatus::kEnd) {
    return decide(outcome, Finding::kJudgeFailure, "%s: the file is empty: no bank count", label);
  }
  if (status == ReadStatus::kNotANumber || status == ReadStatus::kOutOfRange) {
    const BadToken token(test);
    return decide(outcome, Finding::kJudgeFailure, "%s: byte %llu: the bank count %s is %s",
                  label, asULL(token.at), quoted(token).text,
                  status == ReadStatus::kNotANumber ? "not a number"
                  : kStatement                      ? kStatementBankCounts
                                                    : kOutside32);
  }
  if (status == ReadStatus::kIoError) return readFailed(outcome, label, test);
  if constexpr (kStatement) {
    if (bankCount < 1 || bankCount > kStatementMaxBanks) {
      return decide(outcome, Finding::kJudgeFailure, "%s: the bank count %d is %s", label,
                    bankCount, kStatementBankCounts);
    }
  }
  if (bankCount > kMaxBank) {
    return decide(outcome, Finding::kJudgeFailure, "%s: bank count %d is above the limit %d", label,
                  bankCount, kMaxBank);
  }
  clearAccounts(accounts, bankCount);
  const std::uint32_t limit = bankLimit(bankCount);

  // The debts are taken until one whose payer or payee is not a bank, which the terminator is,
  // or (exactly) one that takes a bank's totals out of 32 bits, or (by the statement's limits)
  // one that the statement forbids.
  std::uint64_t debts = 0;
  Triple stop;
  [[maybe_unused]] std::int32_t overrunBank = 0;
  [[maybe_unused]] bool forbidden = false;
  const auto take = [&](std::int32_t payer, std::int32_t payee, std::int32_t amount) {
    if (!areBanks(payer, payee, limit)) [[unlikely]] {
      stop = {payer, payee, amount};
      return false;
    }
    if constexpr (kStatement) {
      if (payer == payee ||
          static_cast<std::uint32_t>(amount) - 1u >=
              static_cast<std::uint32_t>(kStatementMaxAmount) ||
          debts == kStatementMaxDebts) [[unlikely]] {
        stop = {payer, payee, amount};
        forbidden = true;
        return false;
      }
    }
    const auto owed = L::of(amount);
    auto& debit = accounts[static_cast<unsigned>(payer)].debit;
    auto& credit = accounts[static_cast<unsigned>(payee)].credit;
    debit += owed;
    credit += owed;
    if constexpr (L::kExact) {
      if (!fits32(debit) || !fits32(credit)) [[unlikely]] {
        overrunBank = fits32(debit) ? payee : payer;
        return false;
      }
    }
    ++debts;
    return true;
  };
  std::int32_t partial[3];
  int stored = 0;
  status = test.readTriples<L::kValuing>(take, partial, stored);
  const std::uint64_t debt = debts + 1;
  if (status != ReadStatus::kNumber) {
    // By the table's limits, the terminator ends the list as soon as its payer is read: its
    // other two numbers mean nothing, and may be missing. By the statement's, it is 0 0 0.
    if (stored > 0 && partial[0] == 0) {
      if constexpr (kStatement) {
        return terminatorFault(outcome, label, test, status, kFields[stored]);
      }
      return true;
    }
    if constexpr (kStatement) {
      if (status == ReadStatus::kOutOfRange) {
        char banks[48];
        std::snprintf(banks, sizeof banks, "not a bank (%s)", BankRange(bankCount).text);
        return testFault(outcome, label, test, status, debt, kFields[stored],
                         stored == 2 ? kStatementAmounts : banks);
      }
    }
    return testFault(outcome, label, test, status, debt, kFields[stored], kOutside32);
  }
  if constexpr (L::kExact) {
    if (overrunBank != 0) {
      const ExactAccount& a = accounts[static_cast<unsigned>(overrunBank)];
      const bool owes = !fits32(a.debit);
      return decide(outcome, Finding::kJudgeFailure,
                    "%s: debt %llu: bank %d's %s add up to %lld, outside %s", label, asULL(debt),
                    overrunBank, owes ? "debts" : "claims", asLL(owes ? a.debit : a.credit),
                    kRange32);
    }
  }
  if constexpr (kStatement) {
    if (forbidden) {
      if (stop.payer == stop.payee) {
        return decide(outcome, Finding::kJudgeFailure, "%s: debt %llu: bank %d owes itself", label,
                      asULL(debt), stop.payer);
      }
      if (debts == kStatementMaxDebts) {
        return decide(outcome, Finding::kJudgeFailure, "%s: debt %llu: more than %d debts", label,
                      asULL(debt), kStatementMaxDebts);
      }
      return decide(outcome, Finding::kJudgeFailure, "%s: debt %llu: amount %d is %s", label,
                    asULL(debt), stop.amount, kStatementAmounts);
    }
  }
  if (stop.payer == 0) {  // the terminator, whose payer is never a bank
    if constexpr (kStatement) {
      if (stop.payee != 0 || stop.amount != 0) {
        return decide(outcome, Finding::kJudgeFailure, "%s: the terminator is 0 %d %d, not 0 0 0",
                      label, stop.payee, stop.amount);
      }
      return testEnd(outcome, label, test);
    }
    return true;
  }
  const bool payerOk = isBank(stop.payer, limit);
  return notABank(outcome, label, debt, payerOk ? "payee" : "payer",
                  payerOk ? stop.payee : stop.payer, bankCount);
}

// Transfer `ordinal`, `stop`, names a payer or a payee that is not a bank. Out of line, so that
// the reading of the transfers keeps the registers it had without this reason.
[[gnu::noinline]] bool invalidBank(Outcome& outcome, std::int32_t ordinal, const Triple& stop,
                                   std::uint32_t limit) {
  const bool payerOk = isBank(stop.payer, limit);
  return decide(outcome, Finding::kInvalidBank,
                reasons::notABank(ordinal, payerOk ? Field::kPayee : Field::kPayer,
                                  reasons::Decimal(payerOk ? stop.payee : stop.payer).text));
}

template <Arithmetic kArithmetic>
bool applyTransfersBy(NumberReader& answer, typename Ledger<kArithmetic>::Table& accounts,
                      std::int32_t bankCount, Outcome& outcome, const FileLabels& labels) {
  using L = Ledger<kArithmetic>;
  std::int32_t count = 0;
  ReadStatus status = answer.readInt<L::kValuing>(count);
  if (status != ReadStatus::kNumber) return countFault(outcome, labels.answer, answer, status);
  if constexpr (L::kExact) {
    if (count < 0) {
      return decide(outcome, Finding::kOutOfRange,
                    reasons::countOutOfRange(reasons::Decimal(count).text, true));
    }
  }
  if (count <= 0) return true;

  const std::uint32_t limit = bankLimit(bankCount);
  // Counted down, so that the loop holds one counter and no limit; the transfer's number is
  // worked out for messages only.
  const auto total = static_cast<std::uint32_t>(count);
  std::uint32_t left = total;
  Triple stop;
  bool notBanks = false;
  [[maybe_unused]] bool amountBelowOne = false;
  const auto take = [&](std::int32_t payer, std::int32_t payee, std::int32_t amount) {
    if (!areBanks(payer, payee, limit)) [[unlikely]] {
      stop = {payer, payee, amount};
      notBanks = true;
      return false;
    }
    if constexpr (L::kExact) {
      if (amount < 1) [[unlikely]] {
        stop = {payer, payee, amount};
        amountBelowOne = true;
        return false;
      }
    }
    const auto paid = L::of(amount);
    accounts[static_cast<unsigned>(payer)].debit -= paid;
    accounts[static_cast<unsigned>(payee)].credit -= paid;
    return --left != 0;
  };
  std::int32_t partial[3];
  int stored = 0;
  status = answer.readTriples<L::kValuing>(take, partial, stored);
  const auto number = static_cast<std::int32_t>(total - left + 1);
  if (status != ReadStatus::kNumber) {
    return transferFault(outcome, labels.answer, answer, status, number, count, stored, partial,
                         bankCount);
  }
  if (notBanks) return invalidBank(outcome, number, stop, limit);
  if constexpr (L::kExact) {
    if (amountBelowOne) {
      return decide(outcome, Finding::kOutOfRange,
                    reasons::amountOutOfRange(number, reasons::Decimal(stop.amount).text, true));
    }
  }
  return true;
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
  return loadDebtsBy<Arithmetic::kWrapping, TestLimits::kTable>(test, accounts, bankCount, outcome,
                                                                labels);
}

bool applyTransfers(NumberReader& answer, AccountTable& accounts, std::int32_t bankCount,
                    Outcome& outcome, const FileLabels& labels) {
  return applyTransfersBy<Arithmetic::kWrapping>(answer, accounts, bankCount, outcome, labels);
}

bool readAnswerEnd(NumberReader& answer, Outcome& outcome, const FileLabels& labels) {
  switch (answer.readEnd()) {
    case ReadStatus::kEnd:
      return true;
    case ReadStatus::kNotANumber: {
      const QuotedToken token(answer);
      return decide(outcome, Finding::kMalformedAnswer, reasons::extraOutput(token.text));
    }
    case ReadStatus::kIoError:
    case ReadStatus::kNumber:
    case ReadStatus::kOutOfRange:
      break;
  }
  return readFailed(outcome, labels.answer, answer);
}

namespace {

// Each list gets its reader in a frame of its own, so that the two buffers share the stack.
template <Arithmetic kArithmetic, TestLimits kLimits>
[[gnu::noinline]] bool loadTest(ByteSource& source, typename Ledger<kArithmetic>::Table& accounts,
                                std::int32_t& bankCount, Outcome& outcome,
                                const FileLabels& labels, Spelling spelling) {
  NumberReader test(source, spelling);
  return loadDebtsBy<kArithmetic, kLimits>(test, accounts, bankCount, outcome, labels);
}

template <Arithmetic kArithmetic>
[[gnu::noinline]] bool judgeAnswer(ByteSource& source,
                                   typename Ledger<kArithmetic>::Table& accounts,
                                   std::int32_t bankCount, Outcome& outcome,
                                   const FileLabels& labels, const JudgeRules& rules) {
  NumberReader answer(source, rules.spelling);
  if (!applyTransfersBy<kArithmetic>(answer, accounts, bankCount, outcome, labels)) return false;
  // Only an answer that would be accepted is read on: one that leaves an account unclean is
  // wrong whatever follows it.
  if (rules.rest == AnswerRest::kMustBeSpace && allClean(accounts, bankCount)) {
    return readAnswerEnd(answer, outcome, labels);
  }
  return true;
}

template <Arithmetic kArithmetic, TestLimits kLimits>
Outcome judgeBy(ByteSource& test, ByteSource* answer, typename Ledger<kArithmetic>::Table& accounts,
                int answerError, const FileLabels& labels, const JudgeRules& rules) {
  using L = Ledger<kArithmetic>;
  Outcome outcome;
  std::int32_t bankCount = 0;
  if (!loadTest<kArithmetic, kLimits>(test, accounts, bankCount, outcome, labels, rules.spelling)) {
    return outcome;
  }
  netAccounts(accounts, bankCount);
  outcome.bankCount = bankCount;

  if (answer == nullptr && answerError == kAnswerIsOwnStream) {
    decide(outcome, Finding::kOwnStreamAnswer, reasons::ownStreamAnswer());
    return outcome;
  }
  if (answer == nullptr && answerError == kAnswerIsTerminal) {
    decide(outcome, Finding::kTerminalAnswer, reasons::terminalAnswer());
    return outcome;
  }
  if (answer == nullptr) {
    decide(outcome, Finding::kNoAnswer, reasons::noAnswer(answerError != 0 ? answerError : ENOENT));
    return outcome;
  }
  if (!judgeAnswer<kArithmetic>(*answer, accounts, bankCount, outcome, labels, rules)) {
    return outcome;
  }

  if (const std::int32_t bank = firstUncleanBank(accounts, bankCount); bank != 0) {
    const auto& a = accounts[static_cast<unsigned>(bank)];
    decide(outcome, Finding::kUncleanAccount,
           reasons::unsettled(bank, L::value(a.debit), L::value(a.credit)));
    return outcome;
  }
  decide(outcome, Finding::kSettled, reasons::settled(bankCount));
  return outcome;
}

}  // namespace

Outcome judge(ByteSource& test, ByteSource* answer, AccountTables& accounts, int answerError,
              const FileLabels& labels, const JudgeRules& rules) {
  // The arithmetic and the test's limits are in the code of the reading loops; the rest of the
  // rules is read as the judging runs.
  constexpr auto kTable = TestLimits::kTable;
  constexpr auto kStatement = TestLimits::kStatement;
  const bool statement = rules.testLimits == kStatement;
  if (rules.arithmetic == Arithmetic::kExact) {
    return statement ? judgeBy<Arithmetic::kExact, kStatement>(test, answer, accounts.exact,
                                                               answerError, labels, rules)
                     : judgeBy<Arithmetic::kExact, kTable>(test, answer, accounts.exact,
                                                           answerError, labels, rules);
  }
  return statement ? judgeBy<Arithmetic::kWrapping, kStatement>(test, answer, accounts.wrapping,
                                                                answerError, labels, rules)
                   : judgeBy<Arithmetic::kWrapping, kTable>(test, answer, accounts.wrapping,
                                                            answerError, labels, rules);
}

}  // namespace checker
