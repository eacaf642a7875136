#ifndef CHECKER_JUDGE_H_
#define CHECKER_JUDGE_H_

#include <cstddef>
#include <cstdint>

#include "accounts.h"
#include "byte_source.h"
#include "number_reader.h"
#include "reasons.h"
#include "statement_limits.h"
#include "verdict.h"

namespace checker {

// Judging an answer has two kinds of outcome. A verdict is the contestant's: one of the three
// lines of the verdict file. A judge-side failure is not: the test is malformed or a file cannot
// be read, so no verdict may be given. The test is loaded in full before the answer is looked
// at, so a fault in the test always wins over anything the answer holds.

/// Why the judging ended where it did.
enum class Finding {
  kSettled,          // every transfer valid and every account clean
  kInvalidBank,      // a complete transfer names a bank outside 1..N
  kUncleanAccount,   // every transfer valid, but some account is not clean
  kNoAnswer,         // the answer file could not be opened
  kOwnStreamAnswer,  // the answer is the program's own output stream, which is never read
  kTerminalAnswer,   // the answer is a terminal, which is never read
  kMalformedAnswer,  // no readable transfer count, or the answer ends or stops being numbers
                     // before its last transfer (with Spelling::kTokens, a number that touches
                     // a byte other than white space is none), or (judged with
                     // AnswerRest::kMustBeSpace) goes on after it
  kOutOfRange,       // (judged with Arithmetic::kExact) the transfer count is outside
                     // 0..2^31 - 1, or a complete transfer's amount outside 1..2^31 - 1
  kJudgeFailure,     // the test is malformed, or a file could not be read: no verdict
};

/// The result of judging, with a one-line ASCII account of why (no line end): for a verdict
/// a reason of at most kReasonMax characters (reasons.h), as in "bank 2 paid 5 too much"; for
/// a judge-side failure a detail that names the file at fault first, as in
/// "bank.inp: debt 17: payee 30001 is not a bank (1..2500)".
struct Outcome {
  static constexpr std::size_t kDetailCapacity = 200;

  Finding finding = Finding::kJudgeFailure;
  char detail[kDetailCapacity] = {};
  /// The test's bank count N as read (below 1: no bank) once the test is loaded; 0 after a
  /// judge-side failure.
  std::int32_t bankCount = 0;

  bool failed() const { return finding == Finding::kJudgeFailure; }
  /// The verdict of an outcome that is not a failure.
  Verdict verdict() const;
};

/// How messages name the two files. clearjudge keeps the fixed names; a front end that opens
/// the files by path may name them by their paths instead.
struct FileLabels {
  const char* test = "bank.inp";
  const char* answer = "bank.out";
};

/// What is made of the answer's bytes after its M-th transfer. clearjudge never reads them;
/// the judges' adapters follow the judges' convention that an accepted output holds nothing
/// more, so an answer that would be accepted is read on to its end.
enum class AnswerRest {
  kUnread,       // nothing after the M-th transfer is read
  kMustBeSpace,  // an answer that settles every account must end in white space only
};

/// How the numbers of the two lists are valued, and how the accounts sum them.
enum class Arithmetic {
  // clearjudge's: every number is taken modulo 2^32 and every sum wraps around in 32 bits; no
  // count, amount or sum is checked.
  kWrapping,
  // The task statement's: every number as written, summed exactly in 64 bits. A test's number
  // outside -2^31..2^31 - 1 is a judge-side failure, and so is a debt after which a bank's
  // debts so far, or its claims so far, add up to a sum outside that range (the running totals,
  // checked in both directions, as negative amounts may bring a total back); an answer's count
  // outside 0..2^31 - 1 or amount outside 1..2^31 - 1 is kOutOfRange, and a bank number
  // outside 1..N kInvalidBank, however large.
  kExact,
};

/// What a test must keep, beyond being a list of numbers in the form of the debt list.
enum class TestLimits {
  // clearjudge's: what the account table needs. N is at most kMaxBank (below 1: no banks), the
  // payer and payee of every debt lie in 1..N; the first debt whose payer is 0 is the
  // terminator, whose payee and amount are read when they are there but never used, and
  // nothing after them is read.
  kTable,
  // The task statement's Input (statement_limits.h): N in 1..kStatementMaxBanks, at most
  // kStatementMaxDebts debts, each between two different banks of 1..N with an amount in
  // 1..kStatementMaxAmount (the bank totals are the arithmetic's to check), then
  // the terminator read whole, exactly 0 0 0, and nothing after it but white space. A test
  // that breaks any of these is a judge-side failure, whose detail says where: N, the debt by
  // its number, the terminator, or the text after it.
  kStatement,
};

/// The rules an answer is judged by; the default is clearjudge's own.
struct JudgeRules {
  AnswerRest rest = AnswerRest::kUnread;
  Arithmetic arithmetic = Arithmetic::kWrapping;
  Spelling spelling = Spelling::kTextFile;  // of both files
  TestLimits testLimits = TestLimits::kTable;
};

/// The account tables of both arithmetics, of which a judging uses the one of its rules. The
/// caller keeps them for the length of the run, statically: they are large, and the pages of a
/// table that is never used are never touched.
struct AccountTables {
  AccountTable wrapping;
  ExactAccountTable exact;
};

/// Reads the bank count N and the debts up to the terminator (a debt whose payer is 0) into
/// `accounts`, as gross sums, by clearjudge's arithmetic, and stores N in `bankCount`. Returns
/// false, with a judge-side failure in `outcome`, when the count is missing or above kMaxBank,
/// a debt is cut short or names a bank outside 1..N, or the file cannot be read. The
/// terminator's payee and amount are read when they are there, but never used, and may be
/// missing; nothing after them is read.
bool loadDebts(NumberReader& test, AccountTable& accounts, std::int32_t& bankCount,
               Outcome& outcome, const FileLabels& labels = {});

/// Reads the transfer count M and takes each of the M transfers off the net positions, by
/// clearjudge's arithmetic: the amount from the payer's debit and from the payee's credit.
/// Returns true once all M have been applied; false as soon as the judging is decided
/// otherwise, with `outcome` telling how: kInvalidBank, kMalformedAnswer, or a judge-side
/// failure when the file cannot be read. Nothing after the M-th transfer is read.
bool applyTransfers(NumberReader& answer, AccountTable& accounts, std::int32_t bankCount,
                    Outcome& outcome, const FileLabels& labels = {});

/// Reads the answer on from where its M-th transfer ended. Returns true when nothing but
/// white space is left before its end (or a byte 26); false, with kMalformedAnswer naming the
/// byte where the extra token begins, or a judge-side failure when the file cannot be read.
bool readAnswerEnd(NumberReader& answer, Outcome& outcome, const FileLabels& labels = {});

/// The `answerError` that tells judge() that the answer was opened but is not to be read: it
/// is the very pipe, socket or terminal that the program writes as its standard output or
/// error (isOwnOutputStream), so its reads would wait for the program's own writes. A
/// contestant's link does that: it is judged as an answer that settles nothing.
inline constexpr int kAnswerIsOwnStream = -1;

/// The `answerError` that tells judge() that the answer was opened but is a terminal
/// (platform::isTerminal), any terminal, whose reads would wait for someone to type: it is
/// judged as an answer that settles nothing.
inline constexpr int kAnswerIsTerminal = -2;

/// Judges the answer against the test by `rules`, in the table of `accounts` that they use.
/// `answer` is null when the answer file could not be opened, `answerError` then being the
/// errno of that opening, or when it is not to be read, `answerError` being kAnswerIsOwnStream
/// or kAnswerIsTerminal.
/// Failures name the files by `labels`.
Outcome judge(ByteSource& test, ByteSource* answer, AccountTables& accounts, int answerError = 0,
              const FileLabels& labels = {}, const JudgeRules& rules = {});

}  // namespace checker

#endif  // CHECKER_JUDGE_H_
