/*
 * Runs small /bin/sh scripts and checks what RunResult brings back: the exit status and the exact
 * bytes of both output streams. Cases go through shell(), which hands the script to runTool, or
 * call runProgram() directly after unsetting KIT_LAUNCHER. Each case works in its own
 * ScopedTempDir.
 */
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include "testsupport/files.h"
#include "testsupport/scoped_env.h"
#include "testsupport/scoped_temp_dir.h"

namespace testsupport {
namespace {

RunResult shell(const std::string& script, const std::string& workDir,
                const std::string* stdinBytes = nullptr, int timeoutSeconds = 60) {
  return runTool("/bin/sh", {"-c", script}, workDir, stdinBytes, timeoutSeconds);
}

TEST(RunProgramTest, CapturesBothStreamsAndTheExitStatus) {
  ScopedTempDir dir;
  RunResult result = shell("printf 'out\\r\\n'; printf err >&2; exit 3", dir.path());
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "out\r\n");
  EXPECT_EQ(result.err, "err");
}

// The tests of runProgram() run host programs, with no launcher whatever the environment sets
// (the cross builds' tests run the kit's programs under one).
TEST(RunProgramTest, RunsInTheWorkDirWithTheGivenArguments) {
  const ScopedEnv noLauncher("KIT_LAUNCHER", nullptr);
  ScopedTempDir dir;
  // The "sh" after the script becomes $0, so "$@" holds "a b" and the empty string. printf repeats
  // its format for each, giving "a b|" and then "|".
  RunResult result = runProgram(
      "/bin/sh", {"-c", "pwd; printf '%s|' \"$@\"; : > made", "sh", "a b", ""}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, dir.path() + "\na b||");
  EXPECT_TRUE(fileExists(dir.path() + "/made"));
}

TEST(RunProgramTest, FeedsStdinOrDevNull) {
  ScopedTempDir dir;
  const std::string bytes("a\0\x1a\r\n", 5);
  EXPECT_EQ(shell("cat", dir.path(), &bytes).out, bytes);
  EXPECT_EQ(shell("cat", dir.path()).out, "");
}

TEST(RunProgramTest, LargeOutputOnBothStreamsDoesNotBlock) {
  ScopedTempDir dir;
  // Both sizes are far beyond a pipe's usual capacity, so a runner that drained one stream to its
  // end before the other would deadlock.
  RunResult result = shell("head -c 3000000 /dev/zero; head -c 2000000 /dev/zero >&2", dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.size(), 3000000u);
  EXPECT_EQ(result.err.size(), 2000000u);
}

TEST(RunProgramTest, ASignalGives128PlusItsNumber) {
  ScopedTempDir dir;
  EXPECT_EQ(shell("kill -TERM $$", dir.path()).status, 128 + 15);
}

TEST(RunProgramTest, AHangIsKilledAndMarked) {
  ScopedTempDir dir;
  // The partial text has no line end, so the timeout message has to begin a new line itself.
  RunResult result = shell("printf partial >&2; sleep 30", dir.path(), nullptr, 1);
  EXPECT_EQ(result.status, 128 + 9);
  EXPECT_EQ(result.err, "partial\ntestsupport: timed out after 1 s, killed\n");
}

TEST(RunProgramTest, AMissingProgramGives127) {
  const ScopedEnv noLauncher("KIT_LAUNCHER", nullptr);
  ScopedTempDir dir;
  RunResult result = runProgram(dir.path() + "/absent", {}, dir.path());
  EXPECT_EQ(result.status, 127);
  EXPECT_NE(result.err.find("testsupport: cannot execute"), std::string::npos);
}

}  // namespace
}  // namespace testsupport
