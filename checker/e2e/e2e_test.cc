// Runs the built clearjudge as a judge would: in a fresh directory holding only the problem
// files, with no arguments, and checks the verdict file byte for byte, the exit status and the
// console. Most runs are described by folders under CASES_DIR:
//
//   bank.inp         the test            (absent: there is no test file)
//   bank.out         the answer          (absent: the contestant wrote none)
//   bank.err         a stale verdict present before the run (optional)
//   expected.err     the exact bytes of bank.err after the run (empty for a failure)
//   expected.status  "0" after a verdict, "2" after a judge-side failure
//   expected.stderr  for status 2, optional: text that the one stderr line must contain
//
// Runs that a folder of plain files cannot describe (directories in place of the inputs,
// command-line arguments, inputs of megabytes) are in a table below.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"
#include "testsupport/system_error.h"

namespace {

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runProgram;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

constexpr int kTimeoutSeconds = 30;
constexpr const char* kProblemFiles[] = {"bank.inp", "bank.out", "bank.err"};

const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);
const std::string kOk = "Cleaning OK!\r\n";
const std::string kNotCleaned = "Bank account not cleaned!\r\n";
const std::string kInvalid = "Ivalid bank number!\r\n";

struct Expected {
  int status;
  std::string stderrPart;          // status 2 only; empty: any message
  std::optional<std::string> err;  // bytes of bank.err; nullopt: not a regular file to read
};

RunResult judge(const std::string& dir, const std::vector<std::string>& args = {}) {
  return runProgram(kClearjudge, args, dir, nullptr, kTimeoutSeconds);
}

// The console and the exit status, the same for every kind of case.
void expectConsole(const RunResult& result, const Expected& expected) {
  EXPECT_EQ(result.status, expected.status) << "stderr: " << result.err;
  EXPECT_EQ(result.out, "") << "nothing may be written to stdout";
  if (expected.status == 0) {
    EXPECT_EQ(result.err, "") << "a verdict is reported in bank.err only";
    return;
  }
  const std::string& line = result.err;
  ASSERT_FALSE(line.empty()) << "a failure must be explained on stderr";
  EXPECT_EQ(line.back(), '\n') << "the message must end its line: " << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << "one line only: " << line;
  EXPECT_TRUE(line.starts_with("clearjudge: ")) << line;
  EXPECT_NE(line.find(expected.stderrPart), std::string::npos)
      << "should name " << expected.stderrPart << ": " << line;
}

void expectVerdictFile(const std::string& dir, const Expected& expected) {
  if (!expected.err) return;
  const std::string path = dir + "/bank.err";
  ASSERT_TRUE(fileExists(path)) << "bank.err must be created even by a failed run";
  EXPECT_EQ(readFile(path), *expected.err);
}

// --- Cases described by folders ---

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(CASES_DIR)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

class CaseFolderTest : public testing::TestWithParam<std::string> {};

TEST_P(CaseFolderTest, LeavesTheExpectedVerdict) {
  const std::string source = std::string(CASES_DIR) + "/" + GetParam();
  ASSERT_TRUE(fileExists(source + "/expected.err")) << source << " lacks expected.err";
  ASSERT_TRUE(fileExists(source + "/expected.status")) << source << " lacks expected.status";
  Expected expected;
  const std::string status = trimmed(readFile(source + "/expected.status"));
  ASSERT_TRUE(status == "0" || status == "2") << source << ": bad expected.status " << status;
  expected.status = status == "0" ? 0 : 2;
  expected.err = readFile(source + "/expected.err");
  if (fileExists(source + "/expected.stderr")) {
    expected.stderrPart = trimmed(readFile(source + "/expected.stderr"));
  }

  ScopedTempDir dir;
  std::set<std::string> present;
  for (const char* name : kProblemFiles) {
    if (!fileExists(source + "/" + name)) continue;
    writeFile(dir.path() + "/" + name, readFile(source + "/" + name));
    present.insert(name);
  }

  RunResult result = judge(dir.path());
  expectConsole(result, expected);
  expectVerdictFile(dir.path(), expected);

  // The inputs are only read, and nothing but bank.err is left behind.
  present.insert("bank.err");
  std::set<std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    after.insert(entry.path().filename().string());
  }
  EXPECT_EQ(after, present);
  for (const char* name : {"bank.inp", "bank.out"}) {
    if (fileExists(source + "/" + name)) {
      EXPECT_EQ(readFile(dir.path() + "/" + name), readFile(source + "/" + name)) << name;
    }
  }
}

std::string folderName(const testing::TestParamInfo<std::string>& param) {
  std::string name = param.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFolderTest, testing::ValuesIn(caseNames()), folderName);

// --- Cases built in code ---

const std::string kOwes10 = "2\r\n1 2 10\r\n0 0 0\r\n";  // bank 1 owes bank 2 10

// An answer to kOwes10 whose numbers straddle every 4 KiB boundary of the file up to 3 MiB,
// so every block boundary of a reader with a power-of-two buffer of 4 KiB to 1 MiB: a sign
// ending one block and its digits starting the next, digits split between blocks, and a payee
// that ends a block right before the sign of the amount ("2-1000"). Boundary i (in 4 KiB units)
// gets the kind (odd part of i + trailing zero bits of i) mod 3, so that for every buffer size P
// the boundaries P, 2P and 3P get all three kinds.
std::string answerAcrossBlockBoundaries() {
  constexpr size_t kStep = 4096;
  constexpr size_t kBoundaries = 768;  // 3 MiB
  constexpr size_t kHeaderSize = 32;   // the count, padded, so the offsets below are known
  std::string transfers;
  long long paid = 0;
  size_t count = 0;
  for (size_t i = 1; i <= kBoundaries; ++i) {
    size_t odd = i;
    size_t zeros = 0;
    for (; odd % 2 == 0; odd /= 2) ++zeros;
    std::string before;  // the text that must end right at the boundary
    std::string after;
    switch ((odd + zeros) % 3) {
      case 0:
        before = "1 2 -", after = "1000";
        paid -= 1000;
        break;
      case 1:
        before = "1 2 10", after = "00";
        paid += 1000;
        break;
      default:
        before = "1 2", after = "-1000";
        paid -= 1000;
        break;
    }
    // Each chunk is a few bytes long, far less than the 4 KiB of padding room it gets.
    const size_t end = i * kStep - kHeaderSize;
    transfers.append(end - transfers.size() - before.size(), ' ');
    transfers += before + after + "\n";
    ++count;
  }
  transfers += "1 2 " + std::to_string(10 - paid) + "\r\n";
  ++count;
  std::string header = std::to_string(count);
  header.append(kHeaderSize - header.size() - 2, ' ');
  header += "\r\n";
  return header + transfers;
}

// An answer to kOwes10 whose byte 26 lies at 1 MiB, a block boundary for every power-of-two
// buffer up to that size; its second transfer lies behind it and must not be read.
std::string answerEndedByCtrlZAtOneMiB() {
  std::string answer = "2\r\n1 2 10\r\n";
  answer.append((size_t{1} << 20) - answer.size(), ' ');
  return answer + "\x1a" + "1 2 0\r\n";
}

struct TableCase {
  const char* name;
  std::function<void(const std::string& dir)> setUp;
  std::vector<std::string> args;
  Expected expected;
};

void put(const std::string& dir, const char* name, const std::string& bytes) {
  writeFile(dir + "/" + name, bytes);
}

void makeDir(const std::string& dir, const char* name) {
  ASSERT_EQ(mkdir((dir + "/" + name).c_str(), 0755), 0) << name;
}

const TableCase kTableCases[] = {
    {"TestIsADirectory",
     [](const std::string& d) {
       makeDir(d, "bank.inp");
       put(d, "bank.out", "0\r\n");
       put(d, "bank.err", kOk);  // stale: must not survive the failure
     },
     {},
     {2, "bank.inp", ""}},
    {"AnswerIsADirectory",
     [](const std::string& d) {
       put(d, "bank.inp", kOwes10);
       makeDir(d, "bank.out");
       put(d, "bank.err", kOk);
     },
     {},
     {2, "bank.out", ""}},
    {"ArgumentsAreIgnoredByAVerdict",
     [](const std::string& d) {
       put(d, "bank.inp", kOwes10);
       put(d, "bank.out", "1\r\n1 2 10\r\n");
     },
     {"other.inp", "other.out", "--help", "-"},
     {0, "", kOk}},
    {"ArgumentsAreIgnoredByAFailure",
     [](const std::string& d) {
       put(d, "bank.out", "0\r\n");
       put(d, "other.inp", kOwes10);
     },
     {"other.inp"},
     {2, "bank.inp", ""}},
    {"NumbersAcrossBlockBoundaries",
     [](const std::string& d) {
       put(d, "bank.inp", kOwes10);
       put(d, "bank.out", answerAcrossBlockBoundaries());
     },
     {},
     {0, "", kOk}},
    {"CtrlZAtABlockBoundary",
     [](const std::string& d) {
       put(d, "bank.inp", kOwes10);
       put(d, "bank.out", answerEndedByCtrlZAtOneMiB());
     },
     {},
     {0, "", kNotCleaned}},
};

// Names the case in test output instead of dumping the bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TableTest : public testing::TestWithParam<TableCase> {};

TEST_P(TableTest, LeavesTheExpectedVerdict) {
  const TableCase& c = GetParam();
  ScopedTempDir dir;
  c.setUp(dir.path());
  if (testing::Test::HasFatalFailure()) return;
  RunResult result = judge(dir.path(), c.args);
  expectConsole(result, c.expected);
  expectVerdictFile(dir.path(), c.expected);
}

std::string tableName(const testing::TestParamInfo<TableCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, TableTest, testing::ValuesIn(kTableCases), tableName);

// Each opening that fails says why in its one line, compared whole: the file, what failed and
// the system's reason, so that a reason taken from another call shows. Under a launcher the
// system's text is the other C library's, and is masked.
TEST(FailedOpening, SaysWhyInOneWholeLine) {
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> setUp;
    const char* err;
    bool posixOnly = false;     // links and the file modes that Windows does not have
    bool deniedToRoot = false;  // a mode that root is not held to
  };
  const Case kCases[] = {
      {"the test missing", [](const std::string& d) { put(d, "bank.out", "0\r\n"); },
       "clearjudge: bank.inp: cannot open: No such file or directory\n"},
      {"the test a link in a loop",
       [](const std::string& d) {
         ASSERT_EQ(symlink("bank.inp", (d + "/bank.inp").c_str()), 0);
         put(d, "bank.out", "0\r\n");
       },
       "clearjudge: bank.inp: cannot open: Too many levels of symbolic links\n", true},
      {"the test unreadable",
       [](const std::string& d) {
         put(d, "bank.inp", kOwes10);
         ASSERT_EQ(chmod((d + "/bank.inp").c_str(), 0), 0);
       },
       "clearjudge: bank.inp: cannot open: Permission denied\n", true, true},
      {"the test a directory", [](const std::string& d) { makeDir(d, "bank.inp"); },
       "clearjudge: bank.inp: read failed at byte 0: Is a directory\n"},
      {"the answer a directory",
       [](const std::string& d) {
         put(d, "bank.inp", kOwes10);
         makeDir(d, "bank.out");
       },
       "clearjudge: bank.out: read failed at byte 0: Is a directory\n"},
      // The verdict file is the first to be reported: a broken test is judged only where a
      // verdict can go.
      {"the verdict file a directory, the test missing",
       [](const std::string& d) { makeDir(d, "bank.err"); },
       "clearjudge: bank.err: is a directory; not removed to make way for the verdict\n"},
      {"the verdict file in a folder that may not be written",
       [](const std::string& d) {
         put(d, "bank.inp", kOwes10);
         ASSERT_EQ(chmod(d.c_str(), 0555), 0);
       },
       "clearjudge: bank.err: cannot create: Permission denied\n", true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.posixOnly && testsupport::underLauncher()) continue;
    if (c.deniedToRoot && geteuid() == 0) continue;
    ScopedTempDir dir;
    c.setUp(dir.path());
    if (testing::Test::HasFatalFailure()) return;
    const RunResult result = judge(dir.path());
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(testsupport::maskSystemErrors(result.err), testsupport::maskSystemErrors(c.err));
  }
}

}  // namespace
