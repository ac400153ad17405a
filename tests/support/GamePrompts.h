// The game's prompts that the tests of whole runs wait at.
#pragma once

#include <string_view>

namespace wayfarers::testing {

inline constexpr std::string_view TITLE_PROMPT = "Press Z to skip intro, or any key to continue.";
inline constexpr std::string_view DAY_QUESTION = "Increase day by one?";
inline constexpr std::string_view MENU_PROMPT = "What do you want to do?";

}  // namespace wayfarers::testing
