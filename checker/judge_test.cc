/*
 * Feeds small test and answer texts held in memory to judge() and checks the Finding and the
 * wording of the detail that come back. The cases sit in tables, one table for each set of rules,
 * and expectCases runs a table row by row through judgeText, which wraps the two texts in
 * MemorySource objects and picks the errno for an absent answer. The account tables are static and
 * reused from one judging to the next, so a row gives its expected result only if judge() does not
 * let the sums of the row before it count. The last tests leave the tables of cases aside and
 * check the file labels, the mapping from finding to verdict, and the exact bytes of the verdict
 * lines.
 */
#include "judge.h"

#include <gtest/gtest.h>

#include <string>

namespace checker {
namespace {

// Runs one complete judging on texts in memory. `answer` is a pointer so that an answer file that
// is absent (null) stays distinct from one that is empty: the first ends as kNoAnswer, the second
// as kMalformedAnswer. `piece` goes to both sources alike, so a break can fall inside a number of
// the test as well as of the answer. The labels are left at their defaults, which is why expected
// details begin with "bank.inp".
Outcome judgeText(const std::string& test, const std::string* answer, std::size_t piece,
                  const JudgeRules& rules = {}) {
  // Static because the tables are too large to put on the stack for each call. The same object
  // serves all rows and both arithmetics, so the rows also show that sums left by an earlier
  // judging, even one that stopped halfway through a test, do not leak into the next.
  static AccountTables accounts;
  MemorySource testSource(test, piece);
  // ENOENT stands for a failed opening and gives the text "No such file or directory" in the
  // detail. The test source is handed over all the same, because the test is loaded first: the row
  // with the debt "1 2 x" and no answer must end as a judge failure, not as kNoAnswer.
  if (answer == nullptr) return judge(testSource, nullptr, accounts, ENOENT, {}, rules);
  MemorySource answerSource(*answer, piece);
  // The sources go away on return, but the result stays usable: Outcome holds its detail in an
  // array of its own, not as a pointer into the texts. The error argument is 0 here, as it matters
  // only with a null answer.
  return judge(testSource, &answerSource, accounts, 0, {}, rules);
}

// Short names keep the rows of the tables on one line. A finding without an alias, such as
// kNoAnswer, is written out in full in its row.
constexpr Finding kOk = Finding::kSettled;
constexpr Finding kInvalid = Finding::kInvalidBank;
constexpr Finding kUnclean = Finding::kUncleanAccount;
constexpr Finding kMalformed = Finding::kMalformedAnswer;
constexpr Finding kFailure = Finding::kJudgeFailure;
constexpr Finding kRange = Finding::kOutOfRange;

// A chain 1 -> 2 -> 3 of 10 each: bank 1 owes 10 net, bank 3 is owed 10, bank 2 is even.
const char* const kChain = "3\n1 2 10\n2 3 10\n0 0 0\n";

// One row of a table: two input texts and what judging them must give. The rules are not part of a
// row; they belong to the whole table and are passed to expectCases, so the same pair of texts can
// appear in two tables with different findings.
struct Case {
  // The texts are C strings, so a zero byte would end one early. Where byte 26 is followed by a
  // character that is a hex digit, the literal must be split, as in "1\x1a" "0": written together,
  // the escape would swallow the 0 as a third digit.
  const char* test;
  const char* answer;  // null: no answer file
  // Compared for equality, so a row tells apart findings that share a verdict, such as kUnclean
  // and kMalformed, which both lead to kNotCleaned.
  Finding finding;
  // Searched for as a substring. An empty string is found in any text, so a row with "" checks the
  // finding alone. Text from the start of a message, such as "bank.inp: debt 2", also pins the
  // file and the place that are blamed.
  const char* detail;  // a part of the detail that must be there
};

// Judges each case by `rules`, whole and in pieces of 1 and 5 bytes, and expects its finding
// and a detail that holds the case's.
template <std::size_t kCount>
void expectCases(const Case (&cases)[kCount], const JudgeRules& rules = {}) {
  // The loop uses EXPECT checks, which do not stop the test, so one run reports all the rows that
  // fail and not just the first.
  for (const Case& c : cases) {
    // Building a std::string from a null pointer is undefined, so a null answer gets an empty
    // placeholder. It is not judged: the call below passes null in that case, and the address of
    // this string otherwise.
    const std::string answer = c.answer != nullptr ? c.answer : "";
    // Pieces of 1 byte put a break between any two neighbouring bytes, so numbers of several
    // digits, signs and line ends are all split. Pieces of 5 mix split and unsplit numbers: "2 1 2
    // 10 0" arrives as "2 1 2" and " 10 0", while a ten-digit amount needs at least two pieces.
    // The explicit std::size_t is needed because the braced list must hold values of one type.
    for (std::size_t piece : {MemorySource::kWhole, std::size_t{1}, std::size_t{5}}) {
      const Outcome outcome =
          judgeText(c.test, c.answer != nullptr ? &answer : nullptr, piece, rules);
      // The checks below have the same source position for all rows, so the trace is what
      // identifies a failing one. It quotes the detail actually produced, and so has to come after
      // the judging.
      SCOPED_TRACE(testing::Message()
                   << "test \"" << c.test << "\", answer \"" << (c.answer ? c.answer : "(none)")
                   << "\", pieces of " << piece << ": " << outcome.detail);
      EXPECT_EQ(outcome.finding, c.finding);
      // find() returns npos only when the text is absent, so the expected part may stand anywhere
      // in the detail.
      EXPECT_NE(std::string(outcome.detail).find(c.detail), std::string::npos);
    }
  }
}

// clang-format off
const Case kCases[] = {
  // test                              answer                         finding   detail
  {kChain,                             "1 1 3 10",                    kOk,      "settled"},
  {kChain,                             "2 1 2 10 2 3 10",             kUnclean, "bank 2 paid 10 too much"},
  {"3 1 2 10 2 3 10 3 1 10 0 0 0",     "0",                           kOk,      ""},  // a cycle nets to nothing
  {"3 1 2 10 2 3 10 3 1 10 0 0 0",     "1 1 2 5",                     kUnclean, "bank 1"},
  {"2 1 2 10 2 1 4 0 0 0",             "1 1 2 6",                     kOk,      ""},  // both directions net
  {"2 1 2 10 2 1 4 0 0 0",             "2 1 2 10 2 1 4",              kUnclean, ""},
  {"2 1 1 99 0",                       "0",                           kOk,      ""},  // a self-debt cancels
  {"2 1 2 10 0 0 0",                   "2 1 2 15 1 2 -5",             kOk,      ""},
  {"2 1 2 10 0 0 0",                   "1 2 1 10",                    kUnclean, ""},  // the wrong way
  {"2 1 2 10 0 0 0",                   "3 1 2 2147483647 1 2 2147483647 1 2 12", kOk, ""},  // wraps
  {"2 1 2 10 0 0 0",                   "2 1 2 10 2 2 7",              kUnclean, "bank 2"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10 2 2 0",              kOk,      ""},
  {"2 1 2 10 0 0 0",                   "1 1 3 10",                    kInvalid, "transfer 1: unknown payee '3'"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10 0 2 0",              kInvalid, "transfer 2: unknown payer '0'"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10 -1 2 0",             kInvalid, "unknown payer '-1'"},
  {"2 1 2 10 0 0 0",                   "1 1 2 10 9 9 9",              kOk,      ""},  // after the M-th: unread
  {"2 1 2 10 0 0 0",                   "1 1 2 10 x",                  kOk,      ""},
  {"0 0 0 0",                          "0",                           kOk,      "the test has no banks to settle"},
  {"-5 0",                             "0",                           kOk,      "the test has no banks to settle"},
  {"1 0",                              "0",                           kOk,      "the account of the 1 bank is settled"},
  {"2 0",                              "0",                           kOk,      "every account of the 2 banks is settled"},
  {"0 0",                              "1 1 1 0",                     kInvalid, "transfer 1: unknown payer '1'"},
  {"2 1 2 10 0 0 0",                   "-4",                          kUnclean, ""},  // M below 0
  {"2 1 2 10 0 5 9 garbage",           "1 1 2 10",                    kOk,      ""},  // terminator 0 5 9
  {"2 1 2 10 0",                       "1 1 2 10",                    kOk,      ""},  // a lone 0 ends it
  {"2 1 2 10 0 +",                     "1 1 2 10",                    kOk,      ""},
  {"2 1 2 10 0 x",                     "1 1 2 10",                    kOk,      ""},
  {"2\r\n1\t2\r\n+010\r\n0 0 0\r\n",   "1\r\n1 2 10\r\n",             kOk,      ""},
  {"2 1 2 10 0 0 0",                   "1 1 2 1\x1a" "0",             kUnclean, ""},  // byte 26 ends it
  {"2 1 2 10 0 0 0",                   "1 1 2-10",                    kUnclean, "bank 1 has 20 left to pay"},
  {"2 1 2 10 0 0 0",                   "1 1 2 4294967306",            kOk,      ""},

  // The answer is the contestant's: when it cannot be read, the accounts are not clean.
  {"2 1 2 10 0 0 0",                   nullptr,                       Finding::kNoAnswer, "no answer: No such file or directory"},
  {"2 1 2 10 0 0 0",                   "",                            kMalformed, "the answer ends before its transfer count"},
  {"2 1 2 10 0 0 0",                   "\x1a" "1 1 2 10",             kMalformed, "the answer ends before its transfer count"},
  {"2 1 2 10 0 0 0",                   "one",                         kMalformed, "the transfer count 'one' is not a number"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10",                    kMalformed, "transfer 2 of 2 is missing"},
  {"2 1 2 10 0 0 0",                   "2 1 2 5 1 2",                 kMalformed, "transfer 2 of 2 is cut short"},  // never repeats 1 2 5
  {"2 1 2 10 0 0 0",                   "2 1 2 10 1 2 five",           kMalformed, "transfer 2: not a number: 'five'"},
  {"2 1 2 10 0 0 0",                   "2147483647 1 2 10",           kMalformed, "transfer 2 of 2147483647 is missing"},
  {"2 1 2 10 0 0 0",                   "2 1 3 10 1 2",                kInvalid, "transfer 1"},  // decided first
  {"2 1 2 10 0 0 0",                   "2 1 2 10 3 2",                kMalformed, ""},  // read whole first

  // The test is the judge's: any fault in it is a failure, whatever the answer.
  {"",                                 "0",                           kFailure, "bank.inp: the file is empty"},
  {"\x1a" "2 0",                       "0",                           kFailure, "bank.inp: the file is empty"},
  {"banks 2",                          "0",                           kFailure, "bank.inp: byte 0: the bank count 'banks' is not"},
  {"30001 0",                          "0",                           kFailure, "bank count 30001 is above the limit 30000"},
  {"30000 1 30000 5 0",                "1 1 30000 5",                 kOk,      ""},
  {"30000 1 30000 5 0",                "1 1 30001 5",                 kInvalid, "transfer 1: unknown payee '30001'"},
  {"2 1 2 10",                         "0",                           kFailure, "bank.inp: debt 2: the file ends before the terminator"},
  {"2 1 2 10 1 2",                     "0",                           kFailure, "bank.inp: debt 2: the file ends"},
  {"2 1 2 10 1 2 x 0",                 "0",                           kFailure, "bank.inp: debt 2, byte 13: amount 'x' is not a number"},
  {"2 1 2 10 1 y 5 0",                 "0",                           kFailure, "bank.inp: debt 2, byte 11: payee 'y' is not a number"},
  {"2 z 2 10 0",                       "0",                           kFailure, "bank.inp: debt 1, byte 2: payer 'z' is not a number"},
  {"2 1 2 10 3 1 1 0",                 "0",                           kFailure, "bank.inp: debt 2: payer 3 is not a bank (1..2)"},
  {"2 1 -2 10 0",                      "0",                           kFailure, "debt 1: payee -2 is not a bank"},
  {"0 1 1 1 0",                        "0",                           kFailure, "payer 1 is not a bank (the test has no banks)"},
  {"2 1 2 10 1 2 x 0",                 nullptr,                       kFailure, "bank.inp"},  // wins over no answer
};
// clang-format on

TEST(Judge, DecidesEveryCaseTheSameWhereverThePiecesBreak) {
  // Runs with clearjudge's own rules, the default JudgeRules. Sums wrap: 2147483647 + 2147483647 +
  // 12 is 4294967306, which is 2^32 + 10, so the three transfers count as 10 and settle the debt.
  // A minus sign starts a new number, so "1 1 2-10" pays -10 and leaves 10 + 10 = 20 to pay. A
  // transfer is read whole before its banks are checked: "3 2" with no amount is malformed, while
  // "1 3 10" is an invalid bank even when a later transfer is cut short.
  expectCases(kCases);
}

// The judges' adapters read an answer that would be accepted on to its end.
// clang-format off
const Case kRestCases[] = {
  // test                              answer                         finding   detail
  {kChain,                             "1 1 3 10 \t\r\n",              kOk,      "settled"},
  {kChain,                             "1 1 3 10 \x1a junk",           kOk,      "settled"},  // byte 26 ends it
  {kChain,                             "1 1 3 10\r\nhello",            kMalformed, "extra output after the transfers: 'hello'"},
  {kChain,                             "1 1 3 10 42",                 kMalformed, "after the transfers: '42'"},  // a number too
  {kChain,                             "1 1 3 10 -",                  kMalformed, "after the transfers: '-'"},
  {kChain,                             "1 1 3 10 \xe9t\xe9",            kMalformed, "after the transfers: '?t?'"},
  {kChain,                             "1 1 3 10 abcdefghijklmnopqrstuvwxyz0123456789", kMalformed, "after the transfers: 'abcdefghi...'"},  // cut
  {"0 0",                              "0 x",                         kMalformed, "after the transfers: 'x'"},
  {kChain,                             "2 1 2 10 2 3 10 junk",        kUnclean, "bank 2"},  // wrong whatever follows
  {kChain,                             "1 1 4 10 junk",               kInvalid, "transfer 1"},
  {kChain,                             "2 1 3 10",                    kMalformed, "transfer 2 of 2"},
  {kChain,                             nullptr,                       Finding::kNoAnswer, "no answer"},
  {"3 1 2 x",                          "0 junk",                      kFailure, "bank.inp"},
};
// clang-format on

TEST(Judge, AnswerThatWouldBeAcceptedMustEndInWhiteSpaceWhenAsked) {
  // Only the first two rules are given, so the spelling stays kTextFile and the limits kTable;
  // that is why a byte 26 still ends the answer and hides the junk behind it. The rest is looked
  // at only once the accounts have settled: "2 1 2 10 2 3 10 junk" stays unclean, and an invalid
  // bank or a missing transfer is reported ahead of any junk. In the quoted token, bytes outside
  // ASCII show as '?', and a long token is cut to nine characters and "...".
  expectCases(kRestCases, {AnswerRest::kMustBeSpace, Arithmetic::kWrapping});
}

// The statement's rules, as the adapters judge: every number as written, the answer's count in
// 0..2^31 - 1, its banks in 1..N and its amounts in 1..2^31 - 1, exact accounts, numbers that
// white space separates, a byte 26 like any other byte, the test held to the statement's Input,
// and nothing after an accepted answer. kOwes: bank 1 owes bank 2 10.
const JudgeRules kStatement{AnswerRest::kMustBeSpace, Arithmetic::kExact, Spelling::kTokens,
                            TestLimits::kStatement};
// Bank 3 takes part in no debt, so a transfer to or from it names a valid bank and yet disturbs
// the accounts. In "2 1 2 10 2 3 5" the first transfer settles everything and the second leaves
// bank 2 with 5 paid too much. The terminator has to be a full 0 0 0, because kStatement refuses a
// shorter one.
const char* const kOwes = "3\n1 2 10\n0 0 0\n";

// clang-format off
const Case kStatementCases[] = {
  // test                              answer                         finding   detail
  {kOwes,                              "1 1 2 10",                    kOk,      "every account of the 3 banks is settled"},
  {kOwes,                              "1\r\n1\t2\v+0000000000000010\f\r\n\r\n", kOk, ""},  // every white space
  {kOwes,                              "1 1 2-10",                    kMalformed, "transfer 1: not a number: '2-10'"},
  {kOwes,                              "1 1 2+10",                    kMalformed, "transfer 1: not a number: '2+10'"},
  {kOwes,                              "1 1 2 10x",                   kMalformed, "transfer 1: not a number: '10x'"},
  {kOwes,                              "1x 1 2 10",                   kMalformed, "the transfer count '1x' is not a number"},
  {kOwes,                              "1 1 2 10\x1a",                kMalformed, "transfer 1: not a number: '10?'"},  // byte 26 is a byte
  {kOwes,                              "1 1 2 10\r\n\x1a",            kMalformed, "extra output after the transfers: '?'"},
  {kOwes,                              "1 1 2 10 \x1a" "hello",       kMalformed, "extra output after the transfers: '?hello'"},
  {kOwes,                              "1 1 2 1\x1a" "0",             kMalformed, "transfer 1: not a number: '1?0'"},
  {kOwes,                              "\x1a",                        kMalformed, "the transfer count '?' is not a number"},
  {kOwes,                              "2 1 2 10 3 1 0",              kRange,   "transfer 2 pays '0': below 1"},
  {kOwes,                              "1 1 2 4294967306",            kRange,   "transfer 1 pays '4294967306': too large"},  // no wrap
  {kOwes,                              "1 1 2 2147483648",            kRange,   "transfer 1 pays '2147483648': too large"},
  {kOwes,                              "1 1 2 2147483647",            kUnclean, "bank 1 paid 2147483637 too much"},
  {kOwes,                              "1 1 2 -2147483648",           kRange,   "transfer 1 pays '-2147483648': below 1"},
  {kOwes,                              "1 1 2 -2147483649",           kRange,   "transfer 1 pays '-2147483649': below 1"},
  {kOwes,                              "1 1 2 123456789012345678901234567890", kRange, "transfer 1 pays '123456789...': too large"},  // cut, and says so
  {kOwes,                              "1 1 2 000000000000000000004294967296", kRange, "transfer 1 pays '4294967296': too large"},  // never as zero
  {kOwes,                              "1 1 2 -00000000000000000000000000001", kRange, "transfer 1 pays '-1': below 1"},  // a value in range, quoted as such
  {kOwes,                              "4294967297 1 2 10",           kRange,   "the transfer count '4294967297' is too large"},
  {kOwes,                              "+00000000000000000005000000000", kRange, "the transfer count '5000000000' is too large"},
  {kOwes,                              "-1",                          kRange,   "the transfer count '-1' is below 0"},
  {kOwes,                              "2147483647 1 2 10",           kMalformed, "transfer 2 of 2147483647 is missing"},
  {kOwes,                              "1 4294967297 2 10",           kInvalid, "transfer 1: unknown payer '4294967297'"},
  {kOwes,                              "1 1 4294967298 10",           kInvalid, "transfer 1: unknown payee '4294967298'"},
  {kOwes,                              "1 1 00000000000000000000000000000000000000004 10", kInvalid, "transfer 1: unknown payee '4'"},
  {kOwes,                              "1 4 2 4294967306",            kInvalid, "transfer 1: unknown payer '4'"},  // in field order
  {kOwes,                              "1 1 0 4294967306",            kInvalid, "transfer 1: unknown payee '0'"},
  {kOwes,                              "3 1 2 10 2 3 5 2 3 -5",       kRange,   "transfer 3 pays '-5': below 1"},
  {kOwes,                              "1 2 1 -10",                   kRange,   "transfer 1 pays '-10': below 1"},  // the wrong way round
  {kOwes,                              "3 1 2 2147483647 1 2 2147483647 1 2 12", kUnclean, "bank 1 paid 4294967296 too much"},
  {kOwes,                              "2 1 2 10 2 3 5",              kUnclean, "bank 2 paid 5 too much"},
  {kOwes,                              "1 1 2 10 x",                  kMalformed, "extra output after the transfers: 'x'"},
  {kOwes,                              "1 1 2 10 '",                  kMalformed, "extra output after the transfers: \"'\""},  // quotes that read
  {kOwes,                              "1 1 2 10 it's\"",             kMalformed, "extra output after the transfers: 'it?s\"'"},
  {kOwes,                              "2 1 2 10",                    kMalformed, "transfer 2 of 2 is missing"},
  {kOwes,                              "2 1 2 10 1",                  kMalformed, "transfer 2 of 2 is cut short"},
  {kOwes,                              "0",                           kUnclean, "bank 1 has 10 left to pay"},

  // A test that breaks the statement's Input is the judge's fault, at the place it breaks.
  {"1 0 0 0",                          "0",                           kOk,      "the account of the 1 bank is settled"},
  {"30000\r\n1\t30000 1000000000\r\n0 0 0\r\n \t\v\f", "1 1 30000 1000000000", kOk, ""},  // the largest, laid out loosely
  {"0 0 0 0",                          "0",                           kFailure, "bank.inp: the bank count 0 is outside 1..30000"},
  {"-3 0 0 0",                         "0",                           kFailure, "bank.inp: the bank count -3 is outside 1..30000"},
  {"30001 0 0 0",                      "0",                           kFailure, "bank.inp: the bank count 30001 is outside 1..30000"},
  {"4294967298 0",                     "0",                           kFailure, "bank.inp: byte 0: the bank count '4294967298' is outside 1..30000"},
  {"3x 0 0 0",                         "0",                           kFailure, "bank.inp: byte 0: the bank count '3x' is not a number"},
  {"3 1 2 10 2 2 5 0 0 0",             "0",                           kFailure, "bank.inp: debt 2: bank 2 owes itself"},
  {"3 1 2 0 0 0 0",                    "0",                           kFailure, "bank.inp: debt 1: amount 0 is outside 1..1000000000"},
  {"3\n1 2 -5\n0 0 0\n",               "0",                           kFailure, "bank.inp: debt 1: amount -5 is outside 1..1000000000"},
  {"3 1 2 1000000001 0 0 0",           "0",                           kFailure, "bank.inp: debt 1: amount 1000000001 is outside 1..1000000000"},
  {"3 1 2 4294967306 0 0 0",           "0",                           kFailure, "bank.inp: debt 1, byte 6: amount '4294967306' is outside 1..1000000000"},
  {"3 1 2 10 4294967296 0 0",          "0",                           kFailure, "bank.inp: debt 2, byte 9: payer '4294967296' is not a bank (1..3)"},  // no terminator
  {"3 1 4 10 0 0 0",                   "0",                           kFailure, "bank.inp: debt 1: payee 4 is not a bank (1..3)"},
  {"3 1 2+10 0 0 0",                   "0",                           kFailure, "bank.inp: debt 1, byte 4: payee '2+10' is not a number"},
  {"3 1 2 10\x1a 0 0 0",               "0",                           kFailure, "bank.inp: debt 1, byte 6: amount '10?' is not a number"},
  {"3 1 2 1000000000 1 3 1000000000 1 2 1000000000 0 0 0", "0",       kFailure, "bank.inp: debt 3: bank 1's debts add up to 3000000000, outside -2^31..2^31 - 1"},
  {"3 1 2 10 0 5 9",                   "1 1 2 10",                    kFailure, "bank.inp: the terminator is 0 5 9, not 0 0 0"},
  {"3 1 2 10 0 0 -0",                  "1 1 2 10",                    kOk,      ""},  // three zeros, however spelled
  {"3 1 2 10 0",                       "1 1 2 10",                    kFailure, "bank.inp: the file ends inside the terminator, which must be 0 0 0"},
  {"3 1 2 10 0 0",                     "1 1 2 10",                    kFailure, "bank.inp: the file ends inside the terminator"},
  {"3 1 2 10 0 x 0",                   "1 1 2 10",                    kFailure, "bank.inp: terminator, byte 11: payee 'x' is not a number"},
  {"3 1 2 10 0 0 4294967296",          "1 1 2 10",                    kFailure, "bank.inp: terminator, byte 13: amount '4294967296' is not 0"},
  {"3 1 2 10 0 0 0 junk",              "1 1 2 10",                    kFailure, "bank.inp: byte 15: text after the terminator: 'junk'"},
  {"3 1 2 10 0 0 0 1 2 10",            "1 1 2 10",                    kFailure, "bank.inp: byte 15: text after the terminator: '1'"},
  {"3 1 2 10 0 0 0\r\n\x1a",           "1 1 2 10",                    kFailure, "bank.inp: byte 16: text after the terminator: '?'"},
  {"3 1 2 10 0 0 0x",                  "1 1 2 10",                    kFailure, "bank.inp: terminator, byte 13: amount '0x' is not a number"},
};
// clang-format on

TEST(Judge, StatementRulesTakeNumbersAsWrittenWithinTheirRanges) {
  // The same three transfers that settle a debt of 10 under wrapping sums add up here to
  // 4294967306, leaving 4294967306 - 10 = 4294967296 paid too much. Within a transfer the fields
  // are checked in order, so an unknown payer or payee is reported before an amount out of range.
  // In the test, three debts of 1000000000 are each within the limit, but their sum of 3000000000
  // exceeds 2^31 - 1, so the third is the one named. Byte positions count from 0: in "3 1 2 10 0 0
  // 0 junk" the extra text begins at byte 15.
  expectCases(kStatementCases, kStatement);
}

// The statement's test holds at most 200000 debts; the one after them is the judge's fault.
TEST(Judge, StatementRulesCountTheDebts) {
  // Two banks are enough, since a pair may owe each other any number of times; it is the number of
  // debts that is tested, not the number of banks.
  std::string test = "2\n";
  // The debts alternate in direction, and 200000 is even, so each bank owes 100000 * 3 = 300000
  // and is owed the same. The net is zero, and the gross totals stay far inside 32 bits, so
  // neither the accounts nor the check of the totals can interfere with the count.
  for (int i = 0; i < kStatementMaxDebts; ++i) test += i % 2 == 0 ? "1 2 3\n" : "2 1 3\n";
  // With the debts cancelling out, an answer of no transfers settles the accounts, so the first
  // check below can expect kOk.
  const std::string answer = "0\n";
  // Exactly the permitted number of debts must pass. The terminator that follows is not counted as
  // a debt.
  EXPECT_EQ(judgeText(test + "0 0 0\n", &answer, MemorySource::kWhole, kStatement).finding, kOk);
  // The added debt is valid in itself, so only the count can be at fault. The whole message is
  // compared, which also pins that the debt is numbered from 1. The Outcome is a temporary, but it
  // lives until the full expression ends, so its detail can still be read during the comparison.
  EXPECT_STREQ(judgeText(test + "1 2 3\n0 0 0\n", &answer, MemorySource::kWhole, kStatement).detail,
               "bank.inp: debt 200001: more than 200000 debts");
}

// The exact arithmetic alone checks the test's bank totals as they run, in both directions: a
// debt that takes a bank's debts or claims so far outside 32 bits fails, even where a later
// negative amount would bring the total back.
// clang-format off
const Case kExactCases[] = {
  // test                              answer                         finding   detail
  {"2 1 2 2147483647 2 1 2147483647 0", "0",                          kOk,      ""},  // totals at 2^31 - 1
  {"2 1 2 10 0 99999999999 x",         "1 1 2 10",                    kOk,      ""},  // the terminator's rest
  {"3 1 2 2147483647 1 3 5 1 2 -10 0", "0",                           kFailure, "bank.inp: debt 2: bank 1's debts add up to 2147483652, outside -2^31..2^31 - 1"},
  {"2 1 2 2147483647 1 2 1 0",         "0",                           kFailure, "bank.inp: debt 2: bank 1's debts add up to 2147483648, outside -2^31..2^31 - 1"},
  {"3 1 2 2147483647 3 2 1 0",         "0",                           kFailure, "bank.inp: debt 2: bank 2's claims add up to 2147483648"},
  {"2 1 2 -2147483648 1 2 -1 0",       "0",                           kFailure, "bank 1's debts add up to -2147483649"},
  {"2 1 2 10 4294967296 0 0",          "0",                           kFailure, "bank.inp: debt 2, byte 9: payer '4294967296' is outside -2^31..2^31 - 1"},  // no terminator
  {"2 1 2 4294967306 0",               "1 1 2 10",                    kFailure, "debt 1, byte 6: amount '4294967306' is outside"},
  {"4294967298 0",                     "0",                           kFailure, "bank.inp: byte 0: the bank count '4294967298' is outside -2^31..2^31 - 1"},
  {"2 1 2 10 0",                       "1 1 2-10",                    kRange,   "transfer 1 pays '-10': below 1"},  // spelled as a text file
};
// clang-format on

TEST(Judge, ExactArithmeticChecksTheRunningTotals) {
  // The limits stay at kTable, which lets the negative amounts through that these rows need. In
  // the third row bank 1 reaches 2147483647 + 5 = 2147483652 at debt 2 and fails there, though
  // debt 3 would bring it back to 2147483642. Claims need a check of their own: when banks 1 and 3
  // pay 2147483647 and 1 to bank 2, neither payer's debts leave the range, but bank 2's claims
  // reach 2147483648. With kTextFile, "2-10" is two numbers, so the fault is the amount's range
  // and not its spelling.
  expectCases(kExactCases, {AnswerRest::kMustBeSpace, Arithmetic::kExact});
}

// Each of the statement's rules works alone, with clearjudge's others: the test's limits with
// the wrapping arithmetic, and the spelling as tokens with clearjudge's limits.
// clang-format off
const Case kWrappingStatementLimits[] = {
  // test                              answer                         finding   detail
  {"3 1 2 -5 0 0 0",                   "0",                           kFailure, "bank.inp: debt 1: amount -5 is outside 1..1000000000"},
  {"3 1 2 4294967306 0 0 0",           "1 1 2 10",                    kOk,      ""},  // read as 10
  {"3 1 2 10 0 0 4294967296",          "1 1 2 10",                    kOk,      ""},  // a terminator of three zeros
  {"3 1 2 10 0 0 0\x1a",               "1 1 2 1\x1a" "0",             kUnclean, "bank 1 has 9 left to pay"},  // a text file
};
// Here the spelling alone is strict. An amount of 4294967306 still wraps to 10, and a terminator 0
// 5 9 with junk after it is still accepted, as under clearjudge's limits. But a number must end at
// white space, so "0" directly followed by byte 26 is no number, and therefore no terminator
// either; read as a text file, that byte would have ended the file after a good 0.
const Case kWrappingTokens[] = {
  {"3 1 2 10 0 5 9 junk",              "1 1 2 4294967306",            kOk,      ""},
  {"3 1 2 10 0",                       "1 1 2+10",                    kMalformed, "transfer 1: not a number: '2+10'"},
  {"3 1 2 10 0\x1a",                   "1 1 2 10",                    kFailure, "bank.inp: debt 2, byte 9: payer '0?' is not a number"},
};
// clang-format on

TEST(Judge, EachStatementRuleWorksAlone) {
  // The limits are applied to the value after wrapping. 4294967306 becomes 10 and lies in
  // 1..1000000000, and 4294967296 becomes 0 and completes the terminator, while -5 stays -5 and
  // fails. With the text file spelling, the answer "1 1 2 1" is cut off at byte 26, so 1 of the 10
  // is paid and 9 are left.
  expectCases(kWrappingStatementLimits, {AnswerRest::kUnread, Arithmetic::kWrapping,
                                         Spelling::kTextFile, TestLimits::kStatement});
  // This differs from clearjudge's default rules only in the spelling, so a row that ends
  // differently from its counterpart in kCases does so because of kTokens.
  expectCases(kWrappingTokens, {AnswerRest::kUnread, Arithmetic::kWrapping, Spelling::kTokens,
                                TestLimits::kTable});
}

// The labels take the place of the fixed names in judge-side failures only; a reason given to the
// contestant must not carry a path. The two judgings below cover one of each.
TEST(Judge, NamesTheFilesOfAFailureByTheLabelsGiven) {
  // Shared by both judgings of this test, the first of which stops at a bad debt, so the second
  // must not depend on the state the first leaves behind.
  static AccountTables accounts;
  const FileLabels labels{"tests/07.in", "team/07.out"};
  // Bank 3 is outside 1..2, so loading fails and the judging ends before the absent answer is
  // considered. The ENOENT passed along therefore leaves no mark on the message.
  MemorySource badTest("2 1 3 10 0");
  EXPECT_STREQ(judge(badTest, nullptr, accounts, ENOENT, labels).detail,
               "tests/07.in: debt 1: payee 3 is not a bank (1..2)");
  // A reason is the contestant's: it names no file.
  MemorySource test("2 1 2 10 0");
  // A different errno from the one judgeText uses shows that the reason is worded from the error
  // passed in and is not a fixed text. The lone 0 that ends this test is enough under the default
  // limits.
  EXPECT_STREQ(judge(test, nullptr, accounts, EACCES, labels).detail,
               "no answer: Permission denied");
}

// Sets only the finding and leaves the detail empty and the bank count 0, so the verdict has to
// come from the finding alone.
TEST(Judge, VerdictFollowsTheFinding) {
  // A new Outcome starts as kJudgeFailure, which has no verdict, so the finding is set before
  // verdict() is called. For the same reason kJudgeFailure is not among the findings tried here.
  Outcome o;
  o.finding = kOk;
  EXPECT_EQ(o.verdict(), Verdict::kCleaningOk);
  o.finding = kInvalid;
  EXPECT_EQ(o.verdict(), Verdict::kInvalidBank);
  // Several findings share one verdict: an absent or unreadable answer and one with numbers out of
  // range count the same as accounts left unsettled. The finer distinction survives only in the
  // finding and the detail.
  for (Finding f : {kUnclean, kMalformed, kRange, Finding::kNoAnswer}) {
    o.finding = f;
    EXPECT_EQ(o.verdict(), Verdict::kNotCleaned);
  }
}

// The lines are compared whole, including the spelling, the punctuation and the closing "\r\n".
// The carriage return is part of the expected value itself, so code that writes these lines must
// not have "\n" translated again on output, or a second carriage return would appear.
TEST(Judge, VerdictLinesAreExactBytes) {
  EXPECT_EQ(verdictLine(Verdict::kInvalidBank), "Ivalid bank number!\r\n");
  EXPECT_EQ(verdictLine(Verdict::kNotCleaned), "Bank account not cleaned!\r\n");
  EXPECT_EQ(verdictLine(Verdict::kCleaningOk), "Cleaning OK!\r\n");
}

}  // namespace
}  // namespace checker
