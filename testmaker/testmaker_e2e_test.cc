// Runs the built testmaker as the package build does and takes its test set as a judge's tools
// take it: the same bytes on every run and every build, every test accepted by the validator,
// every answer accepted by the checker and the reference solution's own. Then runs it over
// what an organiser may have in the output folder: it replaces its own files of an earlier run,
// and refuses, changing nothing, anything else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

const std::string kTestmaker = testsupport::programUnderTest(TESTMAKER_PATH);
const std::string kTestvalidate = testsupport::programUnderTest(TESTVALIDATE_PATH);
const std::string kClearsolve = testsupport::programUnderTest(CLEARSOLVE_PATH);
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);

namespace fs = std::filesystem;

// The manifest that testmaker leaves beside the set: a header line, then the lines of the
// pinned digests of what it wrote.
constexpr const char* kManifest = ".testmaker-manifest";
constexpr const char* kManifestHeader =
    "# testmaker: the files it wrote here (path, size, FNV-1a hash of the bytes)\n";

// Every file under `dir`, by its path relative to it, the manifest left out.
using Files = std::map<std::string, std::string>;

Files filesUnder(const std::string& dir) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string path = fs::relative(entry.path(), dir).generic_string();
    if (!entry.is_regular_file() || path == kManifest) continue;
    files[path] = testsupport::readFile(entry.path().string());
  }
  return files;
}

using testsupport::treeUnder;

// Runs testmaker in `dir` with `args`, and expects it to succeed silently.
void make(const std::string& dir, const std::vector<std::string>& args) {
  const testsupport::RunResult run = testsupport::runProgram(kTestmaker, args, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

// The set as testmaker writes it into a fresh directory.
Files madeSet() {
  testsupport::ScopedTempDir dir;
  make(dir.path(), {"set"});
  return filesUnder(dir.path() + "/set");
}

const Files& theSet() {
  static const Files set = madeSet();
  return set;
}

// One line a file: its path, its size and the FNV-1a hash of its bytes.
std::string digests(const Files& files) {
  std::string listing;
  for (const auto& [path, bytes] : files) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
      hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s %zu %016llx\n", path.c_str(), bytes.size(),
                  static_cast<unsigned long long>(hash));
    listing += line;
  }
  return listing;
}

// The set is fixed by the commit: a change to it is made on purpose, and this file updated.
TEST(Testmaker, WritesTheSetPinnedForTheCommit) {
  const Files& set = theSet();
  EXPECT_EQ(digests(set), testsupport::readFile(TESTDATA_DIR "/test-set.digests"))
      << "the set as made now:\n"
      << digests(set);
  EXPECT_EQ(madeSet(), set) << "a second run made other bytes";
  // The manifest is not among the pinned files: its lines are their digests.
  testsupport::ScopedTempDir dir;
  make(dir.path(), {"set"});
  EXPECT_EQ(testsupport::readFile(dir.path() + "/set/" + kManifest),
            kManifestHeader + testsupport::readFile(TESTDATA_DIR "/test-set.digests"));
  std::size_t total = 0;
  for (const auto& [path, bytes] : set) {
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << path << " holds a CR";
    total += bytes.size();
  }
  EXPECT_LT(total, std::size_t{20} << 20) << "the set must stay small enough to upload";
}

TEST(Testmaker, FirstSampleIsTheBundledExample) {
  std::string example = testsupport::readFile(EXAMPLES_DIR "/bank.inp");
  std::erase(example, '\r');
  EXPECT_EQ(theSet().at("sample/1-example.in"), example);
}

TEST(Testmaker, EveryTestIsValidAndItsAnswerAccepted) {
  for (const auto& [path, bytes] : theSet()) {
    if (!path.ends_with(".in")) continue;
    SCOPED_TRACE(path);
    const std::string stem = path.substr(0, path.size() - 3);
    ASSERT_EQ(theSet().count(stem + ".ans"), 1u);
    const std::string& answer = theSet().at(stem + ".ans");
    testsupport::ScopedTempDir dir;

    const testsupport::RunResult validated =
        testsupport::runProgram(kTestvalidate, {}, dir.path(), &bytes);
    EXPECT_EQ(validated.status, 42) << validated.err;

    const testsupport::RunResult solved =
        testsupport::runProgram(kClearsolve, {}, dir.path(), &bytes);
    EXPECT_EQ(solved.status, 0) << solved.err;
    EXPECT_EQ(solved.out, answer) << "not the reference solution's answer";

    testsupport::writeFile(dir.path() + "/bank.inp", bytes);
    testsupport::writeFile(dir.path() + "/bank.out", answer);
    const testsupport::RunResult judged = testsupport::runProgram(kClearjudge, {}, dir.path());
    EXPECT_EQ(judged.status, 0) << judged.err;
    EXPECT_EQ(testsupport::readFile(dir.path() + "/bank.err"), "Cleaning OK!\r\n");
  }
}

// Which subtasks each secret test counts in is what the validator finds (testvalidate
// --subtask K). Each subtask holds a test where money must move, so that a program that pays
// nothing scores nothing; the last, the full limits, holds every test, and each other one
// leaves some out.
TEST(Testmaker, EverySubtaskHoldsATestWhereMoneyMoves) {
  constexpr int kSubtasks = 4;
  for (int subtask = 1; subtask <= kSubtasks; ++subtask) {
    SCOPED_TRACE("subtask " + std::to_string(subtask));
    int held = 0;
    int secret = 0;
    int moving = 0;
    for (const auto& [path, bytes] : theSet()) {
      if (!path.starts_with("secret/") || !path.ends_with(".in")) continue;
      ++secret;
      testsupport::ScopedTempDir dir;
      const testsupport::RunResult validated = testsupport::runProgram(
          kTestvalidate, {"--subtask", std::to_string(subtask)}, dir.path(), &bytes);
      ASSERT_TRUE(validated.status == 42 || validated.status == 43) << validated.err;
      if (validated.status == 43) {
        EXPECT_NE(validated.err.find("subtask " + std::to_string(subtask)), std::string::npos)
            << path << ": " << validated.err;
        continue;
      }
      ++held;
      moving += theSet().at(path.substr(0, path.size() - 3) + ".ans") != "0\n";
    }
    EXPECT_GE(moving, 1);
    if (subtask == kSubtasks) {
      EXPECT_EQ(held, secret);
    } else {
      EXPECT_LT(held, secret);
    }
  }
}

// What may stand in the output folder "set" before a run, made in the directory `dir`.
using FolderSetup = void (*)(const std::string& dir);

// An earlier run of testmaker into `dir`/set.
void earlierRun(const std::string& dir) { make(dir, {"set"}); }

// Writes `bytes` as the file `path` of `dir`/set, making the folders above it.
void plant(const std::string& dir, const std::string& path, std::string_view bytes) {
  const std::string file = dir + "/set/" + path;
  fs::create_directories(fs::path(file).parent_path());
  testsupport::writeFile(file, bytes);
}

// An earlier run of another set into `dir`/set: a test this set has not, and its manifest.
void earlierRunOfAnotherSet(const std::string& dir) {
  plant(dir, "secret/99-old.in", "1\n0 0 0\n");
  plant(dir, kManifest, kManifestHeader + digests({{"secret/99-old.in", "1\n0 0 0\n"}}));
}

TEST(Testmaker, WritesOverNothingButItsOwnFiles) {
  struct Case {
    const char* name;
    FolderSetup setup;
  };
  const Case kCases[] = {
      {"no folder", [](const std::string&) {}},
      {"an empty folder", [](const std::string& dir) { fs::create_directory(dir + "/set"); }},
      {"an earlier run", earlierRun},
      {"an earlier run whose tests the organiser removed",
       [](const std::string& dir) {
         earlierRun(dir);
         fs::remove_all(dir + "/set/secret");
       }},
      // A file that an earlier version of the set had, and this one has not, is removed.
      {"an earlier run with a test this set has not", earlierRunOfAnotherSet},
      // testmaker writes the same bytes on every run, so a file that holds them is its own.
      {"the set's own files without a manifest",
       [](const std::string& dir) {
         for (const char* path : {"secret/05-random-medium.in", "secret/05-random-medium.ans"}) {
           plant(dir, path, theSet().at(path));
         }
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedTempDir dir;
    c.setup(dir.path());
    make(dir.path(), {"set"});
    EXPECT_EQ(filesUnder(dir.path() + "/set"), theSet());
    EXPECT_FALSE(testsupport::fileExists(dir.path() + "/set/.testmaker-staging"));
  }
}

TEST(Testmaker, RefusesAFolderWithFilesNotItsOwnAndChangesNothing) {
  struct Case {
    const char* name;
    FolderSetup setup;
    const char* err;  // after "testmaker: set/"
    // The Windows build sees a POSIX symbolic link as what it leads to.
    bool linkOnPosix = false;
  };
  const Case kCases[] = {
      {"a test of the organiser's beside an earlier run",
       [](const std::string& dir) {
         earlierRun(dir);
         testsupport::writeFile(dir + "/set/secret/99-my-handmade.in", "1\n0 0 0\n");
       },
       "secret/99-my-handmade.in: is not a file that testmaker wrote"},
      {"a test of the organiser's without a manifest",
       [](const std::string& dir) {
         plant(dir, "secret/01-grid-seed-1.in", theSet().at("secret/01-grid-seed-1.in"));
         plant(dir, "secret/99-my-handmade.in", "1\n0 0 0\n");
       },
       "secret/99-my-handmade.in: is not a file that testmaker wrote"},
      // Other bytes under a name of the set: not what testmaker writes, so the organiser's.
      {"a test of the organiser's under a name of the set, without a manifest",
       [](const std::string& dir) { plant(dir, "secret/05-random-medium.in", "1\n0 0 0\n"); },
       "secret/05-random-medium.in: is not a file that testmaker wrote"},
      {"the set's example cut short, without a manifest",
       [](const std::string& dir) {
         const std::string& example = theSet().at("sample/1-example.in");
         plant(dir, "sample/1-example.in", example.substr(0, example.size() - 1));
       },
       "sample/1-example.in: is not a file that testmaker wrote"},
      {"a test of an earlier run edited by hand",
       [](const std::string& dir) {
         earlierRun(dir);
         testsupport::writeFile(dir + "/set/sample/2-nothing-owed.ans", "1\n1 2 3\n");
       },
       "sample/2-nothing-owed.ans: has changed since testmaker wrote it"},
      {"a file of another kind beside the groups",
       [](const std::string& dir) {
         earlierRun(dir);
         testsupport::writeFile(dir + "/set/README", "my notes");
       },
       "README: is not a file that testmaker wrote"},
      {"a folder in a group",
       [](const std::string& dir) {
         earlierRun(dir);
         fs::create_directory(dir + "/set/secret/extra");
       },
       "secret/extra: is not a file that testmaker wrote"},
      {"a link under a test's name, to a file of the organiser's",
       [](const std::string& dir) {
         fs::create_directories(dir + "/set/secret");
         testsupport::writeFile(dir + "/mine.in", "mine");
         fs::create_symlink("../../mine.in", dir + "/set/secret/01-grid-seed-1.in");
       },
       "secret/01-grid-seed-1.in: is a symbolic link", true},
      {"a group that is a link to a folder of the organiser's",
       [](const std::string& dir) {
         fs::create_directories(dir + "/mine");
         fs::create_directory(dir + "/set");
         fs::create_directory_symlink("../mine", dir + "/set/secret");
       },
       "secret: is a symbolic link", true},
      {"a group that is a file", [](const std::string& dir) { plant(dir, "sample", ""); },
       "sample: is not a plain file"},
      {"a manifest of another's",
       [](const std::string& dir) {
         earlierRun(dir);
         testsupport::writeFile(dir + "/set/" + kManifest, "sample/1-example.in\n");
       },
       ".testmaker-manifest: is not a manifest that testmaker wrote"},
      {"a manifest that names a file outside the groups",
       [](const std::string& dir) {
         fs::create_directories(dir + "/set/secret");
         testsupport::writeFile(dir + "/mine.in", "mine");
         testsupport::writeFile(dir + "/set/" + kManifest,
                                std::string(kManifestHeader) +
                                    "secret/../../mine.in 4 0123456789abcdef\n");
       },
       ".testmaker-manifest: is not a manifest that testmaker wrote"},
      {"the working folder of a run cut short",
       [](const std::string& dir) {
         earlierRun(dir);
         fs::create_directories(dir + "/set/.testmaker-staging/new");
       },
       ".testmaker-staging: is the working folder of a run of testmaker that was cut short; "
       "remove it to write the set here"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.linkOnPosix && testsupport::underLauncher()) continue;
    testsupport::ScopedTempDir dir;
    c.setup(dir.path());
    const Files before = treeUnder(dir.path());
    const testsupport::RunResult run = testsupport::runProgram(kTestmaker, {"set"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("testmaker: set/") + c.err + "; the folder is left as it is\n");
    EXPECT_EQ(treeUnder(dir.path()), before);
  }
}

TEST(Testmaker, ReplacesAHardLinkedFileOfItsOwnWithoutWritingThroughIt) {
  testsupport::ScopedTempDir dir;
  earlierRun(dir.path());
  const std::string test = dir.path() + "/set/secret/01-grid-seed-1.in";
  const std::string earlier = testsupport::readFile(test);
  fs::create_hard_link(test, dir.path() + "/kept.in");
  make(dir.path(), {"set"});
  EXPECT_EQ(testsupport::readFile(dir.path() + "/kept.in"), earlier);
  EXPECT_EQ(filesUnder(dir.path() + "/set"), theSet());
}

// A write cut short (a full disk, a file-size limit) leaves the folder as it was, or leaves
// none where there was none, and the message gives the system's reason. The limit is set by
// the shell's `ulimit -f 2048`, 1 or 2 MB as the shell counts, which the largest tests exceed;
// SIGXFSZ is left as the shell leaves it, so that the program must not die of it.
TEST(Testmaker, AFailedWriteChangesNothing) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "file size limits are POSIX's";
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier run" : "into no folder");
    testsupport::ScopedTempDir dir;
    if (earlier) earlierRun(dir.path());
    const Files before = treeUnder(dir.path());
    const testsupport::RunResult run = testsupport::runTool(
        "/bin/sh", {"-c", "ulimit -f 2048 && exec \"$0\" set", kTestmaker}, dir.path());
    EXPECT_EQ(run.status, 2) << "128 + " << SIGXFSZ << " is death by the signal";
    EXPECT_EQ(run.err.rfind("testmaker: set/secret/", 0), 0u) << run.err;
    EXPECT_TRUE(run.err.ends_with(".in: cannot be written: File too large\n")) << run.err;
    EXPECT_EQ(treeUnder(dir.path()), before);
  }
}

// The files and folders that it makes: readable by all, writable by the organiser alone, less
// what the umask takes away.
TEST(Testmaker, MakesFilesAndFoldersWithTheKitsModesLessTheUmask) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "Windows has no umask";
  struct Case {
    mode_t umask;
    unsigned file, folder;
  };
  // umask  file   folder
  const Case kCases[] = {
      {0, 0644, 0755},
      {022, 0644, 0755},
      {077, 0600, 0700},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("umask " + std::to_string(c.umask));
    testsupport::ScopedTempDir dir;
    const mode_t saved = ::umask(c.umask);
    make(dir.path(), {"set/deeper"});
    ::umask(saved);
    const auto modeOf = [](const fs::path& path) {
      return static_cast<unsigned>(fs::symlink_status(path).permissions());
    };
    for (const char* folder : {"set", "set/deeper", "set/deeper/sample", "set/deeper/secret"}) {
      EXPECT_EQ(modeOf(dir.path() + "/" + folder), c.folder) << folder;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() + "/set/deeper")) {
      if (entry.is_regular_file()) {
        EXPECT_EQ(modeOf(entry.path()), c.file) << entry.path();
      }
    }
  }
}

// The line of a run that finds another writing the folder; it changes nothing.
std::string anotherRunLine(const std::string& dir) {
  return "testmaker: " + dir + ": another testmaker is writing this folder\n";
}

// While another run holds the folder's lock (the test takes it, as a run does), a run refuses
// at once and changes nothing.
TEST(Testmaker, RefusesAFolderThatAnotherRunIsWriting) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "no lock is taken on Windows";
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier run" : "into an empty folder");
    testsupport::ScopedTempDir dir;
    if (earlier) {
      earlierRun(dir.path());
    } else {
      fs::create_directory(dir.path() + "/set");
    }
    const Files before = treeUnder(dir.path());
    const int held = ::open((dir.path() + "/set").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    for (const char* given : {"set", "./set/"}) {
      const testsupport::RunResult run = testsupport::runProgram(kTestmaker, {given}, dir.path());
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, anotherRunLine(given));
      EXPECT_EQ(treeUnder(dir.path()), before);
    }
    ::close(held);
    make(dir.path(), {"set"});
  }
}

// Two runs started at once on one folder, again and again: one writes the whole set and the
// other writes it too, after it, or refuses. The folder is never left between the two, nor
// with a working folder.
TEST(Testmaker, TwoRunsAtOnceWriteTheWholeSetOnce) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "no lock is taken on Windows";
  testsupport::ScopedTempDir made;
  make(made.path(), {"set"});
  const Files wholeSet = treeUnder(made.path());
  // What each round begins with: no folder, and an earlier run of another set.
  const FolderSetup kStarts[] = {[](const std::string&) {}, earlierRunOfAnotherSet};
  constexpr int kRounds = 40;
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testsupport::ScopedTempDir dir;
    kStarts[round % 2](dir.path());
    testsupport::RunResult runs[2];
    std::thread second([&] { runs[1] = testsupport::runProgram(kTestmaker, {"set"}, dir.path()); });
    runs[0] = testsupport::runProgram(kTestmaker, {"set"}, dir.path());
    second.join();
    bool written = false;
    for (const testsupport::RunResult& run : runs) {
      if (run.status == 0) {
        EXPECT_EQ(run.err, "");
        written = true;
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, anotherRunLine("set"));
        ++refused;
      }
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(treeUnder(dir.path()), wholeSet);
  }
  // How often the two met is up to the machine; it is shown, not tested.
  std::printf("%d of %d rounds had a run refused\n", refused, kRounds);
}

TEST(Testmaker, FailsWithOneLine) {
  testsupport::ScopedTempDir dir;
  testsupport::writeFile(dir.path() + "/file", "");
  // A name that Windows cannot have.
  const bool lineEndInNames = !testsupport::underLauncher();
  if (lineEndInNames) testsupport::writeFile(dir.path() + "/two\nlines", "");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* err;
  };
  const Case kCases[] = {
      {"no folder", {}, "testmaker: usage: testmaker OUTDIR\n"},
      {"two folders", {"a", "b"}, "testmaker: usage: testmaker OUTDIR\n"},
      // Neither the current folder nor a folder named as an option.
      {"an empty name", {""}, "testmaker: usage: testmaker OUTDIR\n"},
      {"an option", {"-o"}, "testmaker: usage: testmaker OUTDIR\n"},
      {"a long option", {"--out"}, "testmaker: usage: testmaker OUTDIR\n"},
      {"a file in the way", {"file"},
       "testmaker: file: is not a folder; the folder is left as it is\n"},
      {"a file in the way with a line end in its name", {"two\nlines"},
       "testmaker: two?lines: is not a folder; the folder is left as it is\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!lineEndInNames && std::string(c.err).find('?') != std::string::npos) continue;
    const Files before = treeUnder(dir.path());
    const testsupport::RunResult run = testsupport::runProgram(kTestmaker, c.args, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(treeUnder(dir.path()), before);
  }
}

}  // namespace
