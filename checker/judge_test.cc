#include "judge.h"

#include <gtest/gtest.h>

#include <string>

namespace checker {
namespace {

Outcome judgeText(const std::string& test, const std::string* answer, std::size_t piece,
                  AnswerRest rest = AnswerRest::kUnread) {
  static AccountTable accounts;
  MemorySource testSource(test, piece);
  if (answer == nullptr) return judge(testSource, nullptr, accounts, ENOENT, {}, rest);
  MemorySource answerSource(*answer, piece);
  return judge(testSource, &answerSource, accounts, 0, {}, rest);
}

constexpr Finding kOk = Finding::kSettled;
constexpr Finding kInvalid = Finding::kInvalidBank;
constexpr Finding kUnclean = Finding::kUncleanAccount;
constexpr Finding kMalformed = Finding::kMalformedAnswer;
constexpr Finding kFailure = Finding::kJudgeFailure;

// A chain 1 -> 2 -> 3 of 10 each: bank 1 owes 10 net, bank 3 is owed 10, bank 2 is even.
const char* const kChain = "3\n1 2 10\n2 3 10\n0 0 0\n";

struct Case {
  const char* test;
  const char* answer;  // null: no answer file
  Finding finding;
  const char* detail;  // a part of the detail that must be there
};

// clang-format off
const Case kCases[] = {
  // test                              answer                         finding   detail
  {kChain,                             "1 1 3 10",                    kOk,      "settled"},
  {kChain,                             "2 1 2 10 2 3 10",             kUnclean, "bank 2 is not settled: -10 left to pay, -10 left to receive"},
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
  {"2 1 2 10 0 0 0",                   "1 1 3 10",                    kInvalid, "transfer 1: payee 3 is not a bank (1..2)"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10 0 2 0",              kInvalid, "transfer 2: payer 0"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10 -1 2 0",             kInvalid, "payer -1"},
  {"2 1 2 10 0 0 0",                   "1 1 2 10 9 9 9",              kOk,      ""},  // after the M-th: unread
  {"2 1 2 10 0 0 0",                   "1 1 2 10 x",                  kOk,      ""},
  {"0 0 0 0",                          "0",                           kOk,      "0 banks"},
  {"0 0",                              "1 1 1 0",                     kInvalid, "the test has no banks"},
  {"2 1 2 10 0 0 0",                   "-4",                          kUnclean, ""},  // M below 0
  {"2 1 2 10 0 5 9 garbage",           "1 1 2 10",                    kOk,      ""},  // terminator 0 5 9
  {"2 1 2 10 0",                       "1 1 2 10",                    kOk,      ""},  // a lone 0 ends it
  {"2 1 2 10 0 +",                     "1 1 2 10",                    kOk,      ""},
  {"2 1 2 10 0 x",                     "1 1 2 10",                    kOk,      ""},
  {"2\r\n1\t2\r\n+010\r\n0 0 0\r\n",   "1\r\n1 2 10\r\n",             kOk,      ""},
  {"2 1 2 10 0 0 0",                   "1 1 2 1\x1a" "0",             kUnclean, ""},  // byte 26 ends it
  {"2 1 2 10 0 0 0",                   "1 1 2-10",                    kUnclean, "bank 1 is not settled: 20 left to pay"},
  {"2 1 2 10 0 0 0",                   "1 1 2 4294967306",            kOk,      ""},

  // The answer is the contestant's: when it cannot be read, the accounts are not clean.
  {"2 1 2 10 0 0 0",                   nullptr,                       Finding::kNoAnswer, "bank.out: cannot open"},
  {"2 1 2 10 0 0 0",                   "",                            kMalformed, "transfer count: the answer ends there (byte 0)"},
  {"2 1 2 10 0 0 0",                   "\x1a" "1 1 2 10",             kMalformed, "transfer count"},
  {"2 1 2 10 0 0 0",                   "one",                         kMalformed, "transfer count: 'one' at byte 0"},
  {"2 1 2 10 0 0 0",                   "2 1 2 10",                    kMalformed, "transfer 2 of 2: the answer ends there"},
  {"2 1 2 10 0 0 0",                   "2 1 2 5 1 2",                 kMalformed, "transfer 2 of 2"},  // never repeats 1 2 5
  {"2 1 2 10 0 0 0",                   "2 1 2 10 1 2 five",           kMalformed, "'five' at byte 13"},
  {"2 1 2 10 0 0 0",                   "2147483647 1 2 10",           kMalformed, "transfer 2 of 2147483647"},
  {"2 1 2 10 0 0 0",                   "2 1 3 10 1 2",                kInvalid, "transfer 1"},  // decided first
  {"2 1 2 10 0 0 0",                   "2 1 2 10 3 2",                kMalformed, ""},  // read whole first

  // The test is the judge's: any fault in it is a failure, whatever the answer.
  {"",                                 "0",                           kFailure, "bank.inp: the file is empty"},
  {"\x1a" "2 0",                       "0",                           kFailure, "bank.inp: the file is empty"},
  {"banks 2",                          "0",                           kFailure, "bank.inp: byte 0: the bank count 'banks' is not"},
  {"30001 0",                          "0",                           kFailure, "bank count 30001 is above the limit 30000"},
  {"30000 1 30000 5 0",                "1 1 30000 5",                 kOk,      ""},
  {"30000 1 30000 5 0",                "1 1 30001 5",                 kInvalid, "payee 30001 is not a bank (1..30000)"},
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
  for (const Case& c : kCases) {
    const std::string answer = c.answer != nullptr ? c.answer : "";
    for (std::size_t piece : {MemorySource::kWhole, std::size_t{1}, std::size_t{5}}) {
      const Outcome outcome = judgeText(c.test, c.answer != nullptr ? &answer : nullptr, piece);
      SCOPED_TRACE(testing::Message()
                   << "test \"" << c.test << "\", answer \"" << (c.answer ? c.answer : "(none)")
                   << "\", pieces of " << piece << ": " << outcome.detail);
      EXPECT_EQ(outcome.finding, c.finding);
      EXPECT_NE(std::string(outcome.detail).find(c.detail), std::string::npos);
    }
  }
}

// The judges' adapters read an answer that would be accepted on to its end.
// clang-format off
const Case kRestCases[] = {
  // test                              answer                         finding   detail
  {kChain,                             "1 1 3 10 \t\r\n",              kOk,      "settled"},
  {kChain,                             "1 1 3 10 \x1a junk",           kOk,      "settled"},  // byte 26 ends it
  {kChain,                             "1 1 3 10\r\nhello",            kMalformed, "extra output after the transfers: 'hello' at byte 10"},
  {kChain,                             "1 1 3 10 42",                 kMalformed, "'42' at byte 9"},  // a number too
  {kChain,                             "1 1 3 10 -",                  kMalformed, "'-' at byte 9"},
  {kChain,                             "1 1 3 10 \xe9t\xe9",            kMalformed, "'?t?' at byte 9"},
  {kChain,                             "1 1 3 10 abcdefghijklmnopqrstuvwxyz0123456789", kMalformed, "'abcdefghijklmnopqrstuvwxyz0123' at byte 9"},  // cut
  {"0 0",                              "0 x",                         kMalformed, "'x' at byte 2"},
  {kChain,                             "2 1 2 10 2 3 10 junk",        kUnclean, "bank 2"},  // wrong whatever follows
  {kChain,                             "1 1 4 10 junk",               kInvalid, "transfer 1"},
  {kChain,                             "2 1 3 10",                    kMalformed, "transfer 2 of 2"},
  {kChain,                             nullptr,                       Finding::kNoAnswer, "bank.out"},
  {"3 1 2 x",                          "0 junk",                      kFailure, "bank.inp"},
};
// clang-format on

TEST(Judge, AnswerThatWouldBeAcceptedMustEndInWhiteSpaceWhenAsked) {
  for (const Case& c : kRestCases) {
    const std::string answer = c.answer != nullptr ? c.answer : "";
    for (std::size_t piece : {MemorySource::kWhole, std::size_t{1}, std::size_t{5}}) {
      const Outcome outcome = judgeText(c.test, c.answer != nullptr ? &answer : nullptr, piece,
                                        AnswerRest::kMustBeSpace);
      SCOPED_TRACE(testing::Message()
                   << "test \"" << c.test << "\", answer \"" << (c.answer ? c.answer : "(none)")
                   << "\", pieces of " << piece << ": " << outcome.detail);
      EXPECT_EQ(outcome.finding, c.finding);
      EXPECT_NE(std::string(outcome.detail).find(c.detail), std::string::npos);
    }
  }
}

TEST(Judge, NamesTheFilesByTheLabelsGiven) {
  static AccountTable accounts;
  const FileLabels labels{"tests/07.in", "team/07.out"};
  MemorySource badTest("2 1 3 10 0");
  EXPECT_STREQ(judge(badTest, nullptr, accounts, ENOENT, labels).detail,
               "tests/07.in: debt 1: payee 3 is not a bank (1..2)");
  MemorySource test("2 1 2 10 0");
  EXPECT_STREQ(judge(test, nullptr, accounts, ENOENT, labels).detail,
               "team/07.out: cannot open: No such file or directory");
}

TEST(Judge, VerdictFollowsTheFinding) {
  Outcome o;
  o.finding = kOk;
  EXPECT_EQ(o.verdict(), Verdict::kCleaningOk);
  o.finding = kInvalid;
  EXPECT_EQ(o.verdict(), Verdict::kInvalidBank);
  for (Finding f : {kUnclean, kMalformed, Finding::kNoAnswer}) {
    o.finding = f;
    EXPECT_EQ(o.verdict(), Verdict::kNotCleaned);
  }
}

TEST(Judge, VerdictLinesAreExactBytes) {
  EXPECT_EQ(verdictLine(Verdict::kInvalidBank), "Ivalid bank number!\r\n");
  EXPECT_EQ(verdictLine(Verdict::kNotCleaned), "Bank account not cleaned!\r\n");
  EXPECT_EQ(verdictLine(Verdict::kCleaningOk), "Cleaning OK!\r\n");
}

}  // namespace
}  // namespace checker
