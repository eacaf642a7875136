/*
 * Replaces system error texts at the ends of lines, so that output can be compared across C
 * libraries. maskSystemErrors() walks the text line by line and asks isSystemErrorText() about
 * what follows the last ": ".
 */
#include "testsupport/system_error.h"

#include <cstring>
#include <set>
#include <string_view>

#include "testsupport/program_under_test.h"

namespace testsupport {

namespace {

// Every error text of this machine's C library, and the start of its text for an unknown one.
bool isSystemErrorText(std::string_view tail) {
  // Built once, on the first call. std::less<> allows lookup by string_view without building a
  // string.
  static const std::set<std::string, std::less<>> texts = [] {
    std::set<std::string, std::less<>> all;
    for (int error = 1; error < 256; ++error) all.insert(std::strerror(error));
    return all;
  }();
  return texts.contains(tail) || tail.starts_with("Unknown error");
}

}  // namespace

std::string maskSystemErrors(const std::string& text) {
  if (!underLauncher()) return text;
  std::string masked;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t colon = line.rfind(": ");
    if (colon != std::string_view::npos && isSystemErrorText(line.substr(colon + 2))) {
      masked.append(line.substr(0, colon + 2)).append("<system error>");
    } else {
      masked.append(line);
    }
    // A last line without a newline gets none, so unmasked text comes back byte for byte.
    if (end != std::string_view::npos) masked.push_back('\n');
  }
  return masked;
}

}  // namespace testsupport
