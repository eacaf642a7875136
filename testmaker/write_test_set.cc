#include "write_test_set.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace testmaker {

namespace {

namespace fs = std::filesystem;

// Messages name paths with "/" on every platform (generic_string), as the Linux build does.

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = path.generic_string() + ": cannot write";
    return false;
  }
  return true;
}

// Empties the group folder `folder` of the tests of an earlier run, creating it if need be.
bool prepare(const fs::path& folder, std::string& error) {
  std::error_code failure;
  fs::create_directories(folder, failure);
  if (!failure) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
      const fs::path extension = entry.path().extension();
      if (extension == ".in" || extension == ".ans") fs::remove(entry.path(), failure);
      if (failure) break;
    }
  }
  if (failure) {
    error = folder.generic_string() + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace

bool writeTestSet(const std::vector<Test>& tests, const std::string& dir, std::string& error) {
  std::set<std::string> prepared;
  for (const Test& test : tests) {
    const fs::path folder = fs::path(dir) / test.group;
    if (prepared.insert(test.group).second && !prepare(folder, error)) return false;
    if (!writeFile(folder / (test.name + ".in"), test.input, error) ||
        !writeFile(folder / (test.name + ".ans"), test.answer, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace testmaker
