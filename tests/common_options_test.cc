// Every program that the kit installs asked --help and --version, as someone who finds it on
// the path does: each answers on standard output with status 0 and touches no file, even in a
// folder that holds the files it works on. Either option beside other arguments is not
// answered: those are the program's own, or ignored as they always were.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/program_under_test.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The programs under test: the built ones of KIT_PROGRAM_PATHS, or their counterparts in
// $KIT_PROGRAM_DIR.
std::vector<std::string> programs() {
  std::vector<std::string> paths;
  std::string list = KIT_PROGRAM_PATHS;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    paths.push_back(testsupport::programUnderTest(list.substr(start, end - start)));
    start = end + 1;
  }
  return paths;
}

// The program's own name: its file's, without the ".exe" of the Windows build.
std::string nameOf(const std::string& path) { return fs::path(path).stem().string(); }

// Everything in a folder, each file with its bytes: a program that took an option for a file
// or a folder to write, or that wrote one of the files it works on, changes it.
using Tree = std::map<std::string, std::string>;

// The files the programs read and write, each with bytes of its own.
void fill(const std::string& dir) {
  testsupport::writeFile(dir + "/bank.inp", "2\n1 2 10\n0 0 0\n");
  testsupport::writeFile(dir + "/bank.out", "1\n1 2 10\n");
  testsupport::writeFile(dir + "/bank.err", "earlier verdict\r\n");
  testsupport::writeFile(dir + "/bank.in6", "earlier test\r\n");
}

Tree treeOf(const std::string& dir) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string path = fs::relative(entry.path(), dir).generic_string();
    tree[path] = entry.is_regular_file() ? testsupport::readFile(entry.path().string()) : "folder";
  }
  return tree;
}

TEST(CommonOptions, EveryProgramAnswersHelpAndVersionAndTouchesNoFile) {
  const std::vector<std::string> all = programs();
  ASSERT_GE(all.size(), 8u);
  for (const std::string& program : all) {
    const std::string name = nameOf(program);
    SCOPED_TRACE(name);
    testsupport::ScopedTempDir dir;
    fill(dir.path());
    const Tree before = treeOf(dir.path());

    const testsupport::RunResult help = testsupport::runProgram(program, {"--help"}, dir.path());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: " + name, 0), 0u) << help.out;
    EXPECT_TRUE(help.out.ends_with("  --help     print this help and exit\n"
                                   "  --version  print the version and exit\n"
                                   "The manual: man " + name + "\n"))
        << help.out;
    for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      EXPECT_LT(end - start, 80u) << "a line too long for a terminal: "
                                  << help.out.substr(start, end - start);
    }
    EXPECT_EQ(treeOf(dir.path()), before);

    const testsupport::RunResult version =
        testsupport::runProgram(program, {"--version"}, dir.path());
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, name + " " KIT_VERSION "\n");
    EXPECT_EQ(treeOf(dir.path()), before);
  }
}

// The help of the adapters and of the visualizer, the text that an organiser setting up a judge
// reads, compared whole with its expected copy in tests/help/: a change to it is made in both
// places, and so seen.
TEST(CommonOptions, TheAdaptersHelpIsTheExpectedText) {
  std::vector<std::string> adapters;
  for (const std::string& program : programs()) {
    const std::string name = nameOf(program);
    if (name.starts_with("clearjudge-") || name == "clearview") adapters.push_back(program);
  }
  ASSERT_EQ(adapters.size(), 5u);
  for (const std::string& program : adapters) {
    const std::string name = nameOf(program);
    SCOPED_TRACE(name);
    testsupport::ScopedTempDir dir;
    const std::string expectedPath = HELP_DIR "/" + name + ".txt";
    EXPECT_EQ(testsupport::runProgram(program, {"--help"}, dir.path()).out,
              testsupport::readFile(expectedPath))
        << "a help changed on purpose goes into " << expectedPath;
  }
}

// An answer that cannot be written is not a success: the program's failure status, and one
// line that says why.
TEST(CommonOptions, AnAnswerThatCannotBeWrittenFails) {
  if (testsupport::underLauncher()) GTEST_SKIP() << "/dev/full is Linux's";
  for (const std::string& program : programs()) {
    const std::string name = nameOf(program);
    SCOPED_TRACE(name);
    testsupport::ScopedTempDir dir;
    const testsupport::RunResult run = testsupport::runTool(
        "/bin/sh", {"-c", "exec \"$0\" --version > /dev/full", program}, dir.path());
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err, name + ": standard output: No space left on device\n");
  }
}

TEST(CommonOptions, AnOptionBesideOtherArgumentsIsNotAnswered) {
  for (const std::string& program : programs()) {
    if (nameOf(program) != "clearjudge") continue;
    // clearjudge ignores its arguments, as it always did: it judges.
    testsupport::ScopedTempDir dir;
    fill(dir.path());
    const testsupport::RunResult run =
        testsupport::runProgram(program, {"--version", "--help"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(testsupport::readFile(dir.path() + "/bank.err"), "Cleaning OK!\r\n");
  }
}

}  // namespace
