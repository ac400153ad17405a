// UTF-8: a character appended to a text as its bytes.
#pragma once

#include <string>

namespace wayfarers {

// Appends the UTF-8 bytes of a Unicode character (one to four).
void appendUtf8(std::string& text, char32_t character);

}  // namespace wayfarers
