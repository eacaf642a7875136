/*
 * Lets the environment point the tests at programs in another directory and name a launcher
 * command.
 */
#include "testsupport/program_under_test.h"

#include <cstdlib>
#include <sstream>

namespace testsupport {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// With KIT_PROGRAM_DIR=/d and KIT_PROGRAM_SUFFIX=.exe, /build/prog becomes /d/prog.exe; without
// the directory the suffix is ignored.
std::string programUnderTest(const std::string& builtPath) {
  const std::string dir = environment("KIT_PROGRAM_DIR");
  if (dir.empty()) return builtPath;
  const std::string::size_type slash = builtPath.rfind('/');
  const std::string name = slash == std::string::npos ? builtPath : builtPath.substr(slash + 1);
  return dir + "/" + name + environment("KIT_PROGRAM_SUFFIX");
}

std::vector<std::string> launcher() {
  std::istringstream words(environment("KIT_LAUNCHER"));
  std::vector<std::string> result;
  // Splits at whitespace and knows no quoting, so a path with a space becomes two words.
  for (std::string word; words >> word;) result.push_back(word);
  return result;
}

bool underLauncher() { return !launcher().empty(); }

}  // namespace testsupport
