// The 16 console colours by the numbers the screens, the board and the data files use.
#pragma once

namespace wayfarers {

// The PC's text colours: 0..7 the dark ones, 8..15 their bright forms.
constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_BLUE = 1;
constexpr int COLOUR_GREEN = 2;
constexpr int COLOUR_CYAN = 3;
constexpr int COLOUR_RED = 4;
constexpr int COLOUR_MAGENTA = 5;
constexpr int COLOUR_BROWN = 6;  // a dark yellow on most terminals
constexpr int COLOUR_LIGHT_GREY = 7;
constexpr int COLOUR_DARK_GREY = 8;
constexpr int COLOUR_LIGHT_BLUE = 9;
constexpr int COLOUR_LIGHT_GREEN = 10;
constexpr int COLOUR_LIGHT_CYAN = 11;
constexpr int COLOUR_LIGHT_RED = 12;
constexpr int COLOUR_LIGHT_MAGENTA = 13;
constexpr int COLOUR_YELLOW = 14;
constexpr int COLOUR_WHITE = 15;

constexpr int COLOUR_COUNT = 16;

}  // namespace wayfarers
