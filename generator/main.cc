// gridmaker: writes the grid test, seeded from the clock, into "bank.in6" in the current
// directory. Arguments are ignored; nothing is printed unless the file cannot be written.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "checker/program_start.h"
#include "grid_writer.h"
#include "random_source.h"
#include "replace_file.h"

namespace {

constexpr const char* kOutputName = "bank.in6";
constexpr int kExitSuccess = 0;
constexpr int kExitWriteFailed = 2;

constexpr platform::ProgramHelp kHelp{
    "gridmaker",
    "usage: gridmaker\n"
    "Writes a test of 2500 banks, a 50x50 grid whose rows and columns are closed\n"
    "cycles of debts with random amounts seeded by the clock, into bank.in6 in the\n"
    "current directory. Exit status 0 once it is written; 2, with one line on\n"
    "standard error, when it cannot be. Arguments are ignored, but for one of these\n"
    "alone:\n"};

std::array<char, generator::kMaxGridTestBytes> buffer;

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitWriteFailed);
  if (start.exitStatus) return *start.exitStatus;
  generator::RandomSource random;
  // The seed is the calendar time in whole seconds, of which the state keeps the low 32 bits.
  random.seed(static_cast<uint32_t>(std::time(nullptr)));

  const std::size_t size = generator::writeGridTest(random, buffer);
  const generator::ReplaceOutcome outcome =
      generator::replaceFile(kOutputName, std::string_view(buffer.data(), size));
  switch (outcome.fault) {
    case generator::ReplaceFault::kNone:
      return kExitSuccess;
    case generator::ReplaceFault::kTemporaryFile:
      if (outcome.temporaryName.empty()) {
        std::fprintf(stderr, "gridmaker: the temporary file for %s: %s\n", kOutputName,
                     std::strerror(outcome.error));
      } else {
        std::fprintf(stderr, "gridmaker: the temporary file %s: %s\n",
                     outcome.temporaryName.c_str(), std::strerror(outcome.error));
      }
      break;
    case generator::ReplaceFault::kTarget:
      std::fprintf(stderr, "gridmaker: %s: %s\n", kOutputName, std::strerror(outcome.error));
      break;
    case generator::ReplaceFault::kReplaced:
      std::fprintf(stderr, "gridmaker: %s was replaced while it was being put in place\n",
                   kOutputName);
      break;
  }
  return kExitWriteFailed;
}
