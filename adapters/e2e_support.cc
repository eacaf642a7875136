/*
 * Keeps one table of judgings with their expected reports, and the helpers that lay out files, run
 * a program on them and read back what it wrote. Layout writes through absolute paths but hands
 * out paths relative to work(), the directory runShell() starts the program in, so a test file
 * put() as "test.in" is named in messages just as the table spells it. runPiped() and
 * runRedirected() share runShell() and differ only in the script that connects stdin. A directory
 * that cannot be made throws, while parseXml() records a gtest failure and carries on, so it
 * belongs inside a running test.
 */
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"

namespace adapters_e2e {

namespace {

using E = Expect;
constexpr const char* kOk = "Cleaning OK!";
constexpr const char* kNotCleaned = "Bank account not cleaned!";
constexpr const char* kInvalid = "Ivalid bank number!";

// Makes one level only, so the parent must exist. A directory that is already there is an error
// too, so a path can be made just once.
void makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + path);
}

// Bank 1 owes bank 2 10; bank 3 takes no part.
const std::string kOwesTest = "3\n1 2 10\n0 0 0\n";

// Settles "2 1 2 M 0 0 0" with M transfers of 1, each line 6 bytes.
constexpr int kBigTransfers = 50 * 1024 * 1024 / 6 + 1;

}  // namespace

// Built at the first call from the file's string constants, so it must not be called before those
// are initialized. Byte positions in the messages count from 0: kChainTest is 3 + 8 + 8 + 7 = 26
// bytes long, so text appended to it starts at byte 26. The wrap-around cases use 2^32 =
// 4294967296: 4294967306 would become 10 in 32 bits, and 2147483647 twice plus 12 is that same
// sum, 2^32 above the 10 owed. "\x1a" stands apart from the "0" after it because a hex escape
// would swallow the digit, and the NUL case gives its length, 10, because a C string would end at
// the NUL.
const std::vector<JudgingCase>& judgingCases() {
  // clang-format off
  static const std::vector<JudgingCase> kCases = {
    // name, test, answer, expect, verdict line, message
    {"settles", kChainTest, kSettles, E::kAccepted, kOk,
     "every account of the 3 banks is settled"},
    {"settles with LF line ends and signs", "3\n1 2 10\n2 3 10\n0 0 0\n", "+1\n1\t3 +010\n",
     E::kAccepted, kOk, "every account of the 3 banks is settled"},
    {"passes money through bank 2", kChainTest, kPassesThrough, E::kWrongAnswer, kNotCleaned,
     "bank 2 paid 10 too much"},
    {"names bank 4 of 3", kChainTest, "1 1 4 10", E::kWrongAnswer, kInvalid,
     "transfer 1: unknown payee '4'"},
    {"every white-space byte separates", kChainTest, "1\t1\v3\f10\r\n", E::kAccepted, kOk,
     "every account of the 3 banks is settled"},
    {"byte 26 inside a number", kChainTest, "1 1 3 1\x1a" "0", E::kUnreadable, kNotCleaned,
     "transfer 1: not a number: '1?0'"},
    {"a sign touching a number", kChainTest, "1 1 3+10", E::kUnreadable, kNotCleaned,
     "transfer 1: not a number: '3+10'"},
    {"settles, then white space", kChainTest, kSettles + " \t\r\n\r\n", E::kAccepted, kOk,
     "every account of the 3 banks is settled"},
    {"settles, then byte 26 and more", kChainTest, kSettles + "\x1a" "hello", E::kUnreadable,
     kNotCleaned, "extra output after the transfers: '?hello'"},
    {"settles, then a word", kChainTest, kSettles + "hello\r\n", E::kUnreadable, kNotCleaned,
     "extra output after the transfers: 'hello'"},
    {"settles, then a number", kChainTest, kSettles + "42", E::kUnreadable, kNotCleaned,
     "extra output after the transfers: '42'"},
    {"settles, then a long token of odd bytes", kChainTest,
     kSettles + "  \x7f<&>" + std::string(100, 'y'), E::kUnreadable, kNotCleaned,
     "extra output after the transfers: '?<&>yyyyy...'"},
    {"passes money through bank 2, then a word", kChainTest, kPassesThrough + "hello",
     E::kWrongAnswer, kNotCleaned, "bank 2 paid 10 too much"},
    {"empty", kChainTest, "", E::kUnreadable, kNotCleaned,
     "the answer ends before its transfer count"},
    {"cut short", kChainTest, "2 1 3 10", E::kUnreadable, kNotCleaned,
     "transfer 2 of 2 is missing"},
    {"byte 26 is no end", kChainTest, "2 1 3 5\x1a 1 3 5", E::kUnreadable, kNotCleaned,
     "transfer 1: not a number: '5?'"},
    {"a word", kChainTest, "1 1 3 ten", E::kUnreadable, kNotCleaned,
     "transfer 1: not a number: 'ten'"},
    {"a long word is cut", kChainTest, "1 1 3 " + std::string(1000, 'x'), E::kUnreadable,
     kNotCleaned, "transfer 1: not a number: 'xxxxxxxxx...'"},
    {"NUL", kChainTest, std::string("1 1 3 \0 10", 10), E::kUnreadable, kNotCleaned,
     "transfer 1: not a number: '?'"},
    {"bytes above 127", kChainTest, "1 1 3 \xe9\xff\x80", E::kUnreadable, kNotCleaned,
     "transfer 1: not a number: '\?\?\?'"},
    {"markup", kChainTest, "<&\"'>", E::kUnreadable, kNotCleaned,
     "the transfer count '<&\"?>' is not a number"},
    {"missing", kChainTest, std::nullopt, E::kUnreadable, kNotCleaned,
     "no answer: No such file or directory"},
    // The statement's rules: every number as written, within its range; clearjudge accepts
    // each of these answers.
    {"an extra transfer of amount 0", kOwesTest, "2\n1 2 10\n3 1 0\n", E::kWrongAnswer,
     kNotCleaned, "transfer 2 pays '0': below 1"},
    {"an amount that wraps around to 10", kOwesTest, "1\n1 2 4294967306\n", E::kWrongAnswer,
     kNotCleaned, "transfer 1 pays '4294967306': too large"},
    {"an amount too large behind leading zeros", kOwesTest, "1\n1 2 0000000000004294967306\n",
     E::kWrongAnswer, kNotCleaned, "transfer 1 pays '4294967306': too large"},
    {"a count that wraps around to 1", kOwesTest, "4294967297\n1 2 10\n", E::kWrongAnswer,
     kNotCleaned, "the transfer count '4294967297' is too large"},
    {"a payer written plus 2^32", kOwesTest, "1\n4294967297 2 10\n", E::kWrongAnswer, kInvalid,
     "transfer 1: unknown payer '4294967297'"},
    {"money passed on, hidden by a negative transfer", kOwesTest,
     "3\n1 2 10\n2 3 5\n2 3 -5\n", E::kWrongAnswer, kNotCleaned, "transfer 3 pays '-5': below 1"},
    {"amounts in range that add up to 2^32 more than owed", kOwesTest,
     "3\n1 2 2147483647\n1 2 2147483647\n1 2 12\n", E::kWrongAnswer, kNotCleaned,
     "bank 1 paid 4294967296 too much"},
    // A test that breaks the statement's Input is the judge's fault, wherever it breaks it.
    {"test's amount beyond 32 bits", "3 1 2 4294967306 0 0 0", kSettles, E::kJudgeFailure, "",
     "../in/test.in: debt 1, byte 6: amount '4294967306' is outside 1..1000000000"},
    {"test's negative amount", "3\n1 2 -5\n0 0 0\n", "0\n", E::kJudgeFailure, "",
     "../in/test.in: debt 1: amount -5 is outside 1..1000000000"},
    {"test's bank owes 2^31", "2 1 2 1000000000 1 2 1000000000 1 2 147483648 0 0 0", kSettles,
     E::kJudgeFailure, "",
     "../in/test.in: debt 3: bank 1's debts add up to 2147483648, outside -2^31..2^31 - 1"},
    {"test's bank owes itself", "3\n1 2 10\n2 2 5\n0 0 0\n", kSettles, E::kJudgeFailure, "",
     "../in/test.in: debt 2: bank 2 owes itself"},
    {"test has no banks", "0\n0 0 0\n", "0\n", E::kJudgeFailure, "",
     "../in/test.in: the bank count 0 is outside 1..30000"},
    {"test's terminator is not 0 0 0", "3 1 2 10 0 5 9", kSettles, E::kJudgeFailure, "",
     "../in/test.in: the terminator is 0 5 9, not 0 0 0"},
    {"test goes on after its terminator", kChainTest + "hello", kSettles, E::kJudgeFailure, "",
     "../in/test.in: byte 26: text after the terminator: 'hello'"},
    {"test's byte 26 after its terminator", kChainTest + "\x1a", kSettles, E::kJudgeFailure, "",
     "../in/test.in: byte 26: text after the terminator: '?'"},
    {"test's sign touching a number", "3 1 2+10 0 0 0", kSettles, E::kJudgeFailure, "",
     "../in/test.in: debt 1, byte 4: payee '2+10' is not a number"},
    {"test ends before its terminator", "3 1 2 10", kSettles, E::kJudgeFailure, "",
     "../in/test.in: debt 2: the file ends before the terminator (a debt with payer 0)"},
    {"test names bank 4 of 3", "3 1 4 10 0 0 0", kSettles, E::kJudgeFailure, "",
     "../in/test.in: debt 1: payee 4 is not a bank (1..3)"},
    {"test holds bytes above 127", "3 1 3 \xff 0 0 0", kSettles, E::kJudgeFailure, "",
     "../in/test.in: debt 1, byte 6: amount '?' is not a number"},
    {"test has no bank count", "", kSettles, E::kJudgeFailure, "",
     "../in/test.in: the file is empty: no bank count"},
  };
  // clang-format on
  return kCases;
}

// The two directories are siblings, which is what makes "../in/" resolve from work(), and it keeps
// the input files out of a listing of the working directory. If either cannot be made, root_ is
// already constructed and is still destroyed.
Layout::Layout() {
  makeDirectory(root_.path() + "/work");
  makeDirectory(root_.path() + "/in");
}

// Writes by absolute path because the test process need not run in work(), and returns the
// relative path for the program that does. For the name "test.in" that is "../in/test.in".
std::string Layout::put(const std::string& name, const std::string& bytes) const {
  testsupport::writeFile(absolute(name), bytes);
  return relative(name);
}

// Throws when in/`name` already exists, so use a fresh name for each directory of a layout.
std::string Layout::putDirectory(const std::string& name) const {
  makeDirectory(absolute(name));
  return relative(name);
}

// A relative path is resolved against work() here, not against the test process's own directory:
// "../in" becomes work() + "/../in".
std::vector<std::string> Layout::entries(const std::string& path) const {
  return testsupport::namesIn(path.starts_with('/') ? path : work() + "/" + path);
}

// The empty check must come first, since back() needs a character. The last line feed is left out
// of the scan, so an earlier one fails it, as does a CR: "a\nb\n" and "a\r\n" are both refused. A
// lone "\n" passes, as an empty line. Bytes above 127 fail whether char is signed (below ' ') or
// unsigned (above '~').
bool isOneLine(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  return std::all_of(text.begin(), text.end() - 1, [](char c) { return c >= ' ' && c <= '~'; });
}

namespace {

// Runs `script` with the source path and the whole command as positional parameters rather than
// pasted into its text, so spaces or quotes in them need no escaping.
testsupport::RunResult runShell(const Layout& layout, const char* script, const std::string& source,
                                const std::string& program, const std::vector<std::string>& args) {
  // The word after the script becomes $0, which makes `source` $1. Once the script has saved and
  // shifted it, "$@" is exactly the launcher, the program and its arguments.
  std::vector<std::string> shellArgs = {"-c", script, "sh", source};
  const std::vector<std::string> launcher = testsupport::launcher();
  // The launcher's words must precede the program, because the script executes the first word of
  // "$@" and passes it the rest.
  shellArgs.insert(shellArgs.end(), launcher.begin(), launcher.end());
  shellArgs.push_back(program);
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return testsupport::runTool("/bin/sh", shellArgs, layout.work(), nullptr, kTimeoutSeconds);
}

}  // namespace

testsupport::RunResult runPiped(const Layout& layout, const std::string& source,
                                const std::string& program, const std::vector<std::string>& args) {
  // A pipeline's exit status is that of its last command, so the result carries the program's
  // status and not cat's, even when the program stops reading early and cat fails.
  return runShell(layout, "f=$1; shift; cat \"$f\" | exec \"$@\"", source, program, args);
}

testsupport::RunResult runRedirected(const Layout& layout, const std::string& source,
                                     const std::string& program,
                                     const std::vector<std::string>& args) {
  // The shell opens the source itself, so the program's own read meets the error when it is a
  // directory. Through a pipe cat would fail instead, and the program would just see an empty
  // input. exec puts the program in the shell's place, so its status is what comes back.
  return runShell(layout, "f=$1; shift; exec \"$@\" < \"$f\"", source, program, args);
}

// Bank 1's single debt equals the number of transfers in bigAnswer(), each of amount 1, so the two
// must change together. 52428800 / 6 + 1 is 8738134, which stays below the 1000000000 allowed for
// a test's amount.
std::string bigTest() { return "2\r\n1 2 " + std::to_string(kBigTransfers) + "\r\n0 0 0\r\n"; }

std::string bigAnswer() {
  std::string answer = std::to_string(kBigTransfers) + "\n";
  // Room for the count line and all transfers at once, so the string does not regrow on its way
  // there: 8 + 6 * 8738134 = 52428812 bytes.
  answer.reserve(answer.size() + 6 * static_cast<std::size_t>(kBigTransfers));
  for (int t = 0; t < kBigTransfers; ++t) answer += "1 2 1\n";
  return answer;
}

// An absolute path is needed because Python is started in "/". The result has three lines when the
// text has no line feed of its own; a missing "outcome" shows as "None", an empty text as an empty
// line.
std::string parseXml(const std::string& path) {
  // The output is encoded to ASCII and written as bytes, so it does not depend on the locale: a
  // character outside ASCII arrives as a backslash escape.
  const char* const script =
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "text = '%s\\n%s\\n%s\\n' % (root.tag, root.get('outcome'), root.text or '')\n"
      "sys.stdout.buffer.write(text.encode('ascii', 'backslashreplace'))\n";
  const testsupport::RunResult parsed =
      testsupport::runTool(PYTHON3_PATH, {"-c", script, path}, "/", nullptr, kTimeoutSeconds);
  // Not fatal: the caller still gets whatever was printed, usually nothing after a parse error.
  EXPECT_EQ(parsed.status, 0) << "the XML does not parse: " << parsed.err;
  return parsed.out;
}

}  // namespace adapters_e2e
