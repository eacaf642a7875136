// Runs the built gridmaker in a fresh directory, as an operator would, and checks the file it
// leaves against the writer's output for the second it ran in.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "grid_test_for.h"
#include "grid_writer.h"
#include "random_source.h"
#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace generator {
namespace {

const std::string kGridmaker = testsupport::programUnderTest(GRIDMAKER_PATH);

std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(Gridmaker, WritesTheTestOfTheSecondItRanIn) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* earlierContent;  // of bank.in6 before the run, or null when there is none
  };
  const std::string longer(200000, '7');
  const Case kCases[] = {
      {"fresh directory", {}, nullptr},
      {"longer file replaced whole", {}, longer.c_str()},
      {"arguments ignored", {"--seed", "1", "other.in6", "-h"}, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    const std::string output = dir.path() + "/bank.in6";
    if (c.earlierContent != nullptr) testsupport::writeFile(output, c.earlierContent);

    const auto before = static_cast<uint32_t>(std::time(nullptr));
    const testsupport::RunResult run = testsupport::runProgram(kGridmaker, c.args, dir.path());
    const auto after = static_cast<uint32_t>(std::time(nullptr));

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"bank.in6"});
    const std::string written = testsupport::readFile(output);
    bool matched = false;
    for (uint32_t seed = before; !matched && seed - before <= after - before; ++seed) {
      matched = written == gridTestFor(seed);
    }
    EXPECT_TRUE(matched) << "bank.in6 (" << written.size()
                         << " bytes) is the test of no second from " << before << " to " << after;
  }
}

TEST(Gridmaker, UnwritableFileFailsWithOneLine) {
  struct Case {
    const char* name;
    int (*prepare)(const std::string& output);  // 0 once the file system is prepared
    int error;
  };
  const Case kCases[] = {
      {"a directory of that name", [](const std::string& out) { return mkdir(out.c_str(), 0777); },
       EISDIR},
      {"a link to a full device",
       [](const std::string& out) { return symlink("/dev/full", out.c_str()); }, ENOSPC},
      {"a link into a missing directory",
       [](const std::string& out) { return symlink("missing/bank.in6", out.c_str()); }, ENOENT},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    ASSERT_EQ(c.prepare(dir.path() + "/bank.in6"), 0);
    ASSERT_TRUE(testsupport::fileExists(dir.path() + "/bank.in6"));

    const testsupport::RunResult run = testsupport::runProgram(kGridmaker, {}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("gridmaker: bank.in6: ") + std::strerror(c.error) + "\n");
  }
}

}  // namespace
}  // namespace generator
