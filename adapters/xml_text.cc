/*
 * Copies text byte by byte, replacing what XML would take as markup or forbid.
 */
#include "xml_text.h"

namespace adapters {

std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        // Without the cast, bytes from 128 up would be negative where char is signed and turn into
        // '.'.
        escaped += static_cast<unsigned char>(c) < 32 ? '.' : c;
    }
  }
  return escaped;
}

}  // namespace adapters
