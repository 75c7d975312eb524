/*
 * Console input helpers: they test whether stdin is a terminal, read one line without its ending,
 * and read a line with echo turned off, restoring the saved terminal mode after the read.
 */
#include "terminal.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace velmora::server {

bool stdinIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<QString> readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // getline drops the '\n'; this also removes a trailing '\r' left by CRLF input.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return QString::fromStdString(line);
}

std::optional<QString> readHiddenLine(const QString& prompt)
{
    // The prompt goes to stderr, so it still shows when stdout is redirected.
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
#ifdef _WIN32
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
    const std::optional<QString> line = readLine();
    SetConsoleMode(input, mode);
#else
    termios saved {};
    // When stdin is not a terminal, tcgetattr fails, echo is left alone and the line is read
    // plainly.
    const bool haveTerminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH discards input typed before the change, so nothing typed early is read as part
        // of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const std::optional<QString> line = readLine();
    if (haveTerminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
#endif
    // Moves past the prompt, since the Enter key was not echoed.
    std::fputc('\n', stderr);
    return line;
}

} // namespace velmora::server
