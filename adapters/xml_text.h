#ifndef ADAPTERS_XML_TEXT_H_
#define ADAPTERS_XML_TEXT_H_

#include <string>
#include <string_view>

namespace adapters {

/// Returns `text` fit for XML character data or a quoted attribute value: '&', '<', '>' and
/// '"' as entity references, the control bytes 0-31 (which XML 1.0 forbids or would turn into
/// line breaks) as '.', every other byte as it is.
std::string xmlEscaped(std::string_view text);

}  // namespace adapters

#endif  // ADAPTERS_XML_TEXT_H_
