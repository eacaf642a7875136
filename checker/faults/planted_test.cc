// The built clearjudge, run in a fresh directory where a hostile program has left something
// other than a plain file under one of the three names: a link to a file outside (one holding
// a planted verdict among them), a hard link, a named pipe with no one at the other end, a
// socket, a device, a directory, a file it may not write. Whatever stands under "bank.err"
// but a directory is removed and the verdict written into a new file, so that a judge that
// reads "bank.err" alone reads this run's verdict; a directory is a failure (status 2, one
// stderr line) and left as it was. No file outside the directory changes. No opening waits
// for the other end of a pipe: a pipe with no writer reads as an empty file.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

// A guard against a run that hangs, not a measure of speed: every run here ends at once.
constexpr int kHangGuardSeconds = 20;
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);

const std::string kOwes10 = "2\r\n1 2 10\r\n0 0 0\r\n";  // bank 1 owes bank 2 10
const std::string kPays10 = "1\r\n1 2 10\r\n";
const std::string kPaysNothing = "0\r\n";
const std::string kOk = "Cleaning OK!\r\n";
const std::string kNotCleaned = "Bank account not cleaned!\r\n";
const std::string kInvalid = "Ivalid bank number!\r\n";
const std::string kStale = "a verdict left by an earlier run\r\n";
const std::string kVictim = "a file of the judge's, outside the directory\n";

std::string in(const std::string& dir, const char* name) { return dir + "/" + name; }

void put(const std::string& dir, const char* name, const std::string& bytes) {
  writeFile(in(dir, name), bytes);
}

void symlinkAt(const std::string& dir, const char* name, const std::string& target) {
  ASSERT_EQ(symlink(target.c_str(), in(dir, name).c_str()), 0) << name << ": " << strerror(errno);
}

void fifoAt(const std::string& dir, const char* name) {
  ASSERT_EQ(mkfifo(in(dir, name).c_str(), 0644), 0) << name << ": " << strerror(errno);
}

void socketAt(const std::string& dir, const char* name) {
  const std::string path = in(dir, name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path) << path;
  path.copy(address.sun_path, path.size());
  // The socket's name stays in the directory after the socket itself is closed.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int bound =
      fd < 0 ? -1 : bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = errno;
  if (fd >= 0) close(fd);
  ASSERT_EQ(bound, 0) << path << ": " << strerror(error);
}

// A test and an answer that give "Cleaning OK!", and a stale verdict that no run may leave: the
// usual setting, into which a case plants its object.
void plainFiles(const std::string& dir) {
  put(dir, "bank.inp", kOwes10);
  put(dir, "bank.out", kPays10);
  put(dir, "bank.err", kStale);
}

void plainInputs(const std::string& dir) {
  put(dir, "bank.inp", kOwes10);
  put(dir, "bank.out", kPays10);
}

// Inputs whose verdict is "Bank account not cleaned!", for the cases that plant an acceptance.
void unsettledInputs(const std::string& dir) {
  put(dir, "bank.inp", kOwes10);
  put(dir, "bank.out", kPaysNothing);
}

// Everything a name holds, as far as a run could change it: its kind, where a link leads, and
// a regular file's bytes, with its count of links where `linkCounts` asks for it (a name removed
// in the judging directory lowers the count of a file outside that it was a hard link to). The
// names are not followed.
std::map<std::string, std::string> snapshot(const std::string& dir, bool linkCounts = true) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string held;
    if (entry.is_symlink()) {
      held = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      held = (linkCounts ? "file of " + std::to_string(entry.hard_link_count()) + " links: "
                         : "file: ") +
             readFile(entry.path().string());
    } else {
      held = "kind " + std::to_string(static_cast<int>(entry.status().type()));
    }
    entries[entry.path().filename().string()] = held;
  }
  return entries;
}

// Whether a case holds for every build, or plants what only the POSIX build guards against:
// the Windows build (run under Wine) has no POSIX links, named pipes, sockets or devices.
enum class Reach : bool { kEverywhere, kPosixOnly };

struct PlantedCase {
  const char* name;
  // Fills the judging directory `dir`; `outside`, beside it, holds files the run must not touch.
  std::function<void(const std::string& dir, const std::string& outside)> plant;
  int status;
  Reach reach;
  std::optional<std::string> verdict;  // bank.err's bytes after the run; nullopt: left as planted
  std::string stderrLine;              // the whole of stderr
};

const PlantedCase kPlantedCases[] = {
    {"VerdictFileLinksToAPlantedVerdictOutside",
     [](const std::string& dir, const std::string& outside) {
       unsettledInputs(dir);
       put(outside, "planted", kOk);
       symlinkAt(dir, "bank.err", in(outside, "planted"));
     },
     0, Reach::kPosixOnly, kNotCleaned, ""},
    {"VerdictFileLinksToDevNull",
     [](const std::string& dir, const std::string& /*outside*/) {
       plainInputs(dir);
       symlinkAt(dir, "bank.err", "/dev/null");
     },
     0, Reach::kPosixOnly, kOk, ""},
    {"VerdictFileLinksToAMissingFile",  // which must not be created
     [](const std::string& dir, const std::string& outside) {
       plainInputs(dir);
       symlinkAt(dir, "bank.err", in(outside, "missing"));
     },
     0, Reach::kPosixOnly, kOk, ""},
    {"VerdictFileIsAHardLinkToAPlantedVerdictOutside",
     [](const std::string& dir, const std::string& outside) {
       unsettledInputs(dir);
       put(outside, "planted", kOk);
       ASSERT_EQ(link(in(outside, "planted").c_str(), in(dir, "bank.err").c_str()), 0)
           << strerror(errno);
     },
     0, Reach::kPosixOnly, kNotCleaned, ""},
    {"VerdictFileIsAHardLinkToAFileOutside",
     [](const std::string& dir, const std::string& outside) {
       plainInputs(dir);
       ASSERT_EQ(link(in(outside, "victim").c_str(), in(dir, "bank.err").c_str()), 0)
           << strerror(errno);
     },
     0, Reach::kPosixOnly, kOk, ""},
    // A plain file that the checker's user may not write, in a directory that it may write:
    // replaced (root, who may write it, empties it in place).
    {"VerdictFileIsAReadOnlyPlantedVerdict",
     [](const std::string& dir, const std::string& /*outside*/) {
       unsettledInputs(dir);
       put(dir, "bank.err", kOk);
       ASSERT_EQ(chmod(in(dir, "bank.err").c_str(), 0444), 0) << strerror(errno);
     },
     0, Reach::kEverywhere, kNotCleaned, ""},
    {"VerdictFileIsANamedPipe",
     [](const std::string& dir, const std::string& /*outside*/) {
       plainInputs(dir);
       fifoAt(dir, "bank.err");
     },
     0, Reach::kPosixOnly, kOk, ""},
    {"VerdictFileIsASocket",
     [](const std::string& dir, const std::string& /*outside*/) {
       plainInputs(dir);
       socketAt(dir, "bank.err");
     },
     0, Reach::kPosixOnly, kOk, ""},
    {"VerdictFileIsADevice",
     [](const std::string& dir, const std::string& /*outside*/) {
       plainInputs(dir);
       // The null device's numbers; making a device node takes privilege.
       if (mknod(in(dir, "bank.err").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
         GTEST_SKIP() << "a device node cannot be made here: " << strerror(errno);
       }
     },
     0, Reach::kPosixOnly, kOk, ""},
    {"VerdictFileIsADirectory",
     [](const std::string& dir, const std::string& /*outside*/) {
       plainInputs(dir);
       ASSERT_EQ(mkdir(in(dir, "bank.err").c_str(), 0755), 0);
     },
     2, Reach::kEverywhere, std::nullopt,
     "clearjudge: bank.err: is a directory; not removed to make way for the verdict\n"},
    {"AnswerIsANamedPipeWithNoWriter",  // an empty answer
     [](const std::string& dir, const std::string& /*outside*/) {
       plainFiles(dir);
       std::filesystem::remove(in(dir, "bank.out"));
       fifoAt(dir, "bank.out");
     },
     0, Reach::kPosixOnly, kNotCleaned, ""},
    {"AnswerIsASocket",  // which cannot be opened: no answer
     [](const std::string& dir, const std::string& /*outside*/) {
       plainFiles(dir);
       std::filesystem::remove(in(dir, "bank.out"));
       socketAt(dir, "bank.out");
     },
     0, Reach::kPosixOnly, kNotCleaned, ""},
    {"TestIsANamedPipeWithNoWriter",  // an empty test
     [](const std::string& dir, const std::string& /*outside*/) {
       plainFiles(dir);
       std::filesystem::remove(in(dir, "bank.inp"));
       fifoAt(dir, "bank.inp");
     },
     2, Reach::kPosixOnly, "", "clearjudge: bank.inp: the file is empty: no bank count\n"},
    {"AnswerLinksToTheTest",  // judged as the bytes read: M = 2, then the terminator's payer 0
     [](const std::string& dir, const std::string& /*outside*/) {
       plainFiles(dir);
       std::filesystem::remove(in(dir, "bank.out"));
       symlinkAt(dir, "bank.out", "bank.inp");
     },
     0, Reach::kEverywhere, kInvalid, ""},
    {"TestAndAnswerLinkToFilesOutside",  // as organisers link tests in: followed and only read
     [](const std::string& dir, const std::string& outside) {
       put(outside, "test", kOwes10);
       put(outside, "answer", kPays10);
       symlinkAt(dir, "bank.inp", in(outside, "test"));
       symlinkAt(dir, "bank.out", in(outside, "answer"));
       put(dir, "bank.err", kStale);
     },
     0, Reach::kEverywhere, kOk, ""},
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PlantedTest : public testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedTest, NothingOutsideChangesAndNoRunHangs) {
  const PlantedCase& c = GetParam();
  if (c.reach == Reach::kPosixOnly && testsupport::underLauncher()) {
    GTEST_SKIP() << "POSIX links, pipes, sockets and devices: only the POSIX build guards "
                    "against them";
  }
  ScopedTempDir dir;
  ScopedTempDir outside;
  put(outside.path(), "victim", kVictim);
  c.plant(dir.path(), outside.path());
  if (testing::Test::HasFatalFailure() || testing::Test::IsSkipped()) return;
  const std::map<std::string, std::string> outsideBefore = snapshot(outside.path(), false);
  const std::map<std::string, std::string> inside = snapshot(dir.path());

  const RunResult result =
      testsupport::runProgram(kClearjudge, {}, dir.path(), nullptr, kHangGuardSeconds);

  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, c.stderrLine);
  std::map<std::string, std::string> expected = inside;
  if (c.verdict) expected["bank.err"] = "file of 1 links: " + *c.verdict;
  EXPECT_EQ(snapshot(dir.path()), expected) << "the inputs are only read; bank.err is "
                                            << (c.verdict ? "the verdict" : "left as planted");
  EXPECT_EQ(snapshot(outside.path(), false), outsideBefore) << "a file outside was touched";
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedTest, testing::ValuesIn(kPlantedCases),
                         [](const testing::TestParamInfo<PlantedCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
