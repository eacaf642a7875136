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

// What the racer puts under the name.
enum class Swap { kHardLinkToVictim, kSymlinkToVictim, kNamedPipe };

// What the name holds when the opening starts.
enum class Start { kAbsent, kPlainFile, kSymlink };

// Swaps the name in the windows it is given, `times` times at most (-1: every time).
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
    if (!mine || left_ == 0) return;
    --left_;
    ::unlink(name_.c_str());
    int made = 0;
    switch (swap_) {
      case Swap::kHardLinkToVictim:
        made = ::link(victim_.c_str(), name_.c_str());
        break;
      case Swap::kSymlinkToVictim:
        made = ::symlink(victim_.c_str(), name_.c_str());
        break;
      case Swap::kNamedPipe:
        made = ::mkfifo(name_.c_str(), 0644);
        break;
    }
    ASSERT_EQ(made, 0) << name_ << ": " << std::strerror(errno);
  }

 private:
  std::string name_;
  std::string victim_;
  std::vector<VerdictWindow> windows_;
  Swap swap_;
  int left_;  // how many more times it swaps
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
}

// One that wins every time makes the opening fail, having written nothing.
TEST_F(RaceTest, ARacerThatWinsEveryCreateMakesItFail) {
  startWith(Start::kAbsent);
  Racer racer(name_, victim_, {VerdictWindow::kBeforeCreate, VerdictWindow::kBeforeRecreate},
              Swap::kSymlinkToVictim, -1);
  EXPECT_EQ(checker::openVerdictFile(name_.c_str(), why_, &racer), -1);
  EXPECT_EQ(std::string(why_),
            name_ + ": keeps changing while it is opened; given up after 5 tries");
  EXPECT_EQ(readFile(victim_), kVictim);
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
