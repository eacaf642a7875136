// The built gridmaker raced by a live program, made deterministic: it runs under a tracer that
// holds it at its rename of the temporary file onto "bank.in6", once just before the rename
// runs and once just after, and the test swaps a name right there, renaming its own object over
// it as a racing program would. Whatever is swapped in, gridmaker never exits 0 with anything
// but its own file under bank.in6, says which file was at fault, writes nothing outside, and
// removes nothing it did not create.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "grid_test_for.h"
#include "testsupport/files.h"
#include "testsupport/name_tracer.h"
#include "testsupport/program_under_test.h"
#include "testsupport/scoped_temp_dir.h"

namespace generator {
namespace {

using testsupport::NameCall;

const std::string kGridmaker = testsupport::programUnderTest(GRIDMAKER_PATH);
const std::string kVictimBytes = "a file of the organiser's, outside the directory\n";
const std::string kRacersBytes = "2\r\n1 2 10\r\n0 0 0\r\n";
const std::string kReplaced = "gridmaker: bank.in6 was replaced while it was being put in place\n";

// What the racer renames over the name: its symbolic link to the file outside, its hard link
// to it, its named pipe, its own file or its own directory; or it only removes the name.
enum class Swap { kSymlink, kHardLink, kPipe, kOwnFile, kDirectory, kRemoval };

// What bank.in6 is after the run.
enum class Left { kRacersObject, kEarlierFile };

struct RaceCase {
  const char* name;
  NameCall at;  // kBeforeRenameOnto: the temporary name is swapped; kRenameOnto: bank.in6 is
  Swap swap;
  std::string err;  // "TEMPORARY" stands for the temporary file's name
  Left left;
  bool racersObjectStaysUnderTheTemporaryName;
};

const RaceCase kCases[] = {
    // Swapped for the racer's object just before the rename: the object is put in place, and
    // the look after the rename finds that it is not the file written.
    {"SymlinkBeforeTheRename", NameCall::kBeforeRenameOnto, Swap::kSymlink, kReplaced,
     Left::kRacersObject, false},
    {"HardLinkBeforeTheRename", NameCall::kBeforeRenameOnto, Swap::kHardLink, kReplaced,
     Left::kRacersObject, false},
    {"PipeBeforeTheRename", NameCall::kBeforeRenameOnto, Swap::kPipe, kReplaced,
     Left::kRacersObject, false},
    {"OwnFileBeforeTheRename", NameCall::kBeforeRenameOnto, Swap::kOwnFile, kReplaced,
     Left::kRacersObject, false},
    // The rename fails for what the temporary name holds: the message names that file, and
    // the racer's directory is not removed.
    {"DirectoryBeforeTheRename", NameCall::kBeforeRenameOnto, Swap::kDirectory,
     "gridmaker: the temporary file TEMPORARY: " + std::string(std::strerror(ENOTDIR)) + "\n",
     Left::kEarlierFile, true},
    {"RemovalBeforeTheRename", NameCall::kBeforeRenameOnto, Swap::kRemoval,
     "gridmaker: the temporary file TEMPORARY: " + std::string(std::strerror(ENOENT)) + "\n",
     Left::kEarlierFile, false},
    // bank.in6 itself swapped just after the rename, before the look.
    {"SymlinkAfterTheRename", NameCall::kRenameOnto, Swap::kSymlink, kReplaced,
     Left::kRacersObject, false},
    {"PipeAfterTheRename", NameCall::kRenameOnto, Swap::kPipe, kReplaced, Left::kRacersObject,
     false},
    {"OwnFileAfterTheRename", NameCall::kRenameOnto, Swap::kOwnFile, kReplaced,
     Left::kRacersObject, false},
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

// The one name in `dir` besides bank.in6, or empty when there is not exactly one.
std::string temporaryNameIn(const std::string& dir) {
  std::vector<std::string> others;
  for (const std::string& name : testsupport::namesIn(dir)) {
    if (name != "bank.in6") others.push_back(name);
  }
  return others.size() == 1 ? others.front() : "";
}

// Makes the racer's object of kind `swap` under `staged`; 0 once made.
int stage(Swap swap, const std::string& staged, const std::string& victim) {
  switch (swap) {
    case Swap::kSymlink:
      return symlink(victim.c_str(), staged.c_str());
    case Swap::kHardLink:
      return link(victim.c_str(), staged.c_str());
    case Swap::kPipe:
      return mkfifo(staged.c_str(), 0644);
    case Swap::kOwnFile:
      testsupport::writeFile(staged, kRacersBytes);
      return 0;
    case Swap::kDirectory:
      return mkdir(staged.c_str(), 0755);
    case Swap::kRemoval:
      return 0;
  }
  return -1;
}

// True when `path` is the racer's object of kind `swap`.
bool isRacersObject(Swap swap, const std::string& path, const struct stat& victim) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  switch (swap) {
    case Swap::kSymlink:
      return S_ISLNK(info.st_mode);
    case Swap::kHardLink:
      return info.st_dev == victim.st_dev && info.st_ino == victim.st_ino;
    case Swap::kPipe:
      return S_ISFIFO(info.st_mode);
    case Swap::kOwnFile:
      return S_ISREG(info.st_mode) && testsupport::readFile(path) == kRacersBytes;
    case Swap::kDirectory:
      return S_ISDIR(info.st_mode);
    case Swap::kRemoval:
      return false;
  }
  return false;
}

class GridmakerRaceTest : public testing::TestWithParam<RaceCase> {};

TEST_P(GridmakerRaceTest, OnlyItsOwnFileIsEverPutInPlace) {
  const RaceCase& c = GetParam();
  if (const std::string skip = testsupport::tracedRunSkipReason(); !skip.empty()) {
    GTEST_SKIP() << skip;
  }
  testsupport::ScopedTempDir dir;
  testsupport::ScopedTempDir outside;
  const std::string output = dir.path() + "/bank.in6";
  const std::string victim = outside.path() + "/victim";
  const std::string staged = outside.path() + "/staged";
  const std::string earlier = gridTestFor(1);
  testsupport::writeFile(output, earlier);
  testsupport::writeFile(victim, kVictimBytes);
  struct stat victimInfo {};
  ASSERT_EQ(lstat(victim.c_str(), &victimInfo), 0);

  std::string temporary;  // the temporary file's name, as seen just before the rename
  std::string racerFailed;
  const auto act = [&](NameCall call, int index) {
    if (call == NameCall::kBeforeRenameOnto && index == 0) temporary = temporaryNameIn(dir.path());
    if (call != c.at || index != 0) return;
    const std::string target = c.at == NameCall::kRenameOnto ? output : dir.path() + "/" + temporary;
    if (temporary.empty()) {
      racerFailed = "no temporary file beside bank.in6 before the rename";
    } else if (c.swap == Swap::kRemoval || c.swap == Swap::kDirectory) {
      if (unlink(target.c_str()) != 0) racerFailed = std::strerror(errno);
    }
    if (!racerFailed.empty()) return;
    if (stage(c.swap, staged, victim) != 0 ||
        (c.swap != Swap::kRemoval && rename(staged.c_str(), target.c_str()) != 0)) {
      racerFailed = std::strerror(errno);
    }
  };
  const testsupport::RunResult result =
      testsupport::runTraced(kGridmaker, dir.path(), "bank.in6", act);
  ASSERT_EQ(racerFailed, "") << "the racer could not put its object under the name";

  static const std::regex kRandomName(R"(bank\.in6\.[0-9a-f]{16}\.tmp)");
  EXPECT_TRUE(std::regex_match(temporary, kRandomName)) << temporary;
  std::string err = c.err;
  if (const std::size_t at = err.find("TEMPORARY"); at != std::string::npos) {
    err.replace(at, 9, temporary);
  }
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(testsupport::readFile(victim), kVictimBytes) << "the file outside was written";

  std::vector<std::string> expectedNames = {"bank.in6"};
  if (c.racersObjectStaysUnderTheTemporaryName) {
    expectedNames.push_back(temporary);
    EXPECT_TRUE(isRacersObject(c.swap, dir.path() + "/" + temporary, victimInfo));
  }
  EXPECT_EQ(testsupport::namesIn(dir.path()), expectedNames) << "only the racer's objects stay";
  if (c.left == Left::kRacersObject) {
    EXPECT_TRUE(isRacersObject(c.swap, output, victimInfo)) << "bank.in6 was removed";
  } else {
    EXPECT_EQ(testsupport::readFile(output), earlier);
  }
}

INSTANTIATE_TEST_SUITE_P(Race, GridmakerRaceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RaceCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace generator
