// The screen's writes as plain lines: what each way of writing to the screen comes out as.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/PlainLines.h"
#include "platform/Screen.h"
#include "platform/TextOutput.h"

using namespace wayfarers;

namespace {

// Code page 437's full block, the byte the bars are drawn with. It is cast because a string holds
// char.
constexpr char FULL_BLOCK_BYTE = static_cast<char>(219);

// A screen with the text window of play, followed by plain lines kept in memory.
struct Followed {
    // The flag chooses between code page glyphs written as Unicode and ASCII replacements for
    // them. After follow, the screen passes its writes on to lines.
    explicit Followed(bool unicode = true) : lines(output, unicode) {
        screen.setTextWindow(10, 30);
        screen.follow(&lines);
    }
    std::string text() {
        // Flushing first puts out an open line as it stands, so a prompt with no line end still
        // appears.
        lines.flush();
        return output.text();
    }
    Screen screen;
    TextOutput output;
    PlainLines lines;
};

struct Case {
    const char* what;
    std::function<void(Screen&)> write;
    const char* expected;
};

void check(const Case& c, bool unicode = true) {
    // Each case gets a fresh screen and output, so no open line or clearing carries into the next
    // case.
    Followed f(unicode);
    c.write(f.screen);
    EXPECT_EQ(f.text(), c.expected) << c.what;
}

}  // namespace

TEST(PlainLines, EveryLineOnceInTheOrderPrinted) {
    const Case cases[] = {
        {"a line end ends the line, trailing blanks left off",
         [](Screen& s) {
             // Trailing blanks are dropped when the line ends, while the double blanks between the
             // joined prints stay.
             s.print("SKILLS:   ");
             s.endLine();
             s.print("You have ");
             s.print(" 1000 ");
             s.print(" gold.");
             s.endLine();
         },
         "SKILLS:\nYou have  1000  gold.\n"},
        {"a line longer than the screen stays one line",
         [](Screen& s) {
             s.print(std::string(100, 'x'));
             s.endLine();
         },
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"},
        {"scrolling loses nothing",
         [](Screen& s) {
             // Twenty-five lines overflow the 21 rows of window 10 to 30, so the screen scrolls,
             // yet the output holds each line once.
             for (int i = 0; i < 25; ++i) {
                 s.print(std::to_string(i));
                 s.endLine();
             }
         },
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n"},
        {"an empty line stays",
         [](Screen& s) {
             s.print("a");
             s.endLine();
             s.endLine();
             s.print("b");
             s.endLine();
         },
         "a\n\nb\n"},
        {"a prompt ends without a line end", [](Screen& s) { s.print("Choose player number "); },
         "Choose player number "},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlainLines, ClearingIsOneEmptyLine) {
    const Case cases[] = {
        {"a clearing between two lines",
         [](Screen& s) {
             s.print("before");
             s.endLine();
             s.clearTextWindow();
             s.print("after");
             s.endLine();
         },
         "before\n\nafter\n"},
        {"clearings in a row are one",
         [](Screen& s) {
             s.print("before");
             s.endLine();
             s.clearTextWindow();
             s.clearTextWindow();
             // Two clearings and a reset still give a single empty line between the texts.
             s.reset();
             s.print("after");
             s.endLine();
         },
         "before\n\nafter\n"},
        {"a clearing ends an open line first",
         [](Screen& s) {
             s.print("half");
             // The open line is ended before the empty line, and the last print stays open with no
             // line end.
             s.clearTextWindow();
             s.print("after");
         },
         "half\n\nafter"},
        {"nothing before the first line",
         [](Screen& s) {
             // A clearing before anything is written gives no empty line.
             s.clearTextWindow();
             s.print("first");
             s.endLine();
         },
         "first\n"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlainLines, PositionedTextIsALineOfItsOwn) {
    const Case cases[] = {
        {"the title: each positioned text its own line, without the blanks before it",
         [](Screen& s) {
             s.reset();
             // Text placed at column 10 comes out without the blanks to its left.
             s.locate(5, 10);
             s.print("WAYFARERS");
             s.endLine();
             s.locate(14, 1);
             s.print("Press Z to skip intro, or any key to continue.");
             s.endLine();
             s.locate(25, 1);
             s.print("LOADING...");
             s.endLine();
         },
         "WAYFARERS\nPress Z to skip intro, or any key to continue.\nLOADING...\n"},
        {"a move along the same row keeps the columns of a table apart",
         [](Screen& s) {
             s.locate(18, 1);
             s.print("Weapon     ");
             s.print(" 12 ");
             // The move fills columns 16 and 17 with blanks. With the prints' own blanks, that
             // gives four blanks between 12 and 5.
             s.locate(18, 18);
             s.print(" 5 ");
             s.locate(18, 30);
             s.print("(STR):  10 ");
             s.endLine();
         },
         "Weapon      12    5          (STR):  10\n"},
        {"a move to another row ends the line; one back along the row too",
         [](Screen& s) {
             s.print("INT:  12");
             // A move to another row ends the open line, and the text there starts without leading
             // blanks.
             s.locate(12, 13);
             s.print("Level:  3");
             // A move back to column 1 of the same row also ends the line rather than writing over
             // it.
             s.locate(12, 1);
             s.print("left");
             s.endLine();
         },
         "INT:  12\nLevel:  3\nleft\n"},
        {"the second column of a list comes after the first",
         [](Screen& s) {
             s.locate(11, 1);
             s.print(" 1 :Aldric");
             s.locate(12, 1);
             s.print(" 2 :EMPTY");
             // Row 11 already has text, but the new text is not merged with it; lines come out in
             // the order printed.
             s.locate(11, 40);
             s.print(" 3 :Mirela");
             s.locate(12, 40);
             s.print(" 4 :EMPTY");
             // This move to another row is what ends " 4 :EMPTY" with a line end, since nothing is
             // printed after it.
             s.locate(13, 1);
         },
         " 1 :Aldric\n 2 :EMPTY\n 3 :Mirela\n 4 :EMPTY\n"},
        {"blanks printed at a move only rub out what the screen showed",
         [](Screen& s) {
             s.print("Press any key.");
             s.endLine();
             s.locate(10, 1);
             // Fourteen blanks, the length of "Press any key.", over text already shown give no
             // line, and the next line end adds no empty line.
             s.print(std::string(14, ' '));
             s.endLine();
             s.locate(10, 1);
             s.print("next");
             s.endLine();
         },
         "Press any key.\nnext\n"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlainLines, ADescribedLineIsItsWords) {
    const Case cases[] = {
        {"a bar is its numbers",
         [](Screen& s) {
             // Given before the bar is drawn, the words stand for the whole line, so the printed
             // number and blocks never appear.
             s.describeLine("Health: 57 of 100");
             s.print("Health: ");
             s.print(" 57 ");
             s.print(std::string(11, FULL_BLOCK_BYTE));
             s.locate(10, 60);  // a move along the row adds nothing to the words
             s.print(std::string(9, FULL_BLOCK_BYTE));
             s.endLine();
             s.print("Mana:    0 None");
             s.endLine();
         },
         "Health: 57 of 100\nMana:    0 None\n"},
        {"what was printed before the words stays",
         [](Screen& s) {
             s.print("Day: 3 ");
             // Given mid-line, the words replace only what follows, and "Day: 3 " printed earlier
             // stays.
             s.describeLine("12 of 20");
             s.print(std::string(3, FULL_BLOCK_BYTE));
             s.endLine();
         },
         "Day: 3 12 of 20\n"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlainLines, CharactersOfTheCodePageAndNoControlBytes) {
    const Case cases[] = {
        {"letters and lines of code page 437", [](Screen& s) { s.print("Caf\x82 \xcd\xcd"); }, "Café ══"},
        {"control bytes from a world file are blanks", [](Screen& s) { s.print("a\x1b[2Jb\x07\x0d"); }, "a [2Jb  "},
    };
    for (const Case& c : cases) check(c);
    // Without Unicode, the same bytes give e and =.
    check({"ASCII stand-ins without Unicode", [](Screen& s) { s.print("Caf\x82 \xcd"); }, "Cafe ="}, false);
}

TEST(PlainLines, TypingIsShownOnlyWhereNothingElseShowsIt) {
    {
        SCOPED_TRACE("pipes: the typing is written after the prompt, a step back taken back");
        Followed f;
        f.screen.print("Choose player number ");
        // The prompt is flushed before typing, as at a real wait, and the backspace then takes
        // back the 4.
        f.lines.flush();
        f.screen.printTyped("4");
        f.screen.backspace();
        f.screen.printTyped("3");
        f.screen.endLine();
        EXPECT_EQ(f.text(), "Choose player number 3\n");
    }
    {
        SCOPED_TRACE("a password: nothing of it, and what follows goes on the same line");
        Followed f;
        f.screen.print("Enter password (blank if no password exists)? ");
        // While showTyping is false the typing is hidden and the prompt's line stays open, so
        // Correct! follows on the same line.
        f.lines.showTyping(false);
        f.lines.flush();
        f.screen.printTyped("secret");
        f.lines.showTyping(true);
        f.screen.print("Correct!");
        f.screen.endLine();
        EXPECT_EQ(f.text(), "Enter password (blank if no password exists)? Correct!\n");
    }
    {
        SCOPED_TRACE("a terminal that echoes: its Enter ended the line, the game's line end is not written again");
        Followed f;
        f.lines.showTyping(false);
        f.screen.print("What do you want to do? ");
        f.lines.flush();
        f.screen.printTyped("c");
        // The player's terminal has already shown the c and its line end, so the game's next
        // endLine writes no line end.
        f.lines.lineEndedByPlayer();
        f.screen.endLine();
        f.screen.print("You walk.");
        f.screen.endLine();
        EXPECT_EQ(f.text(), "What do you want to do? You walk.\n")
            << "the player's terminal shows \"c\" and the line end between them";
    }
    {
        SCOPED_TRACE("after the player's Enter, text printed on the same row is a line of its own");
        Followed f;
        f.screen.print("Enter your name: ");
        f.lines.flush();
        // After the player's Enter, the output runs the prompt and Correct! together on one line,
        // and the endLine gives it one line end.
        f.lines.lineEndedByPlayer();
        f.screen.print("Correct!");
        f.screen.endLine();
        EXPECT_EQ(f.text(), "Enter your name: Correct!\n");
    }
}

TEST(PlainLines, AnOpenLineIsEndedAtTheFinish) {
    Followed f;
    f.screen.print("Do you want to read help about choosing a clan? ");
    f.lines.flush();
    // The first finish ends the open prompt with a line end and keeps its trailing blank; the
    // second adds nothing. The output is read directly because finish has already written it.
    f.lines.finish();
    f.lines.finish();
    EXPECT_EQ(f.output.text(), "Do you want to read help about choosing a clan? \n");
}
