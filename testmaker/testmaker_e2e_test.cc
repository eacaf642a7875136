// Runs the built testmaker as the package build does and takes its test set as a judge's tools
// take it: the same bytes on every run and every build, every test accepted by the validator,
// every answer accepted by the checker and the reference solution's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

const std::string kTestmaker = testsupport::programUnderTest(TESTMAKER_PATH);
const std::string kTestvalidate = testsupport::programUnderTest(TESTVALIDATE_PATH);
const std::string kClearsolve = testsupport::programUnderTest(CLEARSOLVE_PATH);
const std::string kClearjudge = testsupport::programUnderTest(CLEARJUDGE_PATH);

// Every file under `dir`, by its path relative to it.
using Files = std::map<std::string, std::string>;

Files filesUnder(const std::string& dir) {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), dir).string()] =
        testsupport::readFile(entry.path().string());
  }
  return files;
}

// The set as testmaker writes it into a fresh directory.
Files madeSet() {
  testsupport::ScopedTempDir dir;
  const testsupport::RunResult run = testsupport::runProgram(kTestmaker, {"set"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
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

TEST(Testmaker, ReplacesTheFilesOfAnEarlierRun) {
  testsupport::ScopedTempDir dir;
  std::filesystem::create_directories(dir.path() + "/set/secret");
  testsupport::writeFile(dir.path() + "/set/secret/99-old.in", "1\n0 0 0\n");
  testsupport::writeFile(dir.path() + "/set/secret/99-old.ans", "0\n");
  testsupport::writeFile(dir.path() + "/set/secret/01-grid-seed-1.in", "stale");
  const testsupport::RunResult run = testsupport::runProgram(kTestmaker, {"set"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(filesUnder(dir.path() + "/set"), theSet());
}

TEST(Testmaker, FailsWithOneLine) {
  testsupport::ScopedTempDir dir;
  testsupport::writeFile(dir.path() + "/file", "");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* errStart;
  };
  const Case kCases[] = {
      {"no folder", {}, "testmaker: usage: testmaker OUTDIR\n"},
      {"two folders", {"a", "b"}, "testmaker: usage: testmaker OUTDIR\n"},
      {"a file in the way", {"file"}, "testmaker: file/sample: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const testsupport::RunResult run = testsupport::runProgram(kTestmaker, c.args, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
