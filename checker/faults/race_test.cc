// The built clearjudge raced on "bank.err" by a live program, made deterministic: the checker
// runs under a tracer that holds it each time one of its calls on the name or on the file it
// created returns (the look, the open or create, the removal, the verdict's write), and the
// test swaps what the name holds, or writes into the file, right there. Whatever it does, every
// file outside the directory keeps its bytes, and the run either leaves its verdict under the
// name, in a plain file of its own, or fails and leaves what the racer put there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "testsupport/files.h"
#include "testsupport/name_tracer.h"
#include "testsupport/program_under_test.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

using testsupport::NameCall;

const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);
const std::string kOwes10 = "2\r\n1 2 10\r\n0 0 0\r\n";  // bank 1 owes bank 2 10
const std::string kPaysNothing = "0\r\n";
const std::string kNotCleaned = "Bank account not cleaned!\r\n";
// The contestant's own file, which a judge reading bank.err alone must never read as this run's
// verdict, and which the run must not change.
const std::string kPlanted = "Cleaning OK!\r\n";

enum class Start { kAbsent, kStale, kSymlinkToDevNull };
enum class Swap {
  kHardLink,
  kSymlink,
  kPipe,
  kHardLinkThenDropItsName,
  kRenamePlant,  // a file of the racer's beside the name, holding a verdict, renamed over it
  kWriteInto,    // a verdict of the racer's written over the start of the file under the name
};

struct RaceCase {
  const char* name;
  Start start;
  NameCall at;  // the call after whose return the name is swapped
  Swap swap;
  bool everyTime;  // swapped after every such call, not only the first
  int status;
  std::optional<std::string> verdict;  // bank.err's bytes after the run; nullopt: not looked at
  std::string err;
};

const std::string kReplaced =
    "clearjudge: bank.err: was replaced while the verdict was written; not trusted\n";

const RaceCase kCases[] = {
    {"HardLinkAfterTheLook", Start::kStale, NameCall::kLook, Swap::kHardLink, false, 0, kNotCleaned,
     ""},
    {"SymlinkAfterTheLook", Start::kStale, NameCall::kLook, Swap::kSymlink, false, 0, kNotCleaned,
     ""},
    {"PipeAfterTheLook", Start::kStale, NameCall::kLook, Swap::kPipe, false, 0, kNotCleaned, ""},
    // Seen absent, then something there before the create: created anew on the next try.
    {"HardLinkAfterALookAtNothing", Start::kAbsent, NameCall::kLook, Swap::kHardLink, false, 0,
     kNotCleaned, ""},
    {"SymlinkAfterALookAtNothing", Start::kAbsent, NameCall::kLook, Swap::kSymlink, false, 0,
     kNotCleaned, ""},
    // The attack on a check of the link count: the victim linked in at the look, its own name
    // gone after the open, so that its count reads 1 again for any check after it.
    {"VictimMovedInDuringTheOpening", Start::kStale, NameCall::kLook,
     Swap::kHardLinkThenDropItsName, false, 0, kNotCleaned, ""},
    // Once the file is created, the name may be taken over while the answer is judged or the
    // verdict written: the verdict goes into the file created, never into what the name holds,
    // and the check before the close finds the name lost, so the run fails and leaves it.
    {"HardLinkAfterTheCreate", Start::kStale, NameCall::kOpen, Swap::kHardLink, false, 2,
     std::nullopt, kReplaced},
    {"PlantRenamedOverAfterTheCreate", Start::kAbsent, NameCall::kOpen, Swap::kRenamePlant, false,
     2, kPlanted, kReplaced},
    {"PlantRenamedOverAfterTheWrite", Start::kStale, NameCall::kWrite, Swap::kRenamePlant, false, 2,
     kPlanted, kReplaced},
    {"SymlinkAfterTheWrite", Start::kStale, NameCall::kWrite, Swap::kSymlink, false, 2,
     std::nullopt, kReplaced},
    {"PlantWrittenIntoTheFileAfterTheWrite", Start::kStale, NameCall::kWrite, Swap::kWriteInto,
     false, 2, kPlanted + kNotCleaned.substr(kPlanted.size()),
     "clearjudge: bank.err: was changed while the verdict was written; not trusted\n"},
    {"SymlinkAfterTheRemoval", Start::kSymlinkToDevNull, NameCall::kRemove, Swap::kSymlink, false,
     0, kNotCleaned, ""},
    {"PipeAfterTheRemoval", Start::kSymlinkToDevNull, NameCall::kRemove, Swap::kPipe, false, 0,
     kNotCleaned, ""},
    {"HardLinkAfterEveryRemoval", Start::kSymlinkToDevNull, NameCall::kRemove, Swap::kHardLink,
     true, 2, std::nullopt,
     "clearjudge: bank.err: keeps changing while it is opened; given up after 5 tries\n"},
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RaceTest : public testing::TestWithParam<RaceCase> {};

TEST_P(RaceTest, NothingOutsideChanges) {
  const RaceCase& c = GetParam();
  if (const std::string skip = testsupport::tracedRunSkipReason(); !skip.empty()) {
    GTEST_SKIP() << skip;
  }
  testsupport::ScopedTempDir dir;
  testsupport::ScopedTempDir outside;
  const std::string name = dir.path() + "/bank.err";
  const std::string victim = outside.path() + "/planted";
  testsupport::writeFile(dir.path() + "/bank.inp", kOwes10);
  testsupport::writeFile(dir.path() + "/bank.out", kPaysNothing);
  testsupport::writeFile(victim, kPlanted);
  if (c.start == Start::kStale) testsupport::writeFile(name, "a verdict of an earlier run\r\n");
  if (c.start == Start::kSymlinkToDevNull) {
    ASSERT_EQ(symlink("/dev/null", name.c_str()), 0);
  }
  // Held open, so that the victim's bytes can be read back even after its name is gone.
  const int victimFd = open(victim.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(victimFd, 0);

  bool linkedIn = false;
  bool swapFailed = false;
  int swaps = 0;
  const auto act = [&](NameCall call, int index) {
    if (call == NameCall::kOpen && linkedIn && c.swap == Swap::kHardLinkThenDropItsName) {
      unlink(victim.c_str());
      linkedIn = false;
    }
    if (call != c.at || (index > 0 && !c.everyTime)) return;
    ++swaps;
    if (c.swap == Swap::kRenamePlant) {
      testsupport::writeFile(dir.path() + "/planted", kPlanted);
      if (rename((dir.path() + "/planted").c_str(), name.c_str()) != 0) swapFailed = true;
      return;
    }
    if (c.swap == Swap::kWriteInto) {
      const int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0 || write(fd, kPlanted.data(), kPlanted.size()) != ssize_t(kPlanted.size())) {
        swapFailed = true;
      }
      if (fd >= 0) close(fd);
      return;
    }
    unlink(name.c_str());
    switch (c.swap) {
      case Swap::kHardLink:
      case Swap::kHardLinkThenDropItsName:
        linkedIn = link(victim.c_str(), name.c_str()) == 0;
        break;
      case Swap::kSymlink:
        if (symlink(victim.c_str(), name.c_str()) != 0) swapFailed = true;
        break;
      case Swap::kPipe:
        if (mkfifo(name.c_str(), 0644) != 0) swapFailed = true;
        break;
      case Swap::kRenamePlant:
      case Swap::kWriteInto:
        break;
    }
  };
  const testsupport::RunResult result =
      testsupport::runTraced(kClearjudge, dir.path(), "bank.err", act);
  EXPECT_FALSE(swapFailed) << "the racer could not put its object under the name";
  EXPECT_GT(swaps, 0) << "the call the racer waits for never came";
  if (c.everyTime) {
    EXPECT_EQ(swaps, 5) << "one removal a try, as many tries as the message says";
  }

  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err, c.err);
  char held[64] = {};
  EXPECT_EQ(pread(victimFd, held, sizeof held - 1, 0), static_cast<ssize_t>(kPlanted.size()));
  close(victimFd);
  EXPECT_EQ(std::string(held), kPlanted) << "the file outside was written";
  if (c.verdict) {
    struct stat info {};
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(testsupport::readFile(name), *c.verdict);
  }
}

INSTANTIATE_TEST_SUITE_P(Race, RaceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RaceCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
