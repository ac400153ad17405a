// Writing a whole text to a file descriptor, however the system splits the writing.
#pragma once

#include <string_view>

namespace wayfarers {

// Writes all of `bytes`, going on after a write cut short or interrupted by a signal. False when a
// write fails: errno says why (ENOSPC when the system wrote nothing and gave no reason). Safe in a
// signal handler: it calls nothing but write.
bool writeWhole(int descriptor, std::string_view bytes) noexcept;

}  // namespace wayfarers
