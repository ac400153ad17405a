/* The yardstick of the start-up figures: the least a curses program does to show one line and wait
   for a key, as the game does at its title. Written in C and linked with curses alone, so that its
   start-up is the system's own (the C library and curses), with nothing of the game's. */
#include <curses.h>
#include <locale.h>

int main(void) {
    setlocale(LC_CTYPE, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    mvaddstr(13, 0, "Press Z to skip intro, or any key to continue.");
    refresh();
    getch();
    endwin();
    return 0;
}
