// The files that the programs create for the judge: bank.err, the adapters' feedback and result
// files, clearsolve's bank.out.
//
// Each is created with mode 0644 less the umask, so that under `umask 0` no other user can
// rewrite a verdict in place, and a file that the judge made keeps its own mode. A file-size
// limit (`ulimit -f`) is a write error like a full disk: the program exits with its failure
// status and the system's reason, not killed by SIGXFSZ. A named pipe with no reader in the
// place of an adapter's file fails at once instead of waiting for one; a path the judge passes
// is followed, as it may be /dev/stdout. Nothing found there is removed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::programUnderTest;
using testsupport::readFile;
using testsupport::RunResult;

const std::string kOwes10 = "2\r\n1 2 10\r\n0 0 0\r\n";  // bank 1 owes bank 2 10
const std::string kPays10 = "1\r\n1 2 10\r\n";

// A guard against a run that hangs, not a measure of speed.
constexpr int kHangGuardSeconds = 20;

// A program that creates files, run on a test and an answer that settles it.
struct Creator {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> files;  // what it creates, relative to its working directory
  int status;                      // its exit status, the answer accepted
  int failureStatus;               // and when a file cannot be written
  // The failure's line up to the system's reason when a file cannot be written, and when it
  // cannot be opened; FILE stands for the file.
  std::string cannotWrite;
  std::string cannotOpen;
};

const Creator kCreators[] = {
    {"Clearjudge",
     programUnderTest(CLEARJUDGE_PATH),
     {},
     {"bank.err"},
     0,
     2,
     "clearjudge: FILE: cannot write the verdict: ",
     ""},
    {"Kattis",
     programUnderTest(KATTIS_ADAPTER_PATH),
     {"bank.inp", "bank.ans", "feedback"},
     {"feedback/judgemessage.txt", "feedback/teammessage.txt"},
     42,
     1,
     "clearjudge-kattis: FILE: cannot write: ",
     "clearjudge-kattis: FILE: cannot write: "},
    {"Testlib",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "bank.out", "bank.ans", "result"},
     {"result"},
     0,
     3,
     "FAIL FILE: cannot write the result: ",
     "FAIL FILE: cannot write the result: "},
    {"TestlibXml",
     programUnderTest(TESTLIB_ADAPTER_PATH),
     {"bank.inp", "bank.out", "bank.ans", "result", "-appes"},
     {"result"},
     0,
     3,
     "FAIL FILE: cannot write the result: ",
     "FAIL FILE: cannot write the result: "},
    {"ClearsolveFiles",
     programUnderTest(CLEARSOLVE_PATH),
     {"--files"},
     {"bank.out"},
     0,
     2,
     "clearsolve: FILE: cannot write: ",
     "clearsolve: FILE: cannot create: "},
};

// The line `form` says of `file` for the errno `error`.
std::string said(const std::string& form, const std::string& file, int error) {
  std::string line = form;
  line.replace(line.find("FILE"), 4, file);
  return line + std::strerror(error) + "\n";
}

void PrintTo(const Creator& c, std::ostream* os) { *os << c.name; }

// A judging directory: the test, the jury's answer, the contestant's answer (unless it is the
// file the program creates) and the feedback folder.
class CreatedFilesTest : public testing::TestWithParam<Creator> {
 protected:
  void SetUp() override {
    if (testsupport::underLauncher()) {
      GTEST_SKIP() << "the shell sets the umask and the limits of the launcher, and Windows "
                      "has neither";
    }
    at_ = dir_.path() + "/";
    testsupport::writeFile(at_ + "bank.inp", kOwes10);
    testsupport::writeFile(at_ + "bank.ans", kPays10);
    if (GetParam().program != programUnderTest(CLEARSOLVE_PATH)) {
      testsupport::writeFile(at_ + "bank.out", kPays10);
    }
    std::filesystem::create_directory(at_ + "feedback");
  }

  // Runs the program through `sh -c script`, the answer on its standard input.
  RunResult run(const std::string& script) const {
    const Creator& c = GetParam();
    std::vector<std::string> args = {"-c", script, c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    return testsupport::runTool("/bin/sh", args, dir_.path(), &kPays10, kHangGuardSeconds);
  }

  unsigned modeOf(const std::string& file) const {
    struct stat info {};
    EXPECT_EQ(::lstat((at_ + file).c_str(), &info), 0) << file;
    return info.st_mode & 07777u;
  }

  testsupport::ScopedTempDir dir_;
  std::string at_;
};

TEST_P(CreatedFilesTest, AreWritableByTheirOwnerAloneWhateverTheUmask) {
  const Creator& c = GetParam();
  for (const unsigned umask : {0u, 022u, 077u, 002u}) {
    SCOPED_TRACE("umask " + std::to_string(umask));
    for (const std::string& file : c.files) std::filesystem::remove(at_ + file);
    char script[64];
    std::snprintf(script, sizeof script, "umask %03o; exec \"$0\" \"$@\"", umask);
    const RunResult result = run(script);
    EXPECT_EQ(result.status, c.status) << result.err;
    for (const std::string& file : c.files) {
      EXPECT_EQ(modeOf(file), 0644u & ~umask) << file;
    }
  }
}

// A file that the judge made is emptied and written, its mode kept; only bank.err, a name that
// the contestant's program may have left anything under, is always a new file of the checker's.
TEST_P(CreatedFilesTest, AFileThatExistsKeepsItsModeButTheVerdictFile) {
  const Creator& c = GetParam();
  for (const std::string& file : c.files) {
    testsupport::writeFile(at_ + file,
                           "made by the judge, and longer than any message of the kit "
                           "................................................\n");
    ASSERT_EQ(::chmod((at_ + file).c_str(), 0600), 0);
  }
  const RunResult result = run("umask 0; exec \"$0\" \"$@\"");
  EXPECT_EQ(result.status, c.status) << result.err;
  const bool replaced = c.files.front() == "bank.err";
  for (const std::string& file : c.files) {
    EXPECT_EQ(modeOf(file), replaced ? 0644u : 0600u) << file;
    EXPECT_EQ(readFile(at_ + file).find("made by the judge"), std::string::npos) << file;
  }
}

// Standard error comes through a pipe, which the limit does not cut, and the exit status into
// the file "status", which the shell writes outside the limited subshell.
const std::string kLimitedToNoByte =
    R"({ (ulimit -f 0 && exec "$0" "$@"); echo $? >status; } 2>&1 | cat)";

TEST_P(CreatedFilesTest, AFileSizeLimitIsAWriteErrorWithTheSystemsReason) {
  const Creator& c = GetParam();
  const RunResult result = run(kLimitedToNoByte);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(at_ + "status"), std::to_string(c.failureStatus) + "\n")
      << "128 + " << SIGXFSZ << " is death by the signal";
  EXPECT_EQ(result.out, said(c.cannotWrite, c.files.front(), EFBIG));
  // Emptied, as after any failure: no verdict, no part of a message.
  EXPECT_EQ(readFile(at_ + c.files.front()), "");
}

// The files whose paths the judge gives, each in turn a named pipe that no one reads, as a
// contestant's program may leave where it can write: the program fails at once, naming it, and
// leaves it there. (The verdict file's name is the contestant's: whatever stands there is
// removed, planted_test.cc.)
class JudgesFilesTest : public CreatedFilesTest {};

TEST_P(JudgesFilesTest, ANamedPipeWithNoReaderFailsAtOnce) {
  const Creator& c = GetParam();
  for (const std::string& file : c.files) {
    SCOPED_TRACE(file);
    for (const std::string& other : c.files) std::filesystem::remove(at_ + other);
    ASSERT_EQ(::mkfifo((at_ + file).c_str(), 0644), 0);
    const RunResult result = run("exec \"$0\" \"$@\"");
    EXPECT_EQ(result.status, c.failureStatus);
    EXPECT_EQ(result.err, said(c.cannotOpen, file, ENXIO));
    struct stat info {};
    EXPECT_EQ(::lstat((at_ + file).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was removed";
  }
}

std::string nameOf(const testing::TestParamInfo<Creator>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Programs, CreatedFilesTest, testing::ValuesIn(kCreators), nameOf);

// The creators that open a path the judge gives them.
std::vector<Creator> judgesFiles() {
  std::vector<Creator> creators;
  for (const Creator& c : kCreators) {
    if (!c.cannotOpen.empty()) creators.push_back(c);
  }
  return creators;
}

INSTANTIATE_TEST_SUITE_P(Programs, JudgesFilesTest, testing::ValuesIn(judgesFiles()), nameOf);

// The judge's paths are followed: a result file that is the judge's own pipe, given as
// /dev/stdout, is written there.
TEST(JudgesPaths, AResultFileGivenAsStandardOutputIsWrittenThere) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "/dev/stdout is POSIX's";
  testsupport::ScopedTempDir dir;
  testsupport::writeFile(dir.path() + "/bank.inp", kOwes10);
  testsupport::writeFile(dir.path() + "/bank.out", kPays10);
  testsupport::writeFile(dir.path() + "/bank.ans", kPays10);
  const RunResult result =
      testsupport::runTool("/bin/sh",
                           {"-c", R"("$0" "$@" | cat)", programUnderTest(TESTLIB_ADAPTER_PATH),
                            "bank.inp", "bank.out", "bank.ans", "/dev/stdout"},
                           dir.path(), nullptr, kHangGuardSeconds);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "ok every account of the 2 banks is settled\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
