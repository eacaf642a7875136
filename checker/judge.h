#ifndef CHECKER_JUDGE_H_
#define CHECKER_JUDGE_H_

#include <cstddef>
#include <cstdint>

#include "accounts.h"
#include "byte_source.h"
#include "number_reader.h"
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
  kMalformedAnswer,  // no readable transfer count, or the answer ends or stops being numbers
                     // before its last transfer, or (judged with AnswerRest::kMustBeSpace)
                     // goes on after it
  kJudgeFailure,     // the test is malformed, or a file could not be read: no verdict
};

/// The result of judging, with a one-line ASCII account of why (no line end). For a
/// judge-side failure the detail names the file at fault first, as in
/// "bank.inp: debt 17: payee 30001 is not a bank (1..2500)".
struct Outcome {
  static constexpr std::size_t kDetailCapacity = 200;

  Finding finding = Finding::kJudgeFailure;
  char detail[kDetailCapacity] = {};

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

/// Reads the bank count N and the debts up to the terminator (a debt whose payer is 0) into
/// `accounts`, as gross sums, and stores N in `bankCount`. Returns false, with a judge-side
/// failure in `outcome`, when the count is missing or above kMaxBank, a debt is cut short or
/// names a bank outside 1..N, or the file cannot be read. The terminator's payee and amount
/// are read when they are there, but never used, and may be missing; nothing after them is
/// read.
bool loadDebts(NumberReader& test, AccountTable& accounts, std::int32_t& bankCount,
               Outcome& outcome, const FileLabels& labels = {});

/// Reads the transfer count M and takes each of the M transfers off the net positions:
/// the amount from the payer's debit and from the payee's credit. Returns true once all M
/// have been applied; false as soon as the judging is decided otherwise, with `outcome` telling
/// how: kInvalidBank, kMalformedAnswer, or a judge-side failure when the file cannot be read.
/// Nothing after the M-th transfer is read.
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

/// Judges the answer against the test, using `accounts` as its table. `answer` is null when
/// the answer file could not be opened, `answerError` then being the errno of that opening, or
/// when it is not to be read, `answerError` being kAnswerIsOwnStream.
/// Messages name the files by `labels`; `rest` says whether the answer may go on after its
/// last transfer.
Outcome judge(ByteSource& test, ByteSource* answer, AccountTable& accounts, int answerError = 0,
              const FileLabels& labels = {}, AnswerRest rest = AnswerRest::kUnread);

}  // namespace checker

#endif  // CHECKER_JUDGE_H_
