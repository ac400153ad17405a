// The screen's writes as plain lines of text, for a screen reader or a script: every line the game
// prints is one line out, in the order printed, without cursor moves, colours or clearing.
#pragma once

#include <string>
#include <string_view>

#include "platform/Screen.h"
#include "platform/TextOutput.h"

namespace wayfarers {

// Follows the screen and writes its lines to `output`, in UTF-8 or, without `unicode`, with the
// ASCII stand-ins of code page 437. How the game's ways of writing come out:
// - a line end ends the line; trailing blanks are left off;
// - clearing the text window (or the screen) is one empty line, however often it comes in a row;
// - a move of the cursor to another row, or back along the row, ends the line and starts a new
//   one without the blanks before it (the title comes out as its own line); a move further along
//   the same row is that many blanks, so the columns of a table stay apart;
// - a line begun by a move that holds nothing but blanks is left out: it only rubs out what was
//   on the screen (the "Press any key." prompt once a key is pressed);
// - a line described in words (a bar of blocks) comes out as its words;
// - control bytes come out as blanks, so no text from the world's files reaches the player's
//   terminal as an escape sequence.
class PlainLines : public ScreenFollower {
public:
    PlainLines(TextOutput& output, bool unicode) : output_(output), unicode_(unicode) {}

    void setUnicode(bool unicode) { unicode_ = unicode; }

    // Whether the echo of what the player types is written: not where the player's terminal shows
    // the typing itself, and never for typing that does not show on the screen (a password).
    void showTyping(bool shown) { typingShown_ = shown; }
    // The player's Enter has ended the open line on the player's terminal (one that shows what is
    // typed): the line end the game writes next is not written again.
    void lineEndedByPlayer();
    // Writes what there is of the open line without ending it (a prompt, before the game waits),
    // and flushes the output.
    void flush();
    // Ends a line left open, and flushes the output (at the end of the program).
    void finish();

    void printed(std::string_view cp437Text) override;
    void typed(std::string_view cp437Text) override;
    void typingErased() override;
    void lineEnded() override;
    void moved(int fromRow, int fromColumn, int row, int column) override;
    void cleared() override;
    void described(std::string_view words) override;

private:
    bool lineHasText() const { return lineStarted_ || !pending_.empty(); }
    // Writes the bytes in the output's characters.
    void write(std::string_view cp437Text);
    // Resets what is known of the current line once it has ended.
    void forgetLine();

    TextOutput& output_;
    bool unicode_;
    std::string pending_;       // the current line's bytes not yet written
    bool lineStarted_ = false;  // part of the current line is written already (a prompt)
    bool positioned_ = false;   // the current line began with a move of the cursor
    bool describing_ = false;   // the rest of the line is the words given; what is printed is not
    bool typingShown_ = true;
    bool endedByPlayer_ = false;  // the next line end, with nothing printed before it, is written
    bool emptyLineLast_ = true;   // the last line written is empty (nothing is written yet, either)
};

}  // namespace wayfarers
