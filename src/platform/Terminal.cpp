// The ncursesw backend: draws the screen model on the player's terminal and reads the keyboard.
//
// Drawing happens only when the game waits (for a key, a line or a pause), and only the cells
// that changed since the last drawing are sent. Whatever way the program leaves (a normal end,
// an error, a signal, a crash), the terminal is put back as the player had it.
#include "platform/Terminal.h"

#include <vector>

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string_view>

#include "base/Utf8.h"
#include "platform/Cp437.h"
#include "platform/Departure.h"
#include "platform/IdleWatch.h"
#include "platform/SignalsHeld.h"
#include "platform/Sleeping.h"
#include "platform/WholeWrite.h"

namespace wayfarers {

// ---------------------------------------------------------------------------------------------
// Keys and the too-small notice

std::optional<int> translateKey(bool functionKey, uint32_t code) {
    if (functionKey) {
        if (code == static_cast<uint32_t>(KEY_ENTER)) return KEY_CODE_ENTER;
        if (code == static_cast<uint32_t>(KEY_BACKSPACE)) return KEY_CODE_BACKSPACE;
        return std::nullopt;  // arrows, function keys, resizing: nothing the game reads
    }
    if (code == '\n' || code == '\r') return KEY_CODE_ENTER;
    if (code == KEY_CODE_DELETE || code == KEY_CODE_BACKSPACE) return KEY_CODE_BACKSPACE;
    if (code == KEY_CODE_TAB || code == KEY_CODE_ESCAPE) return static_cast<int>(code);
    if (code < 32) return std::nullopt;
    if (code < KEY_CODE_DELETE) return static_cast<int>(code);
    // Beyond ASCII: the byte of the same character in code page 437. The pictures that the PC
    // shows for control codes (and the house, 127) are not typed characters for the game.
    const auto byte = unicodeToCp437(static_cast<char32_t>(code));
    if (!byte || *byte < 128) return std::nullopt;
    return static_cast<int>(*byte);
}

std::optional<int> keyPress(bool functionKey, uint32_t code) {
    if (functionKey && code == static_cast<uint32_t>(KEY_RESIZE)) return std::nullopt;
    if (const auto key = translateKey(functionKey, code)) return key;
    return KEY_CODE_OTHER;
}

KeyBytes::Result KeyBytes::take(unsigned char byte, char32_t& character, bool& takeAgain) {
    takeAgain = false;
    const char text = static_cast<char>(byte);
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, &text, 1, &state_);
    if (used == static_cast<std::size_t>(-2)) {
        pending_ = true;
        return Result::Pending;
    }
    if (used == static_cast<std::size_t>(-1)) {
        takeAgain = pending_;
        abandon();
        return Result::NoCharacter;
    }
    pending_ = false;
    character = static_cast<char32_t>(wide);
    return Result::Character;
}

void KeyBytes::abandon() {
    state_ = std::mbstate_t{};
    pending_ = false;
}

std::vector<std::string> tooSmallMessage(int columns, int rows) {
    const std::string text = "The terminal is too small for WAYFARERS: it needs " + std::to_string(SCREEN_COLUMNS) +
                             " x " + std::to_string(SCREEN_ROWS) + " (columns x rows) and has " +
                             std::to_string(columns) + " x " + std::to_string(rows) + ". Please make it larger.";
    const std::size_t width = columns < 1 ? 1 : static_cast<std::size_t>(columns);
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        // A word wider than the terminal is cut, so no line is ever wider than the terminal.
        while (word.size() > width) {
            if (!line.empty()) lines.push_back(std::move(line)), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Giving the terminal back from anywhere, signal handlers included

namespace {

// What the terminal looked like before the game took it, and the control sequences that leave
// the game's display mode. Both are prepared when the game starts, so that a signal handler can
// put the terminal back with nothing but tcsetattr and write (both safe in a handler).
struct Restore {
    termios modes{};
    bool haveModes = false;
    std::array<char, 512> sequence{};
    std::size_t sequenceLength = 0;
};
Restore restore;
volatile std::sig_atomic_t restoreArmed = 0;

void restoreTerminalNow() noexcept {
    if (restoreArmed == 0) return;
    restoreArmed = 0;
    const int savedErrno = errno;
    // A terminal that is gone (a hang-up) takes nothing more: the rest is left.
    writeWhole(STDOUT_FILENO, std::string_view(restore.sequence.data(), restore.sequenceLength));
    if (restore.haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.modes);
    errno = savedErrno;
}

// Signals that end the program at once: the crashes. After the terminal is back, each goes on as
// it would have without the game's handler. The signals that tell the player has gone (a hang-up,
// Ctrl-C, a termination) are only noted (platform/Departure.h), and the game acts on them itself.
constexpr std::array<int, 5> CRASH_SIGNALS = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
std::array<struct sigaction, CRASH_SIGNALS.size()> previousActions{};
std::array<bool, CRASH_SIGNALS.size()> handlerInstalled{};

// One line on standard error, from inside a signal handler.
void tell(std::string_view line) noexcept { writeWhole(STDERR_FILENO, line); }

extern "C" void onCrashSignal(int signal) {
    const bool wasArmed = restoreArmed != 0;
    restoreTerminalNow();
    if (wasArmed) {
        tell(daySaved() ? "wayfarers: the program crashed after the day was saved\n"
                        : "wayfarers: the program crashed; the run stopped without saving\n");
    }
    for (std::size_t i = 0; i < CRASH_SIGNALS.size(); ++i) {
        if (CRASH_SIGNALS[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
    }
    ::raise(signal);  // delivered as soon as this handler returns (a fault re-occurs on its own)
}

extern "C" void restoreAtExit() { restoreTerminalNow(); }

// A crash from a stack overflow needs a stack of its own to run the handler on.
alignas(16) std::array<char, 64 * 1024> signalStack;

// Remembers what each signal did before the game (and the curses library) touched it.
void rememberSignalActions() {
    for (std::size_t i = 0; i < CRASH_SIGNALS.size(); ++i) {
        handlerInstalled[i] = false;
        if (::sigaction(CRASH_SIGNALS[i], nullptr, &previousActions[i]) != 0) {
            previousActions[i] = {};
            previousActions[i].sa_handler = SIG_DFL;
        }
    }
}

void installSignalHandlers() {
    stack_t alternate{};
    alternate.ss_sp = signalStack.data();
    alternate.ss_size = signalStack.size();
    ::sigaltstack(&alternate, nullptr);
    for (std::size_t i = 0; i < CRASH_SIGNALS.size(); ++i) {
        // A signal the caller chose to ignore stays ignored.
        if ((previousActions[i].sa_flags & SA_SIGINFO) == 0 && previousActions[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onCrashSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        if (::sigaction(CRASH_SIGNALS[i], &action, nullptr) == 0) handlerInstalled[i] = true;
    }
    noteLeavingSignals();
}

void removeSignalHandlers() {
    for (std::size_t i = 0; i < CRASH_SIGNALS.size(); ++i) {
        if (handlerInstalled[i]) ::sigaction(CRASH_SIGNALS[i], &previousActions[i], nullptr);
        handlerInstalled[i] = false;
    }
}

// Appends a terminal capability to the restore sequence, without its padding marks ("$<5>").
void appendCapability(const char* name) {
    const char* value = ::tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        if (restore.sequenceLength < restore.sequence.size()) restore.sequence[restore.sequenceLength++] = *p;
    }
}

void prepareRestoreSequence() {
    restore.sequenceLength = 0;
    appendCapability("sgr0");   // plain colours
    appendCapability("cnorm");  // the cursor as it was
    appendCapability("rmkx");   // keypad back to normal
    const std::size_t before = restore.sequenceLength;
    appendCapability("rmcup");  // leave the full-screen display, bringing back what was there
    if (restore.sequenceLength == before) {
        for (char c : std::string_view("\r\n")) {
            if (restore.sequenceLength < restore.sequence.size()) restore.sequence[restore.sequenceLength++] = c;
        }
    }
}

// How long the rest of a character may take to follow its first byte. A terminal sends the bytes
// of one character together, so only a stray byte waits this long before it counts as a key.
constexpr int CHARACTER_REST_MILLISECONDS = 50;
// After a failed read that was not the end of the input, the next read waits this long, so that
// a terminal that keeps failing does not keep the processor busy.
constexpr int FAILED_READ_PAUSE_MILLISECONDS = 10;
constexpr int NO_INPUT = -1;
// The idle warning's colour: the PC's yellow, drawn in reverse.
constexpr int WARNING_COLOUR = 14;

// The game's colour numbers (the PC's order: blue before red) as curses colours.
constexpr std::array<short, 8> CURSES_COLOUR = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

bool localeIsUtf8() {
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr) return false;
    std::string name;
    for (const char* p = codeset; *p != '\0'; ++p) {
        if (*p != '-' && *p != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return name == "utf8";
}

// ---------------------------------------------------------------------------------------------
// The terminal

struct Terminal::State {
    SCREEN* terminal = nullptr;
    bool started = false;
    bool unicode = false;
    int colours = 0;  // 16, 8 or 0 (no colour at all)
    std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> shown{};
    bool shownValid = false;   // false: the next drawing clears the screen and draws it whole
    bool drawnBefore = false;  // the game has been drawn since the terminal was taken over
    bool tooSmall = false;
    int noticeColumns = -1;
    int noticeRows = -1;
    int drawnRows = -1;  // the terminal's size at the last drawing
    int drawnColumns = -1;
    sigset_t maskBefore{};        // the signals blocked before the terminal was taken over
    KeyBytes bytes;               // a character begun by the bytes read so far
    int heldBack = NO_INPUT;      // a byte or key read ahead, the next to be taken
    double idleLimitSeconds = 0;  // a key wait gives up after this long (0: never)
    bool warningShown = false;    // the idle warning is on the screen
};

Terminal::Terminal(Screen& screen) : screen_(screen), state_(new State) {}

Terminal::~Terminal() {
    stop();
    delete state_;
}

bool Terminal::connected(std::string& error) {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return true;
    error = "wayfarers: the game must be played at a terminal; standard input or output is not one";
    return false;
}

// Whether the terminal that curses has just described can put the cursor anywhere on the screen,
// which every screen of the game needs.
static bool canMoveCursor() {
    const char* move = ::tigetstr(const_cast<char*>("cup"));
    return move != nullptr && move != reinterpret_cast<const char*>(-1);
}

bool Terminal::start(std::string& error) {
    if (state_->started) return true;
    if (!connected(error)) return false;
    // Only the character type follows the player's locale: numbers and texts in the world files
    // are read and written the same way everywhere.
    std::setlocale(LC_CTYPE, "");
    state_->unicode = localeIsUtf8();

    restore.haveModes = ::tcgetattr(STDIN_FILENO, &restore.modes) == 0;
    rememberSignalActions();
    state_->terminal = ::newterm(nullptr, stdout, stdin);
    const char* type = std::getenv("TERM");
    const std::string typeText = std::string("(TERM=") + (type != nullptr ? type : "") + ")";
    if (state_->terminal == nullptr) {
        error = "wayfarers: cannot use this terminal " + typeText;
        return false;
    }
    ::set_term(state_->terminal);
    if (!canMoveCursor()) {
        // Nothing has been drawn yet: the terminal is left exactly as it was.
        ::delscreen(state_->terminal);
        state_->terminal = nullptr;
        if (restore.haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.modes);
        error = "wayfarers: this terminal " + typeText +
                " cannot move its cursor, which the game needs; play in a full-screen terminal such as xterm";
        return false;
    }
    prepareRestoreSequence();
    restoreArmed = 1;
    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;
    installSignalHandlers();  // after newterm, so the game's handlers replace the library's own
    // A resize is let in only while the game sleeps waiting for a key (see sleepUntilKey), so one
    // that comes while the game draws or works is held until then, never lost.
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    ::pthread_sigmask(SIG_BLOCK, &resize, &state_->maskBefore);

    ::cbreak();  // Ctrl-C still interrupts: the key reader ends the run (platform/Departure.h)
    ::noecho();
    ::nonl();
    ::intrflush(stdscr, FALSE);
    ::keypad(stdscr, TRUE);
    ::set_escdelay(25);
    ::scrollok(stdscr, FALSE);
    ::curs_set(1);

    state_->colours = 0;
    if (!colourless_ && ::has_colors() && ::start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS > 16) {
            state_->colours = 16;
        } else if (COLORS >= 8 && COLOR_PAIRS > 8) {
            state_->colours = 8;
        }
        for (int colour = 0; colour < state_->colours; ++colour) {
            const short base = CURSES_COLOUR[static_cast<std::size_t>(colour % 8)];
            const short foreground = static_cast<short>(colour < 8 ? base : base + 8);
            ::init_pair(static_cast<short>(colour + 1), foreground, COLOR_BLACK);
        }
        // The whole terminal is black, also beyond the game's 80 x 30.
        if (state_->colours > 0) ::wbkgdset(stdscr, static_cast<chtype>(' ') | COLOR_PAIR(8));
    }
    state_->started = true;
    state_->shownValid = false;
    state_->drawnBefore = false;
    state_->tooSmall = false;
    ::werase(stdscr);
    // Nothing to show before the game's first drawing: a key read before it (the title flushes
    // the keyboard) must not draw the empty screen first, as curses would for a changed window.
    ::untouchwin(stdscr);
    return true;
}

void Terminal::stop() {
    if (state_ == nullptr || !state_->started) return;
    state_->started = false;
    ::endwin();
    restoreArmed = 0;  // endwin has given the terminal back already
    ::pthread_sigmask(SIG_SETMASK, &state_->maskBefore, nullptr);
    removeSignalHandlers();
    ::delscreen(state_->terminal);
    state_->terminal = nullptr;
}

std::string Terminal::finalWords() const {
    std::vector<std::string> lines;
    for (int r = screen_.windowTop(); r <= screen_.windowBottom(); ++r) {
        const std::string bytes = screen_.rowTextWithoutSecrets(r);
        std::string line;
        for (char byte : bytes) {
            const auto code = static_cast<uint8_t>(byte);
            if (state_ != nullptr && state_->unicode) {
                appendUtf8(line, code < 32 ? U' ' : cp437ToUnicode(code));
            } else {
                line += code < 32 ? ' ' : cp437ToAscii(code);
            }
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

namespace {

constexpr uint8_t FULL_BLOCK_BYTE = 219;
constexpr uint8_t LIGHT_SHADE_BYTE = 176;
constexpr int RED = 4;  // the game's red and light red: the empty part of a bar
constexpr int LIGHT_RED = 12;

// The character drawn for a cell. Without colours a bar's blocks would all look alike: its
// empty part (red blocks) is drawn as a light shade.
uint8_t shapeWithoutColour(const Cell& cell, int colours) {
    if (colours == 0 && cell.byte == FULL_BLOCK_BYTE && (cell.colour == RED || cell.colour == LIGHT_RED))
        return LIGHT_SHADE_BYTE;
    return cell.byte;
}

// The colour pair and attributes that show a game colour (0..15) on black.
attr_t colourAttributes(int colour, int colours, short& pair) {
    pair = 0;
    if (colours == 16) {
        pair = static_cast<short>(colour + 1);
        return A_NORMAL;
    }
    const bool bright = colour >= 8;
    if (colours == 8) pair = static_cast<short>(colour % 8 + 1);
    return bright ? A_BOLD : A_NORMAL;
}

// Makes curses' idea of the terminal size follow the real one, also when the size changed while
// the game was not reading keys (during a pause).
bool followTerminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    if (!::is_term_resized(size.ws_row, size.ws_col)) return false;
    ::resizeterm(size.ws_row, size.ws_col);
    return true;
}

}  // namespace

void Terminal::render() {
    if (!state_->started) return;
    if (followTerminalSize()) state_->shownValid = false;
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    // A size other than the one drawn at: curses may have followed a resize on its own, inside
    // a read, without the game being told.
    if (rows != state_->drawnRows || columns != state_->drawnColumns) state_->shownValid = false;
    state_->drawnRows = rows;
    state_->drawnColumns = columns;

    if (rows < SCREEN_ROWS || columns < SCREEN_COLUMNS) {
        if (!state_->tooSmall || state_->noticeRows != rows || state_->noticeColumns != columns) {
            ::werase(stdscr);
            const std::vector<std::string> lines = tooSmallMessage(columns, rows);
            const int count = static_cast<int>(lines.size());
            const int top = rows > count ? (rows - count) / 2 : 0;
            short pair = 0;
            const attr_t attributes = colourAttributes(15, state_->colours, pair);
            ::wattr_set(stdscr, attributes, pair, nullptr);
            for (int i = 0; i < count && top + i < rows; ++i) {
                const int length = static_cast<int>(lines[static_cast<std::size_t>(i)].size());
                const int left = columns > length ? (columns - length) / 2 : 0;
                mvwaddnstr(stdscr, top + i, left, lines[static_cast<std::size_t>(i)].c_str(), columns - left);
            }
            ::wattr_set(stdscr, A_NORMAL, 0, nullptr);
            ::wmove(stdscr, 0, 0);
            state_->tooSmall = true;
            state_->noticeRows = rows;
            state_->noticeColumns = columns;
        }
        state_->shownValid = false;
        ::wrefresh(stdscr);
        return;
    }

    if (state_->tooSmall || !state_->shownValid) {
        // After a resize the terminal may hold anything: clear it and draw the screen again. The
        // erased window is blank in light grey on black, so only the other cells are drawn. The
        // first drawing needs no clearing of its own: curses clears the screen at its first one.
        ::werase(stdscr);
        if (state_->drawnBefore) ::clearok(curscr, TRUE);
        for (auto& row : state_->shown) row.fill(Cell{});
        state_->tooSmall = false;
    }
    state_->drawnBefore = true;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& cell = screen_.cell(r, c);
            Cell& shown = state_->shown[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            if (shown == cell) continue;
            shown = cell;
            short pair = 0;
            attr_t attributes = colourAttributes(cell.colour, state_->colours, pair);
            const uint8_t byte = shapeWithoutColour(cell, state_->colours);
            if (state_->unicode) {
                const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(byte)), L'\0'};
                cchar_t character{};
                ::setcchar(&character, glyph, attributes, pair, nullptr);
                mvwadd_wch(stdscr, r - 1, c - 1, &character);
            } else {
                chtype shape = static_cast<unsigned char>(cp437ToAscii(byte));
                // Without Unicode the full block is a blank in reverse: still a solid coloured cell.
                if (byte == FULL_BLOCK_BYTE) {
                    shape = ' ';
                    attributes |= A_REVERSE;
                }
                ::wattr_set(stdscr, attributes, pair, nullptr);
                mvwaddch(stdscr, r - 1, c - 1, shape);
                ::wattr_set(stdscr, A_NORMAL, 0, nullptr);
            }
        }
    }
    state_->shownValid = true;
    ::wmove(stdscr, screen_.row() - 1, screen_.column() - 1);
    ::wrefresh(stdscr);
}

namespace {

enum class Read { Key, Resized, Nothing, Closed, Woken, TimeUp };

// What a key read may sleep for: `milliseconds` at most (-1: no limit), with `whileAsleep` the
// signals let through meanwhile, and another descriptor whose input also ends the sleep.
struct Sleep {
    int milliseconds = -1;
    const sigset_t* whileAsleep = nullptr;
    int alsoWatched = -1;
};

enum class Wake { Input, Watched, Signal, TimeUp };

// Sleeps, without using the processor, until the terminal sends something (or hangs up), the
// watched descriptor has input, a signal comes or the time is up. The signals held back are let
// through only inside the sleep, so none can come unseen between a look at what was noted and
// the sleep.
Wake sleepUntilInput(const Sleep& sleep) {
    std::array<pollfd, 2> watched = {pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{sleep.alsoWatched, POLLIN, 0}};
    const nfds_t count = sleep.alsoWatched >= 0 ? 2 : 1;
    const timespec limit = sleepTime(std::max(sleep.milliseconds, 0));
    const int ready = ::ppoll(watched.data(), count, sleep.milliseconds < 0 ? nullptr : &limit, sleep.whileAsleep);
    if (ready == 0) return Wake::TimeUp;
    if (ready < 0) return errno == EINTR ? Wake::Signal : Wake::Input;  // a failed sleep: the read finds out
    if (count == 2 && watched[1].revents != 0) return Wake::Watched;
    return Wake::Input;
}

}  // namespace

// Asked after a read failed: whether the input has really ended. The terminal says so, not the
// error: it reports a hang-up, or input ready that reads as nothing. Anything else (a read cut
// short, a terminal another program made non-blocking, a passing fault) is not the end.
static bool inputEnded(int& recovered) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) < 0) return false;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
    if ((input.revents & POLLIN) != 0) {
        unsigned char byte = 0;
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 0) return true;
        if (n == 1) {
            recovered = byte;
            return false;
        }
    }
    // Nothing to read yet: wait a moment for input (a signal, a resize say, ends it sooner), then
    // the caller reads again. Never longer: what interrupted the read may need the screen drawn.
    input.revents = 0;
    ::poll(&input, 1, FAILED_READ_PAUSE_MILLISECONDS);
    return false;
}

// One byte or key code from curses, waiting at most `milliseconds` (-1: until one comes).
static int readCurses(int milliseconds) {
    ::wtimeout(stdscr, milliseconds);
    errno = 0;
    const int input = ::wgetch(stdscr);
    const int error = errno;
    ::wtimeout(stdscr, -1);
    errno = error;
    return input;
}

// One key press from curses. With `sleep` the read sleeps (Sleep) until one comes; otherwise only
// what is waiting is taken. Bytes are put together into characters here rather than by curses,
// so that bytes that make no character are a key press like any other.
static Read readKey(KeyBytes& bytes, int& heldBack, const Sleep* sleep, int& key) {
    while (true) {
        int input = heldBack;
        heldBack = NO_INPUT;
        if (input == NO_INPUT) {
            // What curses already holds (keys read ahead, a resize it noticed) comes first; only
            // then does a wait sleep, and a signal during the sleep returns to be drawn.
            input = readCurses(bytes.pending() ? CHARACTER_REST_MILLISECONDS : 0);
            if (input == ERR && !bytes.pending() && sleep != nullptr) {
                switch (sleepUntilInput(*sleep)) {
                    case Wake::Signal:
                    case Wake::Watched:
                        return Read::Woken;
                    case Wake::TimeUp:
                        return Read::TimeUp;
                    case Wake::Input:
                        break;
                }
                input = readCurses(-1);  // the terminal has sent something, or hung up
            }
            const int error = errno;
            if (input == ERR) {
                if (bytes.pending()) {
                    bytes.abandon();  // a lone first byte of a character
                    key = KEY_CODE_OTHER;
                    return Read::Key;
                }
                if (sleep == nullptr || error == EINTR || !inputEnded(heldBack)) return Read::Nothing;
                return Read::Closed;
            }
        }
        if (input > 0xFF) {  // a curses key code
            if (bytes.pending()) {
                bytes.abandon();
                heldBack = input;
                key = KEY_CODE_OTHER;
                return Read::Key;
            }
            if (input == KEY_RESIZE) return Read::Resized;
            if (const auto press = keyPress(true, static_cast<uint32_t>(input))) {
                key = *press;
                return Read::Key;
            }
            continue;
        }
        char32_t character = 0;
        bool takeAgain = false;
        switch (bytes.take(static_cast<unsigned char>(input), character, takeAgain)) {
            case KeyBytes::Result::Pending:
                continue;
            case KeyBytes::Result::NoCharacter:
                if (takeAgain) heldBack = input;
                key = KEY_CODE_OTHER;
                return Read::Key;
            case KeyBytes::Result::Character:
                break;
        }
        if (const auto press = keyPress(false, static_cast<uint32_t>(character))) {
            key = *press;
            return Read::Key;
        }
    }
}

std::optional<int> Terminal::poll() {
    if (!state_->started || departure() != Departure::None) return std::nullopt;
    int key = 0;
    const Read read = readKey(state_->bytes, state_->heldBack, nullptr, key);
    if (read == Read::Resized) state_->shownValid = false;
    // Nothing waiting and an ended input look alike here; the next wait() tells them apart.
    if (read != Read::Key || state_->tooSmall) return std::nullopt;
    return key;
}

void Terminal::setIdleLimit(double seconds) { state_->idleLimitSeconds = seconds; }

// The idle warning, on the top row of the terminal, outside the game's screen (whose top rows
// stay blank in play); drawn over whatever shows, also the too-small notice.
void Terminal::showIdleWarning(int secondsLeft) {
    const std::string left = secondsLeft >= static_cast<int>(IDLE_WARNING_SECONDS)
                                 ? std::string("one minute")
                                 : std::to_string(secondsLeft) + (secondsLeft == 1 ? " second" : " seconds");
    const std::string text = "Are you still there? Press a key, or the game ends in " + left + ".";
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    static_cast<void>(rows);
    short pair = 0;
    const attr_t attributes = colourAttributes(WARNING_COLOUR, state_->colours, pair);
    ::wattr_set(stdscr, attributes | A_REVERSE, pair, nullptr);
    ::wmove(stdscr, 0, 0);
    ::wclrtoeol(stdscr);
    mvwaddnstr(stdscr, 0, 0, text.c_str(), columns);
    ::wattr_set(stdscr, A_NORMAL, 0, nullptr);
    ::wmove(stdscr, screen_.row() - 1, screen_.column() - 1);
    ::wrefresh(stdscr);
    state_->warningShown = true;
}

void Terminal::takeBackIdleWarning() {
    if (!state_->warningShown) return;
    state_->warningShown = false;
    state_->shownValid = false;  // the next drawing clears the warning with the rest
    state_->noticeRows = -1;
}

int Terminal::wait() {
    if (departure() != Departure::None) playerHasGone(departure());
    if (!state_->started) playerHasGone(Departure::ConnectionLost);
    HeldOutsideSleep held;
    IdleWatch idle(state_->idleLimitSeconds, steadyClockSeconds());
    while (true) {
        if (leavingSignal() != 0) playerHasGone(departureBySignal(leavingSignal()));
        render();
        if (idle.due(steadyClockSeconds()) == IdleWatch::Step::GiveUp) playerHasGone(Departure::Idle);
        // Drawn again after every drawing, which may have cleared it.
        if (idle.warned()) showIdleWarning(idle.secondsLeft(steadyClockSeconds()));
        const Sleep sleep{idle.millisecondsToNextStep(steadyClockSeconds()), held.whileAsleep()};
        int key = 0;
        switch (readKey(state_->bytes, state_->heldBack, &sleep, key)) {
            case Read::Closed:
                playerHasGone(Departure::ConnectionLost);
            case Read::Resized:
                state_->shownValid = false;
                continue;
            case Read::Nothing:
            case Read::Woken:
            case Read::TimeUp:
                continue;
            case Read::Key:
                break;
        }
        // Any key shows the player is there, also one dropped while the game cannot be seen.
        idle.keyPressed(steadyClockSeconds());
        takeBackIdleWarning();
        if (state_->tooSmall) continue;
        return key;
    }
}

bool Terminal::sleepUntilReady(int descriptor, double seconds) {
    if (!state_->started) return true;
    HeldOutsideSleep held;
    const double deadline = steadyClockSeconds() + seconds;
    while (true) {
        if (leavingSignal() != 0) playerHasGone(departureBySignal(leavingSignal()));
        render();
        int milliseconds = -1;
        if (seconds >= 0) {
            const double left = deadline - steadyClockSeconds();
            if (left <= 0) return false;
            milliseconds = sleepMilliseconds(left);
        }
        const Sleep sleep{milliseconds, held.whileAsleep(), descriptor};
        int key = 0;
        switch (readKey(state_->bytes, state_->heldBack, &sleep, key)) {
            case Read::Closed:
                playerHasGone(Departure::ConnectionLost);
            case Read::Resized:
                state_->shownValid = false;
                continue;
            case Read::Key:  // nothing is asked meanwhile: a key is dropped
            case Read::Nothing:
            case Read::TimeUp:
                continue;
            case Read::Woken:
                break;
        }
        if (readyToRead(descriptor)) return true;
    }
}

}  // namespace wayfarers
