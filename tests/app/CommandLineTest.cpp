/*
 * Runs the built program with chosen arguments and checks its exit status and what it prints: help
 * and version, a one-line message with status 2 for each mistaken command line, and refusals for a
 * missing world, for input that is not a terminal and for a folder without a world.
 * readCommandLine is also called directly on a hand-built argv, to check how each accepted
 * spelling fills the CommandLine fields. The plain mode is checked to run without a terminal,
 * print lines with no escape sequence and leave the world's files as they were.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

#include "app/CommandLine.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "support/PlayedGame.h"
#include "support/TestGame.h"
#include "support/TestWorld.h"

namespace {

using Outcome = wayfarers::testing::ProgramOutcome;

// Short name for runProgram, which gives a run's exit status and printed output for these
// arguments.
Outcome run(const std::string& arguments) { return wayfarers::testing::runProgram(arguments); }

}  // namespace

TEST(CommandLine, HelpAndVersionSucceed) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    // Every option with a line of its own, the exit statuses and an example.
    for (const char* shown : {"--world DIR",      "--seed N",
                              "--no-delays",      "--no-colour",
                              "--hotseat",        "--plain",
                              "--idle-minutes N", "--no-maintenance",
                              "--wait",           "--no-record",
                              "--replay FILE",    "--chronicle DIR",
                              "--new-world DIR",  "--check-world [DIR]",
                              "--balance [DIR]",  "--duels N",
                              "-h, --help",       "-V, --version",
                              "Exit status:",     "  4  ",
                              "Examples:"}) {
        EXPECT_NE(help.output.find(shown), std::string::npos) << shown;
    }
    // Every line must be under 80 characters; a last line without a newline would make find return
    // npos and the length huge, so the help must also end with a newline.
    std::size_t lineStart = 0;
    while (lineStart < help.output.size()) {
        const std::size_t lineEnd = help.output.find('\n', lineStart);
        EXPECT_LT(lineEnd - lineStart, 80u)
            << "fits a terminal: " << help.output.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
    }
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    // WAYFARERS_VERSION_FOR_TESTS is a string literal joined at compile time, so the output must
    // be exactly that one line.
    EXPECT_EQ(version.output, "wayfarers " WAYFARERS_VERSION_FOR_TESTS "\n") << "the version and nothing else";
    // The short forms people type by habit.
    EXPECT_EQ(run("-h").output, help.output);
    EXPECT_EQ(run("-V").output, version.output);
}

// A mistake is named in one line, with the way to the help after it, and nothing is played.
TEST(CommandLine, AMistakeIsNamedInOneLineWithTheWayToTheHelp) {
    // Each case pairs the arguments with the message expected after "wayfarers: ".
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--bogus=3", "unknown option '--bogus'"},
        {"-x", "unknown option '-x'"},
        {"--no", "'--no' could be --no-delays, --no-colour, --no-color, --no-record, --no-maintenance"},
        {"--seed", "--seed needs a value"},
        {"--seed abc", "--seed needs a whole number from 0 to 18446744073709551615, not 'abc'"},
        {"--seed=-4", "--seed needs a whole number from 0 to 18446744073709551615, not '-4'"},
        {"--seed 18446744073709551616",
         "--seed needs a whole number from 0 to 18446744073709551615, not "
         "'18446744073709551616'"},
        {"--seed 1 --seed=2", "--seed is given twice"},
        {"--world", "--world needs a value"},
        {"--world=", "--world needs a folder"},
        {"--world a --world b", "--world is given twice"},
        {"extra", "unexpected argument 'extra' (a world is given with --world DIR)"},
        {"-- --world", "unexpected argument '--world' (a world is given with --world DIR)"},
        {"--duels 5", "--duels is used only with --balance"},
        {"--balance --duels 0", "--duels needs a number from 1 to 1000000, not '0'"},
        {"--check-world --balance", "--balance cannot be used with --check-world"},
        {"--check-world a b", "unexpected argument 'b' (--check-world takes one folder)"},
        {"--check-world a --world b", "the folder is given twice: 'a' and --world"},
        {"--check-world --seed 3", "--seed cannot be used with --check-world"},
        {"--new-world", "--new-world needs a value"},
        {"--new-world a --hotseat", "--hotseat cannot be used with --new-world"},
        {"--check-world --plain", "--plain cannot be used with --check-world"},
        {"--plain --plain", "--plain is given twice"},
        {"--check-world --no-record", "--no-record cannot be used with --check-world"},
        {"--replay", "--replay needs a value"},
        {"--replay=", "--replay needs a file"},
        {"--replay a --hotseat", "--hotseat cannot be used with --replay"},
        {"--replay a --world w", "--world cannot be used with --replay"},
        {"--replay a b", "unexpected argument 'b'"},
        {"--chronicle", "--chronicle needs a value"},
        {"--chronicle=", "--chronicle needs a folder"},
        {"--chronicle a --replay b", "--replay cannot be used with --chronicle"},
        {"--chronicle a --seed 1", "--seed cannot be used with --chronicle"},
        {"--chronicle a b", "unexpected argument 'b'"},
        {"--new-world a b", "unexpected argument 'b'"},
        {"--idle-minutes 0", "--idle-minutes needs a number of minutes above 0 and at most 1440, not '0'"},
        {"--idle-minutes=-5", "--idle-minutes needs a number of minutes above 0 and at most 1440, not '-5'"},
        {"--idle-minutes 1441", "--idle-minutes needs a number of minutes above 0 and at most 1440, not '1441'"},
        {"--idle-minutes ten", "--idle-minutes needs a number of minutes above 0 and at most 1440, not 'ten'"},
        {"--idle-minutes 1e3", "--idle-minutes needs a number of minutes above 0 and at most 1440, not '1e3'"},
        {"--check-world --idle-minutes 5", "--idle-minutes cannot be used with --check-world"},
        {"--balance --wait", "--wait cannot be used with --balance"},
        {"--wait --wait", "--wait is given twice"},
    };
    // Every mistake exits with status 2 and prints exactly its message and the help hint. In the
    // cases, an option given with = is named without its value, a prefix such as --no that fits
    // several options lists them all, one past 18446744073709551615 is refused, a word after -- is
    // an argument even when it starts with dashes, and 1e3 is refused though 0.5 is accepted
    // elsewhere.
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_EQ(outcome.output, std::string("wayfarers: ") + c.said + "\nTry 'wayfarers --help'.\n") << c.arguments;
    }
}

// The forms people type by habit mean the same as the long ones.
TEST(CommandLine, TheFormsPeopleTypeByHabitAreRead) {
    using wayfarers::Command;
    using wayfarers::readCommandLine;
    // Builds argv as main receives it: the program name first, pointers into the words vector,
    // which lives until the call returns, and a final null; noColor stands for the NO_COLOR
    // variable, null when it is unset.
    const auto read = [](std::vector<std::string> words, const char* noColor = nullptr) {
        words.insert(words.begin(), "wayfarers");
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        return readCommandLine(static_cast<int>(words.size()), argv.data(), noColor);
    };
    const wayfarers::CommandLine equals = read({"--world=w", "--seed=42", "--no-delays"});
    // The mistake's text is printed only when the assertion fails, which is when it holds one.
    ASSERT_FALSE(equals.mistake) << *equals.mistake;
    EXPECT_EQ(equals.command, Command::Play);
    EXPECT_EQ(equals.world, "w");
    EXPECT_EQ(equals.seed, 42u);
    EXPECT_TRUE(equals.noDelays);
    const wayfarers::CommandLine spaced = read({"--seed", "42", "--world", "w"});
    EXPECT_EQ(spaced.world, "w");
    EXPECT_EQ(spaced.seed, 42u);
    // The folder of --balance may come before or after its options.
    const wayfarers::CommandLine balance = read({"--balance", "data", "--duels", "200", "--seed", "7"});
    ASSERT_FALSE(balance.mistake) << *balance.mistake;
    EXPECT_EQ(balance.command, Command::Balance);
    EXPECT_EQ(balance.world, "data");
    EXPECT_EQ(balance.duels, 200);
    // --check-world with no folder means the current folder.
    EXPECT_EQ(read({"--check-world"}).world, ".");
    // After -- a word starting with a dash is taken as the folder.
    EXPECT_EQ(read({"--check-world", "--", "-odd"}).world, "-odd");
    EXPECT_EQ(read({"--new-world", "w"}).newWorld, "w");
    // --help wins over the other options given with it.
    EXPECT_EQ(read({"--help", "--world", "w"}).command, Command::Help);
    // NO_COLOR counts when it is set to anything but an empty text.
    EXPECT_FALSE(read({}).noColour);
    EXPECT_FALSE(read({}, "").noColour);
    EXPECT_TRUE(read({}, "1").noColour);
    EXPECT_TRUE(read({"--no-colour"}).noColour);
    EXPECT_TRUE(read({"--no-color"}).noColour);
    EXPECT_TRUE(read({"--hotseat"}).hotseat);
    EXPECT_FALSE(read({}).plain);
    const wayfarers::CommandLine plain = read({"--plain", "--no-delays", "--seed", "9", "--hotseat"});
    ASSERT_FALSE(plain.mistake) << *plain.mistake;
    EXPECT_TRUE(plain.plain);
    EXPECT_TRUE(plain.noDelays);
    EXPECT_EQ(plain.seed, 9u);
    EXPECT_EQ(read({"--idle-minutes", "15"}).idleMinutes, 15.0);
    // idleMinutes holds fractions, so half a minute is accepted.
    EXPECT_EQ(read({"--idle-minutes=0.5"}).idleMinutes, 0.5);
    // Without the option idleMinutes holds nothing, rather than zero.
    EXPECT_FALSE(read({}).idleMinutes);
    EXPECT_TRUE(read({"--no-maintenance"}).noMaintenance);
    EXPECT_FALSE(read({}).noMaintenance);
    EXPECT_TRUE(read({"--wait"}).wait);
    EXPECT_FALSE(read({}).wait);
    EXPECT_TRUE(read({}).record) << "every run is recorded unless asked not to be";
    EXPECT_FALSE(read({"--no-record"}).record);
    // --no-colour given before --replay is still read.
    const wayfarers::CommandLine replay = read({"--no-colour", "--replay", "day.cast"});
    ASSERT_FALSE(replay.mistake) << *replay.mistake;
    EXPECT_EQ(replay.command, Command::Replay);
    EXPECT_EQ(replay.replayFile, "day.cast");
    EXPECT_TRUE(replay.noColour);
    // --chronicle uses --world for the world whose days it lists.
    const wayfarers::CommandLine chronicle = read({"--chronicle", "site", "--world", "w"});
    ASSERT_FALSE(chronicle.mistake) << *chronicle.mistake;
    EXPECT_EQ(chronicle.command, Command::Chronicle);
    EXPECT_EQ(chronicle.chronicle, "site");
    EXPECT_EQ(chronicle.world, "w");
}

TEST(CommandLine, AMissingWorldFolderCannotBePlayed) {
    // A world folder that does not exist stops the run with status 1.
    const Outcome outcome = run("--world /nonexistent/wayfarers-world");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("does not exist"), std::string::npos);
}

TEST(CommandLine, InputThatIsNotATerminalStopsCleanly) {
    wayfarers::testing::TemporaryFolder folder;
    const Outcome outcome = run("--world " + folder.path().string());
    // Any nonzero status passes; the message only needs to mention a terminal.
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.output.find("terminal"), std::string::npos);
    // Nothing was written into the world.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// At a terminal, in a folder without a world: one line naming the folder and the ways on, and the
// terminal never taken over.
TEST(CommandLine, AFolderWithoutAWorldIsRefusedBeforeTheTerminalIsTakenOver) {
    wayfarers::testing::TemporaryFolder folder;
    wayfarers::testing::PlayedGame game(folder.path());
    ASSERT_TRUE(game.started());
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The expected line ends with \r\n, as text read back through a terminal does.
    EXPECT_EQ(game.output(), "wayfarers: there is no world in " + folder.path().string() +
                                 " (core/main.txt is missing there); give the folder of a world with --world DIR, or"
                                 " run ./play for the sample world\r\n");
    // The folder is still empty, so nothing was created before the refusal.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The plain mode needs no terminal: with nothing to read it shows the title as lines and ends as
// an ended input ends a run, having written nothing.
TEST(CommandLine, ThePlainModeNeedsNoTerminal) {
    wayfarers::testing::TestWorld world;
    const auto before = world.files();
    const Outcome outcome = run("--plain --no-delays --world " + world.path().string());
    // Status 3 goes with the ended-input message checked below.
    EXPECT_EQ(outcome.status, 3);
    // rfind from position 0 returns 0 only when the output begins with this text.
    EXPECT_EQ(outcome.output.rfind("WAYFARERS\nPress Z to skip intro, or any key to continue.\n", 0), 0u)
        << outcome.output;
    EXPECT_NE(outcome.output.find("wayfarers: the input ended; the run stopped without saving\n"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find('\x1b'), std::string::npos) << "no escape sequence";
    // The world's files are compared before and after the run and must be unchanged.
    EXPECT_EQ(world.files(), before);
}
