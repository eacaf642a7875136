#ifndef ADAPTERS_MESSAGE_H_
#define ADAPTERS_MESSAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace adapters {

// Every message an adapter hands to a judge is one line of printable ASCII: judges show it in
// web pages and logs, cut it at line ends, or take its first line as the whole story.

/// The longest file label, in bytes: a path is cut so that a message about it stays short.
inline constexpr std::size_t kLabelMax = 60;

/// Returns how messages name the file at `path`: the path with every byte outside printable
/// ASCII (32..126) written as '?', and a path longer than kLabelMax bytes cut to "..." and its
/// last bytes, which hold the file's own name.
std::string fileLabel(std::string_view path);

/// Returns `text` as one line of printable ASCII: every byte outside 32..126 (line ends
/// included) becomes '?'.
std::string oneLine(std::string_view text);

}  // namespace adapters

#endif  // ADAPTERS_MESSAGE_H_
