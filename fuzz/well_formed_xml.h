#ifndef FUZZ_WELL_FORMED_XML_H_
#define FUZZ_WELL_FORMED_XML_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A plain checker of well-formed XML 1.0, for the documents the kit writes: an optional XML
// declaration, then one root element, with elements, attributes in double quotes, character
// data and the five predefined entity references (or a decimal or hexadecimal character
// reference); no comment, CDATA section, processing instruction or document type, which the
// kit never writes and which the checker therefore refuses, as it refuses a bare '>' in
// character data, which XML allows but the kit always escapes. Every byte must be printable
// ASCII, a tab, a line feed or a carriage return: anything else is either not allowed by XML
// or would have to be valid UTF-8.

/// Returns why `doc` is not well-formed, or an empty string when it is.
inline std::string xmlFault(std::string_view doc) {
  std::size_t at = 0;
  const auto fault = [&at](const char* what) {
    return std::string(what) + " at byte " + std::to_string(at);
  };
  for (const char c : doc) {
    const auto byte = static_cast<unsigned char>(c);
    if (!(byte >= 32 && byte <= 126) && c != '\t' && c != '\n' && c != '\r') {
      return fault("a byte outside printable ASCII");
    }
  }
  const auto isNameStart = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
  };
  const auto isName = [&isNameStart](char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  };
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const auto skipSpace = [&] {
    while (at < doc.size() && isSpace(doc[at])) ++at;
  };
  const auto name = [&]() -> std::string_view {
    const std::size_t start = at;
    if (at >= doc.size() || !isNameStart(doc[at])) return {};
    while (at < doc.size() && isName(doc[at])) ++at;
    return doc.substr(start, at - start);
  };
  // A reference after its '&': one of the five entities, or a character reference.
  const auto reference = [&]() -> bool {
    const std::size_t end = doc.find(';', at);
    if (end == std::string_view::npos) return false;
    const std::string_view ref = doc.substr(at, end - at);
    at = end + 1;
    if (ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos") return true;
    if (ref.size() < 2 || ref[0] != '#') return false;
    const bool hex = ref[1] == 'x';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    return std::all_of(digits.begin(), digits.end(), [hex](char d) {
      return (d >= '0' && d <= '9') || (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')));
    });
  };
  // The attributes of a tag, up to its '>' or "/>"; false on a fault.
  const auto attributes = [&](std::vector<std::string_view>& seen) -> bool {
    for (;;) {
      const std::size_t before = at;
      skipSpace();
      if (at >= doc.size()) return false;
      if (doc[at] == '>' || doc[at] == '/' || doc[at] == '?') return true;
      if (at == before) return false;  // attributes are set apart by white space
      const std::string_view attribute = name();
      if (attribute.empty()) return false;
      for (const std::string_view other : seen) {
        if (other == attribute) return false;
      }
      seen.push_back(attribute);
      skipSpace();
      if (at >= doc.size() || doc[at] != '=') return false;
      ++at;
      skipSpace();
      if (at >= doc.size() || doc[at] != '"') return false;
      ++at;
      while (at < doc.size() && doc[at] != '"') {
        if (doc[at] == '<') return false;
        if (doc[at] == '&') {
          ++at;
          if (!reference()) return false;
        } else {
          ++at;
        }
      }
      if (at >= doc.size()) return false;
      ++at;
    }
  };

  if (doc.starts_with("<?xml")) {
    at = 5;
    std::vector<std::string_view> seen;
    if (!attributes(seen) || !doc.substr(at).starts_with("?>")) {
      return fault("a broken XML declaration");
    }
    at += 2;
  }
  std::vector<std::string_view> open;
  bool rootSeen = false;
  while (at < doc.size()) {
    const char c = doc[at];
    if (c == '<') {
      ++at;
      if (at < doc.size() && doc[at] == '/') {
        ++at;
        const std::string_view closing = name();
        skipSpace();
        if (open.empty() || closing != open.back()) return fault("an end tag that closes nothing");
        if (at >= doc.size() || doc[at] != '>') return fault("a broken end tag");
        ++at;
        open.pop_back();
        continue;
      }
      if (open.empty() && rootSeen) return fault("a second root element");
      const std::string_view element = name();
      if (element.empty()) return fault("a '<' that begins no tag");
      std::vector<std::string_view> seen;
      if (!attributes(seen)) return fault("a broken tag");
      rootSeen = true;
      if (doc[at] == '/') {
        if (!doc.substr(at).starts_with("/>")) return fault("a broken empty tag");
        at += 2;
      } else if (doc[at] == '>') {
        ++at;
        open.push_back(element);
      } else {
        return fault("a broken tag");
      }
      continue;
    }
    if (open.empty()) {
      if (!isSpace(c)) return fault("character data outside the root element");
      ++at;
      continue;
    }
    if (c == '>') return fault("a '>' in character data");
    ++at;
    if (c == '&' && !reference()) return fault("a broken reference");
  }
  if (!rootSeen) return fault("no root element");
  if (!open.empty()) return fault("an element left open");
  return {};
}

}  // namespace fuzz

#endif  // FUZZ_WELL_FORMED_XML_H_
