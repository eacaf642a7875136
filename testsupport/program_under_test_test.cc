/*
 * These tests pin down how the KIT_ environment variables change which command runs and how its
 * error text is compared. Each sets the variables through ScopedEnv objects and then checks either
 * the computed path and words or the output of a real shell. The last one checks that error text
 * is masked only while a launcher is set.
 */
#include "testsupport/program_under_test.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/run_program.h"
#include "testsupport/scoped_env.h"
#include "testsupport/scoped_temp_dir.h"
#include "testsupport/system_error.h"

namespace testsupport {
namespace {

TEST(ProgramUnderTest, TakesTheFileNameIntoTheProgramDir) {
  struct Case {
    const char* dir;
    const char* suffix;
    const char* program;
  };
  // An empty folder counts as none, so the second case keeps the built path and ignores ".exe";
  // the fourth joins "/other", "clearjudge" and ".exe".
  const Case cases[] = {
      // dir       suffix   program
      {nullptr, nullptr, "/build/checker/clearjudge"},
      {"", ".exe", "/build/checker/clearjudge"},
      {"/other", nullptr, "/other/clearjudge"},
      {"/other", ".exe", "/other/clearjudge.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ScopedEnv dir("KIT_PROGRAM_DIR", c.dir);
    ScopedEnv suffix("KIT_PROGRAM_SUFFIX", c.suffix);
    EXPECT_EQ(programUnderTest("/build/checker/clearjudge"), c.program);
  }
}

TEST(ProgramUnderTest, TheLauncherRunsInFrontOfProgramsButNotOfTools) {
  ScopedTempDir dir;
  // After -c and the script, "sh" becomes $0 and "x" becomes $1. The text before the bar shows
  // whether env set KIT_MARK on the way.
  const std::vector<std::string> script = {"-c", "printf '%s|%s' \"$KIT_MARK\" \"$1\"", "sh", "x"};
  {
    // The outer and doubled blanks check that splitting yields no empty words.
    ScopedEnv launch("KIT_LAUNCHER", " /usr/bin/env  KIT_MARK=launched ");
    EXPECT_TRUE(underLauncher());
    EXPECT_EQ(launcher(), (std::vector<std::string>{"/usr/bin/env", "KIT_MARK=launched"}));
    EXPECT_EQ(runProgram("/bin/sh", script, dir.path()).out, "launched|x");
    EXPECT_EQ(runTool("/bin/sh", script, dir.path()).out, "|x");
  }
  ScopedEnv blank("KIT_LAUNCHER", " ");
  EXPECT_FALSE(underLauncher());
  EXPECT_EQ(runProgram("/bin/sh", script, dir.path()).out, "|x");
}

TEST(MaskSystemErrors, MasksTheErrorTextEndingALineOnlyUnderALauncher) {
  // Only the text after the last colon of an error line is replaced. The third line also has a
  // colon, but what follows is no system error, so it must stay.
  const std::string text =
      "gridmaker: bank.in6: Is a directory\n"
      "FAIL ../in/a: b.in: cannot open the test: Invalid argument\n"
      "bank 2 is not settled: 0 left to pay\n"
      "no error here";
  {
    const ScopedEnv noLauncher("KIT_LAUNCHER", nullptr);
    EXPECT_EQ(maskSystemErrors(text), text);
  }
  const ScopedEnv wine("KIT_LAUNCHER", "/usr/lib/wine/wine64");
  EXPECT_EQ(maskSystemErrors(text),
            "gridmaker: bank.in6: <system error>\n"
            "FAIL ../in/a: b.in: cannot open the test: <system error>\n"
            "bank 2 is not settled: 0 left to pay\n"
            "no error here");
}

}  // namespace
}  // namespace testsupport
