// Helpers of the platform tests: text read back from a screen shot, and a
// forked copy of the test for what ends the process.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

#include "platform/services.h"

// The text of count cells of the PC character set from pixel (x, y), each
// read back through the cell font: ink where the pixel has colour ink, '?'
// for a cell no glyph of codes 32-126 matches.
inline std::string cells_at(const std::string& page, int x, int y, int count, int ink) {
    if (page.size() != PAGE_BYTES) return "(no page)";
    static std::map<std::string, char> by_glyph;
    if (by_glyph.empty())
        for (int code = 126; code >= 32; --code)
            by_glyph[std::string(reinterpret_cast<const char*>(cell_glyph(code)), 14)] = static_cast<char>(code);
    std::string text;
    for (int cell = 0; cell < count; ++cell) {
        std::string bits(14, '\0');
        for (int line = 0; line < 14; ++line)
            for (int bit = 0; bit < 8; ++bit)
                if (static_cast<uint8_t>(page[(y + line) * SCREEN_W + x + cell * 8 + bit]) == ink)
                    bits[line] = static_cast<char>(bits[line] | (0x80 >> bit));
        const auto found = by_glyph.find(bits);
        text += found == by_glyph.end() ? '?' : found->second;
    }
    return text;
}

// A row (1-25) of the text console in a shot: grey (7) on black only.
inline std::string console_row(const std::string& page, int row) {
    if (page.size() != PAGE_BYTES) return "(no page)";
    for (int i = (row - 1) * 14 * SCREEN_W; i < row * 14 * SCREEN_W; ++i) {
        const uint8_t c = static_cast<uint8_t>(page[i]);
        if (c != 0 && c != 7) return "(not the console)";
    }
    return cells_at(page, 0, (row - 1) * 14, CONSOLE_COLUMNS, 7);
}

// How a forked copy of the test ended: its exit status (128 + the signal
// when a signal ended it; 0 when fn returned) and its standard error.
struct ChildEnd {
    int status = -1;
    std::string err;
};
template <typename Fn>
ChildEnd in_child(Fn fn) {
    ChildEnd end;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return end;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        dup2(pipe_ends[1], 2);
        close(pipe_ends[1]);
        fn();
        std::fflush(nullptr);
        _exit(0);
    }
    close(pipe_ends[1]);
    char piece[4096];
    for (;;) {
        const ssize_t got = read(pipe_ends[0], piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        end.err.append(piece, static_cast<size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return end;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return end;
}
