// The programs with a named input that is a terminal: a pseudo-terminal that the test holds,
// which no one types into, linked from the name as a contestant's program could link it (or
// /dev/tty). Its reads would wait until someone typed or hung up, so it is never read, whether
// or not it is the program's own: a test or a jury's file is then a judge-side failure, an
// answer is judged unread, as one that settles nothing. Standard input is read whatever it is,
// as a person may type a test into a program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::programUnderTest;

const std::string kOwes10 = "2\r\n1 2 10\r\n0 0 0\r\n";  // bank 1 owes bank 2 10
const std::string kPays10 = "1\r\n1 2 10\r\n";

// A guard against the hang that this mends, not a measure of speed.
constexpr int kHangGuardSeconds = 20;

// A pseudo-terminal, held open for the length of the test; its other side is `path()`.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      const char* name = ::ptsname(master_);
      if (name != nullptr) path_ = name;
    }
  }
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  /// The terminal's path (/dev/pts/N); empty when none could be made.
  const std::string& path() const { return path_; }
  /// Types `text` into the terminal.
  bool type(const std::string& text) const {
    return ::write(master_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

 private:
  int master_;
  std::string path_;
};

struct TerminalCase {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  const char* linked;  // the name that links to the terminal
  int status;
  std::string out;
  std::string err;
  const char* verdict;  // bank.err's bytes, for clearjudge
};

const TerminalCase kCases[] = {
    {"ClearjudgeAnswer",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     "bank.out",
     0,
     "",
     "",
     "Bank account not cleaned!\r\n"},
    {"ClearjudgeTest",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     "bank.inp",
     2,
     "",
     "clearjudge: bank.inp: is a terminal; not read\n",
     ""},
    {"TestlibAnswer",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "linked", "bank.ans"},
     "linked",
     1,
     "",
     "wrong answer the answer is a terminal; not read\n",
     nullptr},
    {"TestlibTest",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"linked", "bank.out", "bank.ans"},
     "linked",
     3,
     "",
     "FAIL linked: the test is a terminal; not read\n",
     nullptr},
    {"TestlibJury",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "bank.out", "linked"},
     "linked",
     3,
     "",
     "FAIL linked: the jury's answer is a terminal; not read\n",
     nullptr},
    {"KattisTest",
     programUnderTest(KATTIS_ADAPTER_PATH),
     {"linked", "bank.ans", "feedback"},
     "linked",
     1,
     "",
     "clearjudge-kattis: linked: the test is a terminal; not read\n",
     nullptr},
    {"CmsAnswer",
     programUnderTest(CMS_ADAPTER_PATH),
     {"bank.inp", "bank.ans", "linked"},
     "linked",
     0,
     "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: the answer is a terminal; not read\n",
     nullptr},
    {"ClearsolveTest",
     programUnderTest(CLEARSOLVE_PATH),
     {"--files"},
     "bank.inp",
     2,
     "",
     "clearsolve: bank.inp: is a terminal; not read\n",
     nullptr},
    {"ClearviewTest",
     programUnderTest(CLEARVIEW_PATH),
     {"linked", "bank.out"},
     "linked",
     2,
     "",
     "clearview: linked: the test is a terminal; not read\n",
     nullptr},
    {"DmojAnswer",
     programUnderTest(DMOJ_ADAPTER_PATH),
     {"bank.inp", "linked", "bank.ans"},
     "linked",
     1,
     "the answer is a terminal; not read",
     "",
     nullptr},
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class TerminalTest : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTest, IsNeverReadAsANamedInput) {
  const TerminalCase& c = GetParam();
  if (testsupport::underLauncher()) GTEST_SKIP() << "pseudo-terminals are POSIX's";
  const PseudoTerminal terminal;
  if (terminal.path().empty()) GTEST_SKIP() << "no pseudo-terminal here: " << strerror(errno);
  testsupport::ScopedTempDir dir;
  const std::string at = dir.path() + "/";
  const std::string linked = c.linked;
  if (linked != "bank.inp") testsupport::writeFile(at + "bank.inp", kOwes10);
  if (linked != "bank.out") testsupport::writeFile(at + "bank.out", kPays10);
  testsupport::writeFile(at + "bank.ans", kPays10);
  ASSERT_EQ(::mkdir((at + "feedback").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(terminal.path().c_str(), (at + linked).c_str()), 0);

  const testsupport::RunResult result =
      testsupport::runProgram(c.program, c.args, dir.path(), &kPays10, kHangGuardSeconds);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  if (c.verdict != nullptr) {
    EXPECT_EQ(testsupport::readFile(at + "bank.err"), c.verdict);
  }
}

INSTANTIATE_TEST_SUITE_P(NamedInputs, TerminalTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TerminalCase>& row) {
                           return std::string(row.param.name);
                         });

// A test typed on a terminal that is standard input is read as typed.
TEST(TerminalAsStandardInput, IsReadAsTyped) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "pseudo-terminals are POSIX's";
  const PseudoTerminal terminal;
  if (terminal.path().empty()) GTEST_SKIP() << "no pseudo-terminal here: " << strerror(errno);
  ASSERT_TRUE(terminal.type("2\n1 2 10\n0 0 0\n"));
  testsupport::ScopedTempDir dir;
  const testsupport::RunResult result = testsupport::runProgramWithStdinFrom(
      programUnderTest(CLEARSOLVE_PATH), {}, dir.path(), terminal.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "1\n1 2 10\n");
}

}  // namespace
