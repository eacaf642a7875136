// The writer held at each step of a run while the test acts on the output folder, as an
// organiser's editor or another program may meanwhile: an earlier file changed before it is
// moved aside, or a file made under a name that the run is about to fill, undoes the run with
// a message naming it, and nothing the test wrote is lost. Each case compares the whole folder
// afterwards with what the same act makes of the folder without a run (or, when the run is to
// succeed, of the new set).

#include "write_test_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/scoped_temp_dir.h"

namespace testmaker {
namespace {

namespace fs = std::filesystem;

// An earlier set and the new one: a test kept with the same bytes (sample/1-a), one removed
// (secret/00-old), one with other bytes (secret/01-b) and one new (secret/02-c).
const std::vector<Test> kEarlierSet = {
    {"sample", "1-a", "1\n0 0 0\n", "0\n"},
    {"secret", "00-old", "1\n0 0 0\n", "0\n"},
    {"secret", "01-b", "2\n1 2 5\n0 0 0\n", "1\n1 2 5\n"},
};
const std::vector<Test> kSet = {
    {"sample", "1-a", "1\n0 0 0\n", "0\n"},
    {"secret", "01-b", "2\n1 2 7\n0 0 0\n", "1\n1 2 7\n"},
    {"secret", "02-c", "2\n2 1 3\n0 0 0\n", "1\n2 1 3\n"},
};

void write(const std::vector<Test>& set, const std::string& dir) {
  std::string error;
  ASSERT_TRUE(writeTestSet(set, dir, error)) << error;
}

// What stands in the output folder before the run.
using FolderSetup = void (*)(const std::string& dir);
void earlierRun(const std::string& dir) { write(kEarlierSet, dir); }
// The new set's own files, without a manifest.
void setWithoutManifest(const std::string& dir) {
  fs::create_directories(dir + "/secret");
  testsupport::writeFile(dir + "/secret/01-b.in", kSet[1].input);
  testsupport::writeFile(dir + "/secret/01-b.ans", kSet[1].answer);
}

// What the test does to the output folder `dir` while the run is held.
using Act = void (*)(const std::string& dir);
void appendTo01b(const std::string& dir) {
  testsupport::writeFile(dir + "/secret/01-b.in",
                         testsupport::readFile(dir + "/secret/01-b.in") + "1 2 3\n");
}

TEST(WriteTestSet, NothingDoneToTheFolderDuringARunIsLost) {
  struct Case {
    const char* name;
    FolderSetup setup;
    RunStep step;
    const char* path;  // the path of the step
    Act act;
    // After "DIR/"; empty when the run is to succeed. The new set is in place afterwards when
    // it is empty or ends "the set is written", else the folder is as it was.
    const char* error;
    // An earlier file that stays in the working folder, with its bytes from before the run.
    const char* kept = nullptr;
  };
  const Case kCases[] = {
      {"an earlier test edited after the folder was looked at", earlierRun, RunStep::kInspected,
       "", appendTo01b, "secret/01-b.in: has changed during the run"},
      {"an earlier test edited just before it is moved aside", earlierRun,
       RunStep::kSettingAside, "secret/01-b.in", appendTo01b,
       "secret/01-b.in: has changed during the run"},
      {"an earlier test replaced by a copy of itself", earlierRun, RunStep::kSettingAside,
       "secret/00-old.in",
       [](const std::string& dir) {
         const std::string path = dir + "/secret/00-old.in";
         testsupport::writeFile(path + ".copy", testsupport::readFile(path));
         fs::rename(path + ".copy", path);
       },
       "secret/00-old.in: has changed during the run"},
      {"the manifest edited", earlierRun, RunStep::kSettingAside, ".testmaker-manifest",
       [](const std::string& dir) {
         const std::string path = dir + "/.testmaker-manifest";
         testsupport::writeFile(path, testsupport::readFile(path) + "# a note\n");
       },
       ".testmaker-manifest: has changed during the run"},
      {"a test of the set's bytes, without a manifest, edited", setWithoutManifest,
       RunStep::kStaged, "", appendTo01b, "secret/01-b.in: has changed during the run"},
      {"a file made under a new name of the set", earlierRun, RunStep::kPuttingInPlace,
       "secret/02-c.in",
       [](const std::string& dir) { testsupport::writeFile(dir + "/secret/02-c.in", "mine"); },
       "secret/02-c.in: appeared during the run"},
      {"a file made under the name of an earlier test, moved aside", earlierRun,
       RunStep::kPuttingInPlace, "secret/01-b.in",
       [](const std::string& dir) { testsupport::writeFile(dir + "/secret/01-b.in", "mine"); },
       "secret/01-b.in: appeared during the run; DIR/.testmaker-staging/old/secret/01-b.in: "
       "cannot be moved back to DIR/secret/01-b.in: File exists; it is kept there",
       "secret/01-b.in"},
      // A new file edited in place and then the run undone: the edit stays where it was made,
      // and the earlier file, which cannot go back under its name, in the working folder.
      {"a new test edited, then a file made under a name of the set", earlierRun,
       RunStep::kPuttingInPlace, "secret/02-c.in",
       [](const std::string& dir) {
         testsupport::writeFile(dir + "/sample/1-a.in", "edited");
         testsupport::writeFile(dir + "/secret/02-c.in", "mine");
       },
       "secret/02-c.in: appeared during the run; DIR/sample/1-a.in: has changed during the run, "
       "and is left there; DIR/.testmaker-staging/old/sample/1-a.in: cannot be moved back to "
       "DIR/sample/1-a.in: File exists; it is kept there",
       "sample/1-a.in"},
      {"a working folder made by another", earlierRun, RunStep::kInspected, "",
       [](const std::string& dir) { fs::create_directory(dir + "/.testmaker-staging"); },
       ".testmaker-staging: cannot be made: File exists"},
      // A move that fails once the new manifest is in place: the earlier one goes back.
      {"a staged file removed", earlierRun, RunStep::kPuttingInPlace, "secret/01-b.in",
       [](const std::string& dir) { fs::remove(dir + "/.testmaker-staging/new/secret/01-b.in"); },
       ".testmaker-staging/new/secret/01-b.in: cannot be moved to DIR/secret/01-b.in: "
       "No such file or directory"},
      // A file already replaced is the new set's: an edit of it stays in the new file.
      {"a test edited after it was replaced", earlierRun, RunStep::kPuttingInPlace,
       "secret/02-c.ans", appendTo01b, ""},
      // An earlier file edited once it was moved aside is kept, and the set stands.
      {"an earlier test edited in the working folder", earlierRun, RunStep::kPuttingInPlace,
       "secret/02-c.ans",
       [](const std::string& dir) {
         const std::string path = dir + "/.testmaker-staging/old/secret/00-old.in";
         testsupport::writeFile(path, testsupport::readFile(path) + "1 2 3\n");
       },
       ".testmaker-staging/old/secret/00-old.in: has changed since it was moved aside, and is "
       "kept there; the set is written",
       "secret/00-old.in"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir scratch;
    const std::string dir = scratch.path() + "/set";
    c.setup(dir);
    // The folder as the act alone makes it of the folder before the run, or of the new set,
    // with the earlier file that is to be kept.
    const std::string expectedDir = scratch.path() + "/expected";
    const std::string_view error = c.error;
    if (error.empty() || error.ends_with("the set is written")) {
      write(kSet, expectedDir);
    } else {
      fs::copy(dir, expectedDir, fs::copy_options::recursive);
    }
    if (c.kept != nullptr) {
      const fs::path kept = expectedDir + "/.testmaker-staging/old/" + c.kept;
      fs::create_directories(kept.parent_path());
      fs::copy_file(dir + "/" + c.kept, kept);
    }
    c.act(expectedDir);

    bool acted = false;
    std::string message;
    const bool written = writeTestSet(kSet, dir, message, [&](RunStep step, const std::string& path) {
      if (step != c.step || path != c.path || acted) return;
      acted = true;
      c.act(dir);
    });
    EXPECT_TRUE(acted);
    EXPECT_EQ(written, error.empty());
    std::string wanted = error.empty() ? "" : "DIR/" + std::string(error);
    for (std::size_t at; (at = wanted.find("DIR")) != std::string::npos;) wanted.replace(at, 3, dir);
    EXPECT_EQ(message, wanted);
    EXPECT_EQ(testsupport::treeUnder(dir), testsupport::treeUnder(expectedDir));
  }
}

}  // namespace
}  // namespace testmaker
