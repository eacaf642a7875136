/*
 * Writes and reads back the record of the files left in the output folder. parseManifest takes in
 * the text that formatManifest puts out and gives up at the first line out of form, with
 * readNumber checking the figures and isGroupFilePath the path. The folder inspection then
 * compares digestOf a file's present bytes with the recorded digest to see whether the file has
 * changed.
 */
#include "manifest.h"

#include <cinttypes>
#include <cstdio>

namespace testmaker {

namespace {

constexpr std::string_view kHeader =
    "# testmaker: the files it wrote here (path, size, FNV-1a hash of the bytes)";

// Reads `text` as an unsigned number in `base` (10, or 16 in lower case); false when it is
// empty, holds anything but the base's digits or exceeds 64 bits.
bool readNumber(std::string_view text, unsigned base, std::uint64_t& value) {
  // The largest 64-bit value has 20 decimal or 16 hexadecimal digits, so longer text is refused
  // unread.
  if (text.empty() || text.size() > (base == 16 ? 16u : 20u)) return false;
  value = 0;
  for (const char c : text) {
    unsigned digit;
    if (unsigned(c - '0') <= 9u) {
      digit = unsigned(c - '0');
    } else if (base == 16 && unsigned(c - 'a') <= 5u) {
      digit = unsigned(c - 'a') + 10u;
    } else {
      return false;
    }
    // Tested before the multiplication, which would wrap silently. After the 19 digits
    // 1844674407370955161 a final 5 still passes and gives 2^64-1, while a final 6 lowers the
    // bound to 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / base) return false;
    value = value * base + digit;
  }
  return true;
}

}  // namespace

FileDigest digestOf(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  // The cast keeps a byte above 0x7f from being sign-extended into the upper bits where char is
  // signed, which would make the hash depend on the platform.
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
  return {bytes.size(), hash};
}

bool isGroupFilePath(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view group = path.substr(0, slash);
  const std::string_view name = path.substr(slash + 1);
  return (group == "sample" || group == "secret") && !name.empty() && name != "." &&
         name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

std::string formatManifest(const Manifest& manifest) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [path, digest] : manifest) {
    // The longest case needs 40 bytes: two spaces, 20 digits, 16 digits, the line end and the
    // terminating null.
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %" PRIu64 " %016" PRIx64 "\n", digest.size,
                  digest.hash);
    text += path;
    text += numbers;
  }
  return text;
}

bool parseManifest(std::string_view text, Manifest& manifest) {
  manifest.clear();
  if (!text.starts_with(kHeader) || text.substr(kHeader.size(), 1) != "\n") return false;
  text.remove_prefix(kHeader.size() + 1);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // The fields are split off from the right, so a path may itself hold spaces: in "secret/a b.in
    // 7 HASH" the last two spaces are the separators.
    const std::size_t second = line.rfind(' ');
    // A space at position 0 is ruled out first, since second - 1 would wrap round and make rfind
    // search the whole line again.
    const std::size_t first = second == std::string_view::npos || second == 0
                                  ? std::string_view::npos
                                  : line.rfind(' ', second - 1);
    if (first == std::string_view::npos) return false;
    const std::string_view path = line.substr(0, first);
    FileDigest digest;
    // The hash must have exactly the 16 digits that the zero-padded format writes. The insertion
    // comes last, so only a line that passed the other checks is stored; after a false return the
    // map may still hold the lines before it.
    if (!isGroupFilePath(path) ||
        !readNumber(line.substr(first + 1, second - first - 1), 10, digest.size) ||
        line.size() - second - 1 != 16 || !readNumber(line.substr(second + 1), 16, digest.hash) ||
        !manifest.emplace(std::string(path), digest).second) {
      return false;
    }
  }
  return true;
}

}  // namespace testmaker
