/*
 * Turns text into one line of printable ASCII, and a long path into its tail.
 */
#include "message.h"

namespace adapters {

namespace {

constexpr std::string_view kCutMark = "...";

bool isPrintable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

std::string oneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (!isPrintable(c)) c = '?';
  }
  return line;
}

std::string fileLabel(std::string_view path) {
  if (path.size() <= kLabelMax) return oneLine(path);
  std::string label(kCutMark);
  // Cutting before masking is exact, since oneLine keeps the length: 60 - 3 leaves the last 57
  // bytes.
  label += oneLine(path.substr(path.size() - (kLabelMax - kCutMark.size())));
  return label;
}

}  // namespace adapters
