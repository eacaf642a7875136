// clearview: draws for the jury what a judging leaves at each bank, as one SVG picture.
//
//   clearview TEST [ANSWER] > picture.svg
//   clearview <input> <answer> <feedback_dir> [arguments] < team_output
//
// The first form draws the test alone (each bank's net position), or the answer ANSWER ("-":
// standard input) judged against it, on standard output. The second is the output visualizer's
// convention of the problem package format: the contestant's answer on standard input, the
// jury's <answer> required but never read, the picture written as <feedback_dir>/judgeimage.svg.
// Both judge by the adapters' rules with the adapters' own code, so a picture never says other
// than clearjudge-kattis on the same files. Exit status 0 once the picture is written, whatever
// the verdict; 2, with one line on stderr and no picture, when the test is broken, a file cannot
// be read or written, or the arguments are wrong.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "file_io.h"
#include "judge_files.h"
#include "message.h"
#include "picture.h"
#include "program_start.h"

namespace {

constexpr int kExitDrawn = 0;
constexpr int kExitFailure = 2;

constexpr const char* kUsage =
    "usage: clearview TEST [ANSWER] > picture.svg, or clearview <input> <answer> <feedback_dir> "
    "[arguments] < team_output";

constexpr platform::ProgramHelp kHelp{
    "clearview",
    "usage: clearview TEST [ANSWER] > picture.svg\n"
    "       clearview <input> <answer> <feedback_dir> [arguments] < team_output\n"
    "Draws what a judging leaves at each bank as an SVG picture: the test alone\n"
    "(each bank's net position), or the answer ANSWER (-: standard input) judged\n"
    "against it by the adapters' rules, on standard output. With three arguments\n"
    "or more, the output visualizer of a problem package: the answer on standard\n"
    "input, the picture written as <feedback_dir>/judgeimage.svg. Exit status 0\n"
    "once the picture is written; 2, with one line on standard error, when the\n"
    "test is broken or a file cannot be read or written. Options:\n"};

// The table the judging leaves its positions in: large, so kept statically.
checker::AccountTables accounts;

int fail(std::string_view message) {
  adapters::writeAll(STDERR_FILENO, "clearview: " + adapters::oneLine(message) + "\n");
  return kExitFailure;
}

// The test a judge means by `input`. BAPCtools main names it by a path relative to its own
// working directory but runs the visualizer in the feedback folder, where that path leads
// nowhere; by the package format's layout the test NAME.in lies beside the jury's NAME.ans, whose
// path it gives in full. So a relative `input` that is not there is taken from beside `answer`
// when a file of its very name is there, and never otherwise.
std::string testPathOf(const char* input, const char* answer) {
  const std::string_view given(input);
  const std::string_view jury(answer);
  const auto nameStart = [](std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
  };
  const std::string_view name = given.substr(nameStart(given));
  const bool absolute =
      given.starts_with('/') || given.starts_with('\\') || (given.size() > 1 && given[1] == ':');
  if (absolute || !name.ends_with(".in") || !jury.ends_with(".ans") ||
      jury.substr(nameStart(jury)) != std::string(name.substr(0, name.size() - 3)) + ".ans" ||
      ::access(input, F_OK) == 0 || errno != ENOENT) {
    return input;
  }
  std::string beside(jury.substr(0, nameStart(jury)));
  beside += name;
  struct stat status;
  if (::stat(beside.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return input;
  return beside;
}

std::string inDirectory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (path.back() != '/') path += '/';
  return path += name;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
  if (start.exitStatus) return *start.exitStatus;
  const bool visualizer = argc >= 4;
  if (argc < 2 || (visualizer && argv[3][0] == '\0')) return fail(kUsage);
  const char* const answer = visualizer ? nullptr : argc == 3 ? argv[2] : nullptr;
  const bool fromStandardInput = visualizer || (argc == 3 && std::string_view(argv[2]) == "-");
  if (fromStandardInput && start.inputWasClosed) {
    return fail("standard input: closed: no contestant's output to read");
  }

  const std::string test = visualizer ? testPathOf(argv[1], argv[2]) : argv[1];
  viewer::Scene scene;
  scene.withAnswer = argc >= 3;
  scene.outcome = !scene.withAnswer
                      ? adapters::loadTestFile(test.c_str(), accounts)
                      : adapters::judgeFiles({test.c_str(), visualizer ? argv[2] : nullptr,
                                              fromStandardInput ? nullptr : answer},
                                             accounts);
  if (scene.outcome.failed()) return fail(scene.outcome.detail);
  scene.rests = viewer::Rests(accounts.exact, scene.outcome.bankCount);
  const std::string picture = viewer::drawPicture(scene);

  if (!visualizer) {
    if (!adapters::writeAll(STDOUT_FILENO, picture)) {
      return fail(std::string("standard output: cannot write: ") + std::strerror(errno));
    }
    return kExitDrawn;
  }
  const std::string path = inDirectory(argv[3], "judgeimage.svg");
  if (const int error = adapters::writeWholeFile(path, picture); error != 0) {
    return fail(adapters::fileLabel(path) + ": cannot write: " + std::strerror(error));
  }
  return kExitDrawn;
}
