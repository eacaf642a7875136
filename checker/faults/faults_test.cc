// The built clearjudge, run in a fresh directory where the problem files are not plain files:
// a device that refuses every write, directories, and pipes whose writer hands the bytes over
// a few at a time. A failure must be reported (status 2, one stderr line naming the file) and
// leave no verdict behind; a slow writer must be waited for, never taken as the end.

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
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

constexpr int kTimeoutSeconds = 30;
const std::string kOk = "Cleaning OK!\r\n";
const std::string kNotCleaned = "Bank account not cleaned!\r\n";

// Bank 1 owes bank 2 10, bank 2 owes bank 3 10; the answer pays 1 to 3 in three transfers
// (1 - 4 + 13), so an answer cut short anywhere leaves an account unsettled.
const std::string kTest = "3\r\n1 2 10\r\n2 3 10\r\n0 0 0\r\n";
const std::string kAnswer = "3\r\n1 3 1\r\n1 3 -4\r\n1 3 +13\r\n";

RunResult runClearjudge(const std::string& dir) {
  return testsupport::runProgram(CLEARJUDGE_PATH, {}, dir, nullptr, kTimeoutSeconds);
}

void expectFailureNaming(const RunResult& result, const std::string& file) {
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.starts_with("clearjudge: " + file)) << result.err;
}

// --- Devices and directories in place of the problem files ---

struct PlacementCase {
  const char* name;
  std::function<void(const std::string& dir)> setUp;
  const char* fileAtFault;
  std::optional<std::string> verdictFile;  // bank.err afterwards; nullopt: not a plain file
};

void put(const std::string& dir, const char* name, const std::string& bytes) {
  writeFile(dir + "/" + name, bytes);
}
void makeDir(const std::string& dir, const char* name) {
  ASSERT_EQ(mkdir((dir + "/" + name).c_str(), 0755), 0) << name;
}
void linkTo(const std::string& dir, const char* name, const char* target) {
  ASSERT_EQ(symlink(target, (dir + "/" + name).c_str()), 0) << name;
}

const PlacementCase kPlacements[] = {
    // The verdict cannot be written: every write to /dev/full fails with ENOSPC.
    {"VerdictFileOnAFullDevice",
     [](const std::string& d) {
       put(d, "bank.inp", kTest);
       put(d, "bank.out", kAnswer);
       linkTo(d, "bank.err", "/dev/full");
     },
     "bank.err", std::nullopt},
    {"VerdictFileOnAFullDeviceForAnAnswerThatFails",
     [](const std::string& d) {
       put(d, "bank.inp", kTest);
       put(d, "bank.out", "1\r\n1 2 10\r\n");
       linkTo(d, "bank.err", "/dev/full");
     },
     "bank.err", std::nullopt},
    {"VerdictFileIsADirectory",
     [](const std::string& d) {
       put(d, "bank.inp", kTest);
       put(d, "bank.out", kAnswer);
       makeDir(d, "bank.err");
     },
     "bank.err", std::nullopt},
    // A verdict left by an earlier run must be gone after a failed one.
    {"TestIsADirectory",
     [](const std::string& d) {
       makeDir(d, "bank.inp");
       put(d, "bank.out", kAnswer);
       put(d, "bank.err", kOk);
     },
     "bank.inp", ""},
    {"AnswerIsADirectory",
     [](const std::string& d) {
       put(d, "bank.inp", kTest);
       makeDir(d, "bank.out");
       put(d, "bank.err", kOk);
     },
     "bank.out", ""},
    {"TestAndAnswerAreDirectories",  // the test is at fault first
     [](const std::string& d) {
       makeDir(d, "bank.inp");
       makeDir(d, "bank.out");
       put(d, "bank.err", kOk);
     },
     "bank.inp", ""},
    // A device that never ends: its first byte is not a number, and nothing more is read.
    {"TestIsAnEndlessDeviceOfZeroBytes",
     [](const std::string& d) {
       linkTo(d, "bank.inp", "/dev/zero");
       put(d, "bank.out", kAnswer);
       put(d, "bank.err", kOk);
     },
     "bank.inp", ""},
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, FailsAndLeavesNoVerdict) {
  const PlacementCase& c = GetParam();
  ScopedTempDir dir;
  c.setUp(dir.path());
  if (HasFatalFailure()) return;
  const RunResult result = runClearjudge(dir.path());
  expectFailureNaming(result, c.fileAtFault);
  if (c.verdictFile) {
    EXPECT_EQ(readFile(dir.path() + "/bank.err"), *c.verdictFile);
  } else {
    struct stat st {};
    if (lstat((dir.path() + "/bank.err").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      EXPECT_FALSE(fileExists(dir.path() + "/bank.err/bank.err")) << "nothing written inside";
    }
  }
}

// Names each instance of a table-driven test after the `name` of its row.
template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, PlacementTest, testing::ValuesIn(kPlacements),
                         rowName<PlacementCase>);

TEST(EndlessDeviceTest, AnswerOfZeroBytesIsNotCleaned) {
  // The contestant's file is the contestant's fault: its count is not a number.
  ScopedTempDir dir;
  put(dir.path(), "bank.inp", kTest);
  linkTo(dir.path(), "bank.out", "/dev/zero");
  const RunResult result = runClearjudge(dir.path());
  EXPECT_EQ(result.status, 0) << result.err;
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

INSTANTIATE_TEST_SUITE_P(Faults, PipeTest, testing::ValuesIn(kPipeCases), rowName<PipeCase>);

}  // namespace
