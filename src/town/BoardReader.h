// Reading a message board as the game reads it: value by value, a piece of the file at a time,
// so that a board of any length is read in the same small memory.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Values.h"

namespace wayfarers {

class WorldFiles;

inline constexpr std::size_t BOARD_PIECE = 64 * 1024;  // bytes read from the board at a time

// Reads a board file with the cutting rule of every data file: a value ends at a comma or a line
// end; one that starts with a double quote runs to the next double quote and may hold commas and
// line ends. The board ends at the end of the file or at the old end-of-file mark (character 26)
// where a value would start. Values longer than no game text comes near are cut.
class BoardReader {
public:
    BoardReader(const WorldFiles& files, std::string_view fileName, std::size_t pieceSize = BOARD_PIECE);

    // Reads the next value as text; false (and `out` unchanged) at the board's end.
    bool readText(std::string& out);
    // Reads the next value as a decimal number, as the game's numbers are read.
    bool read(int16_t& out);
    // True when nothing but blanks and line ends is left before the board's end.
    bool atEnd();

    // How the value read last stood in the file, for the world checker.
    const ValueShape& lastShape() const { return shape_; }
    // Whether a piece of the file could not be read (the board then ends there), and why.
    bool readFailed() const { return readFailed_; }
    const std::string& readFailure() const { return readFailure_; }

private:
    int peek();
    void advance();
    // Takes the character at hand as part of the value's raw form; `value` keeps it when given.
    void take(std::string* value);
    void skipBlanksAndLineEnds();
    void refill();

    const WorldFiles& files_;
    std::string fileName_;
    std::size_t pieceSize_;
    std::string piece_;
    std::size_t position_ = 0;
    std::uintmax_t offset_ = 0;
    bool finished_ = false;
    bool readFailed_ = false;
    std::string readFailure_;
    std::uintmax_t line_ = 1;
    ValueShape shape_;
};

}  // namespace wayfarers
