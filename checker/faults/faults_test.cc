// The built clearjudge, run in a fresh directory where the problem files are not plain files:
// directories, a device that never ends, and pipes whose writer hands the bytes over a few at
// a time. A failure must be reported (status 2, one stderr line naming the file) and leave no
// verdict behind; a slow writer must be waited for, never taken as the end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// (A full device or a directory in place of one file, each with a stale verdict, are cases of
// the end-to-end table.)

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

// Writes `bytes` into the named pipe at `path` once the program has opened it, in pieces of
// `pieceSize` bytes, each only after the reader has taken every byte of the one before, so
// that no read of the reader can return more than one piece. It stops early when the reader
// closes the pipe (it need not read what follows the last number it uses), and gives up after a
// deadline, so that a reader that never comes or stalls cannot hang the test.
class SlowWriter {
 public:
  SlowWriter(std::string path, std::string bytes, std::size_t pieceSize)
      : thread_([this, path = std::move(path), bytes = std::move(bytes), pieceSize] {
          ok_ = write(path, bytes, pieceSize);
        }) {}
  ~SlowWriter() {
    if (thread_.joinable()) thread_.join();
  }

  /// Waits for the writer; false when it gave up or a write failed.
  bool finish() {
    thread_.join();
    return ok_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static void pause() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

  static bool readerGone(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
  }

  static bool write(const std::string& path, const std::string& bytes, std::size_t pieceSize) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int fd;
    // Opening without blocking fails with ENXIO until the reader has opened its end.
    while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
      if (errno != ENXIO || Clock::now() > deadline) return false;
      pause();
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += pieceSize) {
      for (int unread = 1; ok && unread > 0;) {
        if (readerGone(fd)) return close(fd) == 0;
        ok = ioctl(fd, FIONREAD, &unread) == 0 && Clock::now() < deadline;
        if (unread > 0) pause();
      }
      const std::size_t n = std::min(pieceSize, bytes.size() - at);
      const ssize_t written = ok ? ::write(fd, bytes.data() + at, n) : -1;
      if (written < 0 && errno == EPIPE) break;  // the reader closed it between the two calls
      ok = written == static_cast<ssize_t>(n);
    }
    return close(fd) == 0 && ok;
  }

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
  signal(SIGPIPE, SIG_IGN);  // a write after the reader has gone fails with EPIPE instead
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

}  // namespace
