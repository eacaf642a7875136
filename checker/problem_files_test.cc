// The opening of the verdict file raced by a live process: in each window between two of its
// calls on the name, what the name holds is swapped for a hard link to a file outside, a
// symbolic link to it, or a named pipe. Whatever wins, the file outside keeps its bytes, and a
// descriptor that the opening returns is a new plain file of its own, the one the name now
// holds.

#include "problem_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using checker::VerdictWindow;
using testsupport::readFile;
using testsupport::writeFile;

const std::string kVictim = "a file of the judge's, outside the directory\n";
const std::string kStale = "a verdict left by an earlier run\r\n";

// What the racer does to the name, or to the file under it.
enum class Swap {
  kHardLinkToVictim,  // a hard link to the victim, put under the name
  kSymlinkToVictim,   // a symbolic link to it
  kNamedPipe,         // a named pipe with no one at either end
  kRenamePlant,       // a plain file of the racer's, holding a verdict, renamed over the name
  kRemoveName,        // the name removed, nothing put there
  kWriteLonger,       // more bytes than any verdict written into the file the name holds
  kOverwriteStart,    // a verdict of the racer's written over the start of that file
  kAppend,            // a line appended to it
  kEmpty,             // that file emptied
};

// What the name holds when the opening starts.
enum class Start { kAbsent, kPlainFile, kSymlink };

const std::string kPlant = "Cleaning OK!\r\n";
const std::string kVerdict = "Bank account not cleaned!\r\n";

// Acts in the windows it is given, `times` times at most (-1: every time), and counts how
// often it was offered a window of its own.
class Racer : public checker::VerdictRace {
 public:
  Racer(std::string name, std::string victim, std::vector<VerdictWindow> windows, Swap swap,
        int times)
      : name_(std::move(name)),
        victim_(std::move(victim)),
        windows_(std::move(windows)),
        swap_(swap),
        left_(times) {}

  void at(VerdictWindow window) override {
    bool mine = false;
    for (const VerdictWindow w : windows_) mine = mine || w == window;
    if (!mine) return;
    ++offered_;
    if (left_ == 0) return;
    --left_;
    ++acted_;
    act();
  }

  /// How often one of its windows came; how often it acted in one.
  int offered() const { return offered_; }
  int acted() const { return acted_; }

 private:
  void act() {
    int made = 0;
    switch (swap_) {
      case Swap::kHardLinkToVictim:
        ::unlink(name_.c_str());
        made = ::link(victim_.c_str(), name_.c_str());
        break;
      case Swap::kSymlinkToVictim:
        ::unlink(name_.c_str());
        made = ::symlink(victim_.c_str(), name_.c_str());
        break;
      case Swap::kNamedPipe:
        ::unlink(name_.c_str());
        made = ::mkfifo(name_.c_str(), 0644);
        break;
      case Swap::kRenamePlant:
        // Made beside the name, as a contestant's program would: the rename stays in the
        // directory.
        writeFile(name_ + ".plant", kPlant);
        made = ::rename((name_ + ".plant").c_str(), name_.c_str());
        break;
      case Swap::kRemoveName:
        made = ::unlink(name_.c_str());
        break;
      case Swap::kWriteLonger:
        made = writeInto(std::string(64, 'x'), O_WRONLY);
        break;
      case Swap::kOverwriteStart:
        made = writeInto(kPlant, O_WRONLY);
        break;
      case Swap::kAppend:
        made = writeInto(kPlant, O_WRONLY | O_APPEND);
        break;
      case Swap::kEmpty:
        made = ::truncate(name_.c_str(), 0);
        break;
    }
    ASSERT_EQ(made, 0) << name_ << ": " << std::strerror(errno);
  }

  // Writes `bytes` into the file under the name, opened with `flags`; 0, or -1.
  int writeInto(const std::string& bytes, int flags) const {
    const int fd = ::open(name_.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return -1;
    const bool whole =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && whole ? 0 : -1;
  }

  std::string name_;
  std::string victim_;
  std::vector<VerdictWindow> windows_;
  Swap swap_;
  int left_;  // how many more times it acts
  int offered_ = 0;
  int acted_ = 0;
};

// A judging directory and, apart from it, the victim of the racer.
class RaceTest : public testing::Test {
 protected:
  void SetUp() override {
    victim_ = outside_.path() + "/victim";
    name_ = dir_.path() + "/bank.err";
    writeFile(victim_, kVictim);
  }

  void startWith(Start start) {
    if (start == Start::kPlainFile) writeFile(name_, kStale);
    if (start == Start::kSymlink) {
      ASSERT_EQ(::symlink(victim_.c_str(), name_.c_str()), 0);
    }
  }

  // The opening returned a plain file of its own, not the victim, the file the name holds,
  // which takes the verdict; the victim kept its bytes.
  void expectOwnFile(int fd) {
    EXPECT_EQ(readFile(victim_), kVictim);
    ASSERT_GE(fd, 0) << why_;
    struct stat opened {};
    struct stat named {};
    struct stat victim {};
    ASSERT_EQ(::fstat(fd, &opened), 0);
    ASSERT_EQ(::lstat(name_.c_str(), &named), 0);
    ASSERT_EQ(::stat(victim_.c_str(), &victim), 0);
    EXPECT_TRUE(S_ISREG(opened.st_mode));
    EXPECT_EQ(opened.st_nlink, 1u);
    EXPECT_EQ(opened.st_ino, named.st_ino) << "the name holds the file written";
    EXPECT_NE(opened.st_ino, victim.st_ino);
    EXPECT_EQ(opened.st_size, 0) << "the file is empty";
    EXPECT_EQ(::write(fd, "verdict\r\n", 9), 9);
    ::close(fd);
    EXPECT_EQ(readFile(name_), "verdict\r\n");
    EXPECT_EQ(readFile(victim_), kVictim);
  }

  testsupport::ScopedTempDir dir_;
  testsupport::ScopedTempDir outside_;
  std::string victim_;
  std::string name_;
  char why_[160] = {};
};

struct RaceCase {
  const char* name;
  Start start;
  VerdictWindow window;
  Swap swap;
};

// Every window of the opening, each with every kind of swap; the start is one that leads the
// opening through that window.
const RaceCase kRaceCases[] = {
    // name                      start              window                          swap
    {"HardLinkBeforeTheLook", Start::kPlainFile, VerdictWindow::kBeforeLook,
     Swap::kHardLinkToVictim},
    {"SymlinkBeforeTheLook", Start::kPlainFile, VerdictWindow::kBeforeLook, Swap::kSymlinkToVictim},
    {"PipeBeforeTheLook", Start::kAbsent, VerdictWindow::kBeforeLook, Swap::kNamedPipe},
    {"HardLinkBeforeTheCreate", Start::kAbsent, VerdictWindow::kBeforeCreate,
     Swap::kHardLinkToVictim},
    {"SymlinkBeforeTheCreate", Start::kAbsent, VerdictWindow::kBeforeCreate,
     Swap::kSymlinkToVictim},
    {"PipeBeforeTheCreate", Start::kAbsent, VerdictWindow::kBeforeCreate, Swap::kNamedPipe},
    {"HardLinkBeforeTheRecreateOfAFile", Start::kPlainFile, VerdictWindow::kBeforeRecreate,
     Swap::kHardLinkToVictim},
    {"HardLinkBeforeTheRecreate", Start::kSymlink, VerdictWindow::kBeforeRecreate,
     Swap::kHardLinkToVictim},
    {"SymlinkBeforeTheRecreate", Start::kSymlink, VerdictWindow::kBeforeRecreate,
     Swap::kSymlinkToVictim},
    {"PipeBeforeTheRecreate", Start::kSymlink, VerdictWindow::kBeforeRecreate, Swap::kNamedPipe},
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RaceWindowTest : public RaceTest, public testing::WithParamInterface<RaceCase> {};

TEST_P(RaceWindowTest, NothingOutsideIsWritten) {
  const RaceCase& c = GetParam();
  startWith(c.start);
  Racer racer(name_, victim_, {c.window}, c.swap, 1);
  expectOwnFile(checker::openVerdictFile(name_.c_str(), why_, &racer));
  EXPECT_EQ(racer.acted(), 1) << "the racer's window never came";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, RaceWindowTest, testing::ValuesIn(kRaceCases),
                         [](const testing::TestParamInfo<RaceCase>& row) {
                           return std::string(row.param.name);
                         });

// A plain file left by an earlier run is replaced by a new file, not emptied in place: a file
// found under the name could be a link to a file elsewhere that is being removed just then.
TEST_F(RaceTest, APlainFileIsReplaced) {
  startWith(Start::kPlainFile);
  std::ifstream earlier(name_, std::ios::binary);  // held open, so that it can be read back
  ASSERT_TRUE(earlier.is_open());
  expectOwnFile(checker::openVerdictFile(name_.c_str(), why_));
  const std::string held((std::istreambuf_iterator<char>(earlier)),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(held, kStale) << "the earlier file was emptied in place";
}

// A racer that wins the create a few times is beaten on the next try.
TEST_F(RaceTest, OneLostCreateIsTriedAgain) {
  startWith(Start::kAbsent);
  Racer racer(name_, victim_, {VerdictWindow::kBeforeCreate, VerdictWindow::kBeforeRecreate},
              Swap::kHardLinkToVictim, 3);
  expectOwnFile(checker::openVerdictFile(name_.c_str(), why_, &racer));
  EXPECT_EQ(racer.acted(), 3);
}

// One that wins every time makes the opening fail, having written nothing.
TEST_F(RaceTest, ARacerThatWinsEveryCreateMakesItFail) {
  startWith(Start::kAbsent);
  Racer racer(name_, victim_, {VerdictWindow::kBeforeCreate, VerdictWindow::kBeforeRecreate},
              Swap::kSymlinkToVictim, -1);
  EXPECT_EQ(checker::openVerdictFile(name_.c_str(), why_, &racer), -1);
  EXPECT_EQ(std::string(why_),
            name_ + ": keeps changing while it is opened; given up after 5 tries");
  EXPECT_EQ(racer.offered(), 5) << "one create a try, as many tries as the message says";
  EXPECT_EQ(readFile(victim_), kVictim);
}

// --- The verdict's write, raced ---

// What the name holds, in a few words: "nothing", "a named pipe", "a symbolic link", or
// "file: " and its bytes.
std::string standingUnder(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) return "nothing";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  return "file: " + readFile(name);
}

struct WriteRaceCase {
  const char* name;
  VerdictWindow window;
  Swap swap;
  const char* failure;   // what the message says after the name; empty: the verdict stands
  std::string standing;  // what the name holds afterwards (standingUnder)
};

// A rename of a planted verdict over the name while the answer is judged is what a program
// left running beside the checker does: it waits for the file to appear. Whatever it does
// before the check is caught, and what it left under the name stays.
const WriteRaceCase kWriteRaceCases[] = {
    // name                       window                       swap
    //   failure                                               under the name afterwards
    {"PlantRenamedOverBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kRenamePlant,
     "was replaced", "file: " + kPlant},
    {"HardLinkBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kHardLinkToVictim, "was replaced",
     "file: " + kVictim},
    {"SymlinkBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kSymlinkToVictim, "was replaced",
     "a symbolic link"},
    {"PipeBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kNamedPipe, "was replaced",
     "a named pipe"},
    {"NameRemovedBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kRemoveName, "was removed",
     "nothing"},
    {"LongerBytesBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kWriteLonger, "was changed",
     "file: " + kVerdict + std::string(64 - kVerdict.size(), 'x')},
    // Bytes that the verdict's own write covers leave the verdict whole.
    {"PlantWrittenBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kOverwriteStart, "",
     "file: " + kVerdict},
    {"PlantAppendedBeforeTheWrite", VerdictWindow::kBeforeWrite, Swap::kAppend, "",
     "file: " + kVerdict},
    {"PlantRenamedOverBeforeTheCheck", VerdictWindow::kBeforeCheck, Swap::kRenamePlant,
     "was replaced", "file: " + kPlant},
    {"HardLinkBeforeTheCheck", VerdictWindow::kBeforeCheck, Swap::kHardLinkToVictim, "was replaced",
     "file: " + kVictim},
    {"NameRemovedBeforeTheCheck", VerdictWindow::kBeforeCheck, Swap::kRemoveName, "was removed",
     "nothing"},
    {"PlantWrittenBeforeTheCheck", VerdictWindow::kBeforeCheck, Swap::kOverwriteStart,
     "was changed", "file: " + kPlant + kVerdict.substr(kPlant.size())},
    {"PlantAppendedBeforeTheCheck", VerdictWindow::kBeforeCheck, Swap::kAppend, "was changed",
     "file: " + kVerdict + kPlant},
    {"EmptiedBeforeTheCheck", VerdictWindow::kBeforeCheck, Swap::kEmpty, "was changed", "file: "},
};

void PrintTo(const WriteRaceCase& c, std::ostream* os) { *os << c.name; }

class WriteRaceTest : public RaceTest, public testing::WithParamInterface<WriteRaceCase> {};

TEST_P(WriteRaceTest, ACaughtChangeFailsAndStays) {
  const WriteRaceCase& c = GetParam();
  startWith(Start::kPlainFile);
  Racer racer(name_, victim_, {c.window}, c.swap, 1);
  const int fd = checker::openVerdictFile(name_.c_str(), why_, &racer);
  ASSERT_GE(fd, 0) << why_;
  const bool stands = checker::writeVerdictFile(fd, name_.c_str(), kVerdict, why_, &racer);
  EXPECT_EQ(racer.acted(), 1) << "the racer's window never came";
  const std::string failure = c.failure;
  const std::string message =
      failure.empty() ? "" : name_ + ": " + failure + " while the verdict was written; not trusted";
  EXPECT_EQ(stands, failure.empty());
  EXPECT_EQ(std::string(why_), message);
  EXPECT_EQ(standingUnder(name_), c.standing);
  EXPECT_EQ(readFile(victim_), kVictim);
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is left open";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WriteRaceTest, testing::ValuesIn(kWriteRaceCases),
                         [](const testing::TestParamInfo<WriteRaceCase>& row) {
                           return std::string(row.param.name);
                         });

// Unraced, the verdict is written, found under the name and closed.
TEST_F(RaceTest, AnUnracedVerdictStands) {
  startWith(Start::kPlainFile);
  const int fd = checker::openVerdictFile(name_.c_str(), why_);
  ASSERT_GE(fd, 0) << why_;
  EXPECT_TRUE(checker::writeVerdictFile(fd, name_.c_str(), kVerdict, why_)) << why_;
  EXPECT_EQ(standingUnder(name_), "file: " + kVerdict);
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is left open";
}

// A name that cannot be removed, in a directory the checker may not write, stays as it was
// and fails: a writable plain file there is not emptied in place.
TEST_F(RaceTest, ANameThatCannotBeRemovedStays) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may remove any name";
  startWith(Start::kPlainFile);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  const int fd = checker::openVerdictFile(name_.c_str(), why_);
  ::chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(std::string(why_),
            name_ + ": is a plain file, which cannot be removed: " + std::strerror(EACCES));
  EXPECT_EQ(readFile(name_), kStale);
}

TEST_F(RaceTest, ADirectoryStays) {
  ASSERT_EQ(::mkdir(name_.c_str(), 0755), 0);
  EXPECT_EQ(checker::openVerdictFile(name_.c_str(), why_), -1);
  EXPECT_EQ(std::string(why_), name_ + ": is a directory; not removed to make way for the verdict");
  struct stat info {};
  EXPECT_EQ(::lstat(name_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(RaceTest, AMissingDirectoryCannotCreate) {
  const std::string name = dir_.path() + "/missing/bank.err";
  EXPECT_EQ(checker::openVerdictFile(name.c_str(), why_), -1);
  EXPECT_EQ(std::string(why_), name + ": cannot create: No such file or directory");
}

}  // namespace
