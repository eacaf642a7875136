// Runs the built gridmaker in a fresh directory, as an operator would, and checks the file it
// leaves against the writer's output for the second it ran in: always a new file put in place
// whole, whatever stood under the name or was planted beside it, of mode 0644 less the umask,
// and after a failure the earlier file as it was. gridmaker_race_test.cc races it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "grid_test_for.h"
#include "grid_writer.h"
#include "random_source.h"
#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"
#include "testsupport/system_error.h"

namespace generator {
namespace {

const std::string kGridmaker = testsupport::programUnderTest(GRIDMAKER_PATH);

// True when `written` is the grid test of a second from `before` to `after`.
bool isGridTestOf(const std::string& written, uint32_t before, uint32_t after) {
  for (uint32_t seed = before; seed - before <= after - before; ++seed) {
    if (written == gridTestFor(seed)) return true;
  }
  return false;
}

// Runs gridmaker in `dir` (through `shell` when given, which runs it as "$0") and checks that
// it wrote the test of the second it ran in into a plain file of its own under bank.in6, the
// directory's only entry besides those planted (`plantedNames`, a pattern), of mode 0644 less
// the umask (`umaskOfRun`, or the test's own when negative).
void expectGridTestWritten(const std::string& dir, const std::vector<std::string>& args = {},
                           const char* shell = nullptr, int umaskOfRun = -1,
                           const char* plantedNames = nullptr) {
  const auto before = static_cast<uint32_t>(std::time(nullptr));
  const testsupport::RunResult run =
      shell != nullptr ? testsupport::runTool("/bin/sh", {"-c", shell, kGridmaker}, dir)
                       : testsupport::runProgram(kGridmaker, args, dir);
  const auto after = static_cast<uint32_t>(std::time(nullptr));

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  std::vector<std::string> names = testsupport::namesIn(dir);
  if (plantedNames != nullptr) {
    const std::regex planted(plantedNames);
    std::erase_if(names, [&](const std::string& name) { return std::regex_match(name, planted); });
  }
  EXPECT_EQ(names, std::vector<std::string>{"bank.in6"}) << "no temporary file is left";
  const std::string output = dir + "/bank.in6";
  struct stat info {};
  ASSERT_EQ(lstat(output.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_nlink, 1u);
  if (!testsupport::underLauncher()) {
    mode_t umaskNow = umask(0);
    umask(umaskNow);
    if (umaskOfRun >= 0) umaskNow = static_cast<mode_t>(umaskOfRun);
    EXPECT_EQ(info.st_mode & 07777, 0644 & ~umaskNow) << "0644 less the umask";
  }
  const std::string written = testsupport::readFile(output);
  EXPECT_TRUE(isGridTestOf(written, before, after))
      << "bank.in6 (" << written.size() << " bytes) is the test of no second from " << before
      << " to " << after;
}

TEST(Gridmaker, WritesTheTestOfTheSecondItRanIn) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* earlierContent;  // of bank.in6 before the run, or null when there is none
    bool readOnly;               // the earlier bank.in6 may not be written (mode 0444)
  };
  const std::string longer(200000, '7');
  const Case kCases[] = {
      {"fresh directory", {}, nullptr, false},
      {"longer file replaced whole", {}, longer.c_str(), false},
      {"read-only file replaced", {}, "2500\r\n0 0 0\r\n", true},
      {"arguments ignored", {"--seed", "1", "other.in6", "-h"}, nullptr, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    const std::string output = dir.path() + "/bank.in6";
    if (c.earlierContent != nullptr) testsupport::writeFile(output, c.earlierContent);
    if (c.readOnly) {
      ASSERT_EQ(chmod(output.c_str(), 0444), 0);
    }
    expectGridTestWritten(dir.path(), c.args);
  }
}

// The umask takes from 0644, and only takes: under umask 0 no other user may write the file.
TEST(Gridmaker, CreatesTheFileWithMode0644LessTheUmask) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "Windows has no umask";
  struct Case {
    const char* shell;
    int umask;
  };
  const Case kCases[] = {
      {"umask 0; exec \"$0\"", 0},
      {"umask 077; exec \"$0\"", 077},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shell);
    testsupport::ScopedTempDir dir;
    expectGridTestWritten(dir.path(), {}, c.shell, c.umask);
  }
}

// Names planted beside bank.in6 block nothing, and are left as they are: among them the hundred
// that a run of this process id would once have tried in turn, planted by the shell that then
// becomes gridmaker under the same id.
TEST(Gridmaker, NamesPlantedBesideItBlockNothing) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "the Windows process has an id of its own";
  testsupport::ScopedTempDir dir;
  const char* kPlantAndRun =
      "i=0; while [ $i -lt 100 ]; do : > \"bank.in6.$$-$i.tmp\"; i=$((i + 1)); done; "
      "echo $$ > pid; exec \"$0\"";
  expectGridTestWritten(dir.path(), {}, kPlantAndRun, -1, R"(pid|bank\.in6\.[0-9]+-[0-9]+\.tmp)");
  std::string pid = testsupport::readFile(dir.path() + "/pid");
  pid.pop_back();
  for (int i = 0; i < 100; ++i) {
    const std::string name = dir.path() + "/bank.in6." + pid + "-" + std::to_string(i) + ".tmp";
    EXPECT_EQ(testsupport::readFile(name), "") << name;
  }
  EXPECT_EQ(testsupport::namesIn(dir.path()).size(), 102u);
}

// A link or a named pipe left under the name is replaced by the new file: a link is never
// written through, a pipe never waited on.
TEST(Gridmaker, ReplacesWhatStandsUnderTheName) {
  if (testsupport::underLauncher()) {
    GTEST_SKIP() << "POSIX links and named pipes: the Windows build cannot see them";
  }
  struct Case {
    const char* name;
    int (*plant)(const std::string& output, const std::string& victim);  // 0 once planted
  };
  const Case kCases[] = {
      {"a link to a file outside",
       [](const std::string& out, const std::string& victim) {
         return symlink(victim.c_str(), out.c_str());
       }},
      {"a hard link to a file outside",
       [](const std::string& out, const std::string& victim) {
         return link(victim.c_str(), out.c_str());
       }},
      {"a link to a full device",
       [](const std::string& out, const std::string&) {
         return symlink("/dev/full", out.c_str());
       }},
      {"a link into a missing directory",
       [](const std::string& out, const std::string&) {
         return symlink("missing/bank.in6", out.c_str());
       }},
      {"a named pipe",
       [](const std::string& out, const std::string&) { return mkfifo(out.c_str(), 0644); }},
  };
  const std::string victimBytes = "a file of the organiser's, outside the directory\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    testsupport::ScopedTempDir outside;
    const std::string victim = outside.path() + "/victim";
    testsupport::writeFile(victim, victimBytes);
    ASSERT_EQ(c.plant(dir.path() + "/bank.in6", victim), 0) << std::strerror(errno);
    expectGridTestWritten(dir.path());
    EXPECT_EQ(testsupport::readFile(victim), victimBytes);
    EXPECT_EQ(testsupport::namesIn(outside.path()), std::vector<std::string>{"victim"});
  }
}

// A failure leaves the earlier bank.in6 whole and no temporary file behind, and says why, of
// the temporary file: unnamed while it is written where the system allows, named otherwise.
TEST(Gridmaker, FailureLeavesTheEarlierFileWhole) {
  const std::string earlier = gridTestFor(1);
  struct Case {
    const char* name;
    const char* shell;      // runs the program as "$0" with the limits it sets, or null
    bool onlyUnprivileged;  // a limit of permissions, which the superuser passes
    int error;
  };
  const Case kCases[] = {
      // The file size limit fails a write as a full disk does: the signal it sends does not
      // end the program, which ignores it.
      {"a file size limit", "ulimit -f 8; exec \"$0\"", false, EFBIG},
      {"a directory that may not be written", nullptr, true, EACCES},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (testsupport::underLauncher() && c.shell != nullptr) continue;  // a limit of Linux's
    if (c.onlyUnprivileged && geteuid() == 0) continue;
    testsupport::ScopedTempDir dir;
    const std::string output = dir.path() + "/bank.in6";
    testsupport::writeFile(output, earlier);
    if (c.onlyUnprivileged) {
      ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    }

    const testsupport::RunResult run =
        c.shell != nullptr
            ? testsupport::runTool("/bin/sh", {"-c", c.shell, kGridmaker}, dir.path())
            : testsupport::runProgram(kGridmaker, {}, dir.path());
    if (c.onlyUnprivileged) chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::regex message("gridmaker: the temporary file( for bank\\.in6| "
                             "bank\\.in6\\.[0-9a-f]{16}\\.tmp): " +
                             std::string(std::strerror(c.error)) + "\n");
    EXPECT_TRUE(std::regex_match(run.err, message)) << run.err;
    EXPECT_EQ(testsupport::readFile(output), earlier);
    EXPECT_EQ(testsupport::namesIn(dir.path()), std::vector<std::string>{"bank.in6"});
  }
}

TEST(Gridmaker, ADirectoryUnderTheNameFailsWithOneLine) {
  testsupport::ScopedTempDir dir;
  ASSERT_EQ(mkdir((dir.path() + "/bank.in6").c_str(), 0777), 0);
  const testsupport::RunResult run = testsupport::runProgram(kGridmaker, {}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testsupport::maskSystemErrors(run.err),
            testsupport::maskSystemErrors(
                "gridmaker: bank.in6: " + std::string(std::strerror(EISDIR)) + "\n"));
  EXPECT_EQ(testsupport::namesIn(dir.path()), std::vector<std::string>{"bank.in6"});
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/bank.in6"));
}

}  // namespace
}  // namespace generator
