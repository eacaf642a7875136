// The built clearjudge, run in a fresh directory where the problem files are not plain files:
// directories, a device that never ends, and pipes whose writer hands the bytes over a few at
// a time; and with a verdict that cannot be written whole. A failure must be reported (status
// 2, one stderr line naming the file) and leave no verdict behind; a slow writer must be waited
// for, never taken as the end. (Links, pipes with no writer and the other objects a hostile
// program can leave in the directory are in planted_test.cc.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

constexpr int kTimeoutSeconds = 30;
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);
const std::string kOk = "Cleaning OK!\r\n";
const std::string kNotCleaned = "Bank account not cleaned!\r\n";

// Bank 1 owes bank 2 10, bank 2 owes bank 3 10; the answer pays 1 to 3 in three transfers
// (1 - 4 + 13), so an answer cut short anywhere leaves an account unsettled.
const std::string kTest = "3\r\n1 2 10\r\n2 3 10\r\n0 0 0\r\n";
const std::string kAnswer = "3\r\n1 3 1\r\n1 3 -4\r\n1 3 +13\r\n";

RunResult runClearjudge(const std::string& dir) {
  return testsupport::runProgram(kClearjudge, {}, dir, nullptr, kTimeoutSeconds);
}

void expectFailureNaming(const RunResult& result, const std::string& file) {
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.starts_with("clearjudge: " + file)) << result.err;
}

// --- Directories and endless devices in place of the problem files ---
// (A directory in place of one input, with a stale verdict, is a case of the end-to-end table.)

void put(const std::string& dir, const char* name, const std::string& bytes) {
  writeFile(dir + "/" + name, bytes);
}
void linkTo(const std::string& dir, const char* name, const char* target) {
  ASSERT_EQ(symlink(target, (dir + "/" + name).c_str()), 0) << name;
}

TEST(PlacementTest, TestAndAnswerAreDirectories) {
  // The test is loaded first, so its fault is the one reported.
  ScopedTempDir dir;
  ASSERT_EQ(mkdir((dir.path() + "/bank.inp").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir.path() + "/bank.out").c_str(), 0755), 0);
  put(dir.path(), "bank.err", kOk);  // stale
  const RunResult result = runClearjudge(dir.path());
  expectFailureNaming(result, "bank.inp");
  EXPECT_EQ(readFile(dir.path() + "/bank.err"), "");
}

TEST(PlacementTest, TestIsAnEndlessDeviceOfZeroBytes) {
  // Its first byte is not a number, and nothing more is read.
  ScopedTempDir dir;
  linkTo(dir.path(), "bank.inp", "/dev/zero");
  put(dir.path(), "bank.out", kAnswer);
  put(dir.path(), "bank.err", kOk);  // stale
  const RunResult result = runClearjudge(dir.path());
  expectFailureNaming(result, "bank.inp");
  EXPECT_EQ(readFile(dir.path() + "/bank.err"), "");
}

TEST(PlacementTest, AnswerIsAnEndlessDeviceOfZeroBytes) {
  // The answer is the contestant's: a count that is not a number is a verdict.
  ScopedTempDir dir;
  put(dir.path(), "bank.inp", kTest);
  linkTo(dir.path(), "bank.out", "/dev/zero");
  const RunResult result = runClearjudge(dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readFile(dir.path() + "/bank.err"), kNotCleaned);
}

// --- Pipes written a few bytes at a time ---

// Writes `bytes` into the named pipe at `path` in pieces of `pieceSize` bytes, each only after
// the reader has taken every byte of the one before, so that no read of the reader can return
// more than one piece. The pipe is opened at construction, before the program starts, so that
// the program's opening finds a writer there; it is opened for reading and writing, which does
// not wait for a reader. Holding the reading side as well, the writer cannot see the reader
// close the pipe: it stops when told that the program has ended (the program need not read
// what follows the last number it uses), and gives up after a deadline, so that a reader that
// stalls cannot hang the test.
class SlowWriter {
 public:
  SlowWriter(const std::string& path, std::string bytes, std::size_t pieceSize)
      : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)),
        thread_([this, bytes = std::move(bytes), pieceSize] { ok_ = write(bytes, pieceSize); }) {}
  ~SlowWriter() {
    programEnded_ = true;
    if (thread_.joinable()) thread_.join();
  }
  SlowWriter(const SlowWriter&) = delete;
  SlowWriter& operator=(const SlowWriter&) = delete;

  /// Tells the writer that the program has ended and waits for it; false when it could not
  /// open the pipe, gave up, or a write failed.
  bool finish() {
    programEnded_ = true;
    thread_.join();
    return ok_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static void pause() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

  bool write(const std::string& bytes, std::size_t pieceSize) {
    if (fd_ < 0) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += pieceSize) {
      for (int unread = 1; ok && unread > 0;) {
        ok = ioctl(fd_, FIONREAD, &unread) == 0 && Clock::now() < deadline;
        if (unread > 0 && programEnded_) return close(fd_) == 0;  // it read all it needed
        if (unread > 0) pause();
      }
      const std::size_t n = std::min(pieceSize, bytes.size() - at);
      ok = ok && ::write(fd_, bytes.data() + at, n) == static_cast<ssize_t>(n);
    }
    return close(fd_) == 0 && ok;
  }

  int fd_;
  std::atomic<bool> programEnded_ = false;
  bool ok_ = false;
  std::thread thread_;
};

struct PipeCase {
  const char* name;
  bool testIsAPipe;
  bool answerIsAPipe;
  std::size_t pieceSize;
};

const PipeCase kPipeCases[] = {
    {"AnswerByteByByte", false, true, 1},
    {"AnswerInPiecesOf4", false, true, 4},
    {"TestByteByByte", true, false, 1},
    {"TestAndAnswerInPiecesOf3", true, true, 3},
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class PipeTest : public testing::TestWithParam<PipeCase> {};

TEST_P(PipeTest, ShortReadsAreNotTheEnd) {
  const PipeCase& c = GetParam();
  if (testsupport::underLauncher()) GTEST_SKIP() << "named pipes are POSIX's; Wine has none";
  ScopedTempDir dir;
  const std::string testPath = dir.path() + "/bank.inp";
  const std::string answerPath = dir.path() + "/bank.out";
  if (c.testIsAPipe) {
    ASSERT_EQ(mkfifo(testPath.c_str(), 0600), 0);
  } else {
    writeFile(testPath, kTest);
  }
  if (c.answerIsAPipe) {
    ASSERT_EQ(mkfifo(answerPath.c_str(), 0600), 0);
  } else {
    writeFile(answerPath, kAnswer);
  }
  put(dir.path(), "bank.err", kNotCleaned);  // stale

  std::optional<SlowWriter> testWriter;
  std::optional<SlowWriter> answerWriter;
  if (c.testIsAPipe) testWriter.emplace(testPath, kTest, c.pieceSize);
  if (c.answerIsAPipe) answerWriter.emplace(answerPath, kAnswer, c.pieceSize);
  const RunResult result = runClearjudge(dir.path());
  if (testWriter) {
    EXPECT_TRUE(testWriter->finish()) << "the writer of the test gave up";
  }
  if (answerWriter) {
    EXPECT_TRUE(answerWriter->finish()) << "the writer of the answer gave up";
  }

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readFile(dir.path() + "/bank.err"), kOk);
}

INSTANTIATE_TEST_SUITE_P(Faults, PipeTest, testing::ValuesIn(kPipeCases),
                         [](const testing::TestParamInfo<PipeCase>& row) {
                           return std::string(row.param.name);
                         });

// --- A program still running beside the checker ---

// A contestant's program that leaves a child behind: the child holds the answer's pipe open,
// so that the checker waits for the answer with bank.err already made; it waits until bank.err
// is there, renames its own verdict over it, and only then writes an answer that passes money
// through bank 2 and closes the pipe. No race is needed: it happens at every run. The checker
// finds the name lost at its check and fails, leaving the plant, which no judge may then read
// as a verdict.
TEST(LeftRunningTest, AVerdictRenamedInWhileTheAnswerIsAwaitedFailsTheRun) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "named pipes are POSIX's";
  ScopedTempDir dir;
  const std::string at = dir.path() + "/";
  put(dir.path(), "bank.inp", "3\n1 2 10\n2 3 10\n0 0 0\n");
  put(dir.path(), "planted", kOk);
  ASSERT_EQ(mkfifo((at + "bank.out").c_str(), 0644), 0);
  // Opened for reading and writing, which does not wait for a reader.
  const int answer = open((at + "bank.out").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(answer, 0);
  std::atomic<bool> planted = false;
  std::thread child([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    struct stat info {};
    while (lstat((at + "bank.err").c_str(), &info) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    planted = rename((at + "planted").c_str(), (at + "bank.err").c_str()) == 0;
    const std::string passesThrough = "2\n1 2 10\n2 3 10\n";
    (void)!write(answer, passesThrough.data(), passesThrough.size());
    close(answer);
  });
  const RunResult result = runClearjudge(dir.path());
  child.join();

  EXPECT_TRUE(planted) << "the child could not rename its verdict in";
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(result.err,
            "clearjudge: bank.err: was replaced while the verdict was written; not trusted\n");
  EXPECT_EQ(readFile(at + "bank.err"), kOk) << "what stands under the name is left alone";
}

// --- A verdict that cannot be written whole ---

// Runs clearjudge in `dir` with each file it writes limited to `limitBytes` and SIGXFSZ
// ignored, so that a write beyond the limit fails with EFBIG instead of ending the process.
// Its stderr comes back through a pipe, as a file would be cut by the same limit; stdin and
// stdout are /dev/null. Killed after kTimeoutSeconds, like a run of runProgram.
RunResult runWithFileSizeLimit(const std::string& dir, rlim_t limitBytes) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {127, "", "testsupport: no pipe\n"};
  std::string program = kClearjudge;
  const rlimit limit{limitBytes, limitBytes};
  const pid_t pid = fork();
  if (pid == 0) {  // only async-signal-safe calls until the exec
    char* argv[] = {program.data(), nullptr};
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull < 0 || dup2(devNull, 0) < 0 || dup2(devNull, 1) < 0 || dup2(fds[1], 2) < 0 ||
        chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
      _exit(127);
    }
    execv(argv[0], argv);
    _exit(127);
  }
  close(fds[1]);
  RunResult result{127, "", ""};
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
      kill(pid, SIGKILL);
      result.err += "testsupport: timed out, killed\n";
      break;
    }
    char buffer[4096];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  int waitStatus = 0;
  while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
  return result;
}

TEST(VerdictWriteTest, FailingPartWayLeavesNoPartOfTheVerdict) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "file size limits are POSIX's";
  ScopedTempDir dir;
  put(dir.path(), "bank.inp", kTest);
  put(dir.path(), "bank.out", kAnswer);
  put(dir.path(), "bank.err", kNotCleaned);  // stale, and longer than the limit
  // The first write of the verdict's 14 bytes stores 5 of them; the next one fails.
  const RunResult result = runWithFileSizeLimit(dir.path(), 5);
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(result.err, "clearjudge: bank.err: cannot write the verdict: File too large\n");
  EXPECT_EQ(readFile(dir.path() + "/bank.err"), "");
}

}  // namespace
