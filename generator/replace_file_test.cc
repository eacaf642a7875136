// replaceFile() both ways, the unnamed temporary file that the system gives where it can and
// the named one that it falls back to elsewhere: the file put in place, its mode under the
// umask, and after a failure the earlier file whole with no temporary file left.

#include "replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/scoped_temp_dir.h"

namespace generator {
namespace {

struct Way {
  const char* name;
  TemporaryFileWay way;
};
const Way kWays[] = {{"unnamed first", TemporaryFileWay::kUnnamedFirst},
                     {"named from the start", TemporaryFileWay::kNamedFromTheStart}};

// Sets the umask for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

TEST(ReplaceFile, PutsTheBytesInPlaceWithTheModeLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  // umask  mode
  const Case kCases[] = {
      {0, 0644},
      {022, 0644},
      {077, 0600},
  };
  for (const Way& way : kWays) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(way.name) + ", umask " + std::to_string(c.umask));
      testsupport::ScopedTempDir dir;
      const std::string path = dir.path() + "/bank.in6";
      testsupport::writeFile(path, "an earlier, longer file\r\n");
      ReplaceOutcome outcome;
      {
        const ScopedUmask mask(c.umask);
        outcome = replaceFile(path.c_str(), "2\r\n0 0 0\r\n", way.way);
      }
      EXPECT_EQ(outcome.fault, ReplaceFault::kNone);
      EXPECT_EQ(outcome.error, 0);
      EXPECT_EQ(testsupport::readFile(path), "2\r\n0 0 0\r\n");
      EXPECT_EQ(testsupport::namesIn(dir.path()), std::vector<std::string>{"bank.in6"});
      struct stat info {};
      ASSERT_EQ(lstat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
  }
}

// The write fails past the file size limit, as on a full disk, with SIGXFSZ ignored as every
// program of the kit ignores it.
TEST(ReplaceFile, AFileSizeLimitLeavesTheEarlierFileAndNoTemporaryFile) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    testsupport::ScopedTempDir dir;
    const std::string path = dir.path() + "/bank.in6";
    testsupport::writeFile(path, "earlier");
    const std::string bytes(64 * 1024, '7');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const ReplaceOutcome outcome = replaceFile(path.c_str(), bytes, way.way);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(outcome.fault, ReplaceFault::kTemporaryFile);
    EXPECT_EQ(outcome.error, EFBIG);
    if (way.way == TemporaryFileWay::kNamedFromTheStart) {
      // The name of the file at fault, the directory's and all.
      EXPECT_TRUE(std::regex_match(outcome.temporaryName,
                                   std::regex(".*/bank\\.in6\\.[0-9a-f]{16}\\.tmp")))
          << outcome.temporaryName;
    } else {
      EXPECT_EQ(outcome.temporaryName, "") << "written before it is named";
    }
    EXPECT_EQ(testsupport::readFile(path), "earlier");
    EXPECT_EQ(testsupport::namesIn(dir.path()), std::vector<std::string>{"bank.in6"});
  }
}

TEST(ReplaceFile, ADirectoryUnderTheNameIsTheNamesFault) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    testsupport::ScopedTempDir dir;
    const std::string path = dir.path() + "/bank.in6";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    const ReplaceOutcome outcome = replaceFile(path.c_str(), "2\r\n0 0 0\r\n", way.way);
    EXPECT_EQ(outcome.fault, ReplaceFault::kTarget);
    EXPECT_EQ(outcome.error, EISDIR);
    EXPECT_EQ(testsupport::namesIn(dir.path()), std::vector<std::string>{"bank.in6"});
  }
}

TEST(ReplaceFile, EachRunDrawsANewName) {
  testsupport::ScopedTempDir dir;
  const std::string path = dir.path() + "/bank.in6";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  const ReplaceOutcome first = replaceFile(path.c_str(), "x", TemporaryFileWay::kNamedFromTheStart);
  const ReplaceOutcome second =
      replaceFile(path.c_str(), "x", TemporaryFileWay::kNamedFromTheStart);
  EXPECT_NE(first.temporaryName, "");
  EXPECT_NE(first.temporaryName, second.temporaryName);
}

}  // namespace
}  // namespace generator
