// Minimal drawing; the full backend (colours, code page 437, resizing, signals) replaces this.
#include "platform/Terminal.h"

#include <curses.h>
#include <unistd.h>

namespace wayfarers {

struct Terminal::State {
    bool started = false;
};

Terminal::Terminal(Screen& screen) : screen_(screen), state_(new State) {}

Terminal::~Terminal() {
    stop();
    delete state_;
}

bool Terminal::start(std::string& error) {
    if (!::isatty(0) || !::isatty(1)) {
        error = "wayfarers: standard input and output must be a terminal";
        return false;
    }
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    state_->started = true;
    return true;
}

void Terminal::stop() {
    if (state_ != nullptr && state_->started) {
        endwin();
        state_->started = false;
    }
}

void Terminal::render() {
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const uint8_t b = screen_.cell(r, c).byte;
            mvaddch(r - 1, c - 1, b >= 32 && b < 127 ? b : '#');
        }
    }
    move(screen_.row() - 1, screen_.column() - 1);
    refresh();
}

std::optional<int> Terminal::poll() {
    nodelay(stdscr, TRUE);
    const int key = getch();
    nodelay(stdscr, FALSE);
    if (key == ERR) return std::nullopt;
    return key == '\n' ? KEY_CODE_ENTER : key;
}

int Terminal::wait() {
    render();
    while (true) {
        const int key = getch();
        if (key == ERR) throw InputClosed{};
        if (key == '\n' || key == KEY_ENTER) return KEY_CODE_ENTER;
        if (key == KEY_BACKSPACE) return KEY_CODE_BACKSPACE;
        if (key >= 0 && key < 256) return key;
    }
}

}  // namespace wayfarers
