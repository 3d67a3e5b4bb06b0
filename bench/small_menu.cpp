// small_menu — the terminal's own cost, for the bench to measure the program against: a
// plain ncurses program that draws a box and the five items of a menu, then waits for keys
// and echoes each one on the row below the menu, as any program on this terminal must at
// least do.
#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    box(stdscr, 0, 0);
    const char* items[] = {"Abfragen", "Gutachten", "Dateien", "Druckmanager", "Installation"};
    for (int i = 0; i < 5; ++i) mvaddstr(10 + i, 10, items[i]);
    refresh();
    for (int n = 0;; ++n) {
        int c = getch();
        if (c == ERR || c == '~') break;
        if (n % 76 == 0) mvhline(22, 2, ' ', 76);  // a full row starts again
        mvaddch(22, 2 + n % 76, chtype(c));
        refresh();
    }
    endwin();
    return 0;
}
