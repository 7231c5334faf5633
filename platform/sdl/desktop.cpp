// What the window's program does as a desktop program: it answers --help
// and --version (and takes no other option: the game reads none), it will
// not play in a window nobody can see, and the window shows the game's
// icon, the L tile of the letter sheet, in docks and task lists.
#include <SDL.h>
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_backend.h"

#ifndef LEXATON_VERSION
#define LEXATON_VERSION "unknown"
#endif

namespace {

// 64 x 64 pixels, R G B A, made by the data tool from the letter sheet.
const unsigned char WINDOW_ICON[] = {
#include "window_icon.inc"
};
constexpr int ICON_SIZE = 64;
static_assert(sizeof WINDOW_ICON == ICON_SIZE * ICON_SIZE * 4, "the window icon is 64 x 64 R G B A");

const char HELP[] =
    "usage: lexaton [--help | --version]\n"
    "\n"
    "LEXATON, the word game of 1990, in a window. It plays in the folder it is\n"
    "started in, which holds its data files (LEXATON.OV0 and the rest), and\n"
    "takes no options. An installed game is started with lexaton-start, which\n"
    "gives each user a game folder of their own. See lexaton(6).\n";

bool asked_for(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && std::strstr(asked, driver) != nullptr;
}

bool window_visible() {
    // Where there is no display, SDL falls back on drivers that draw
    // nowhere, and a window would open that nobody sees: the game would
    // wait for keys no one can give. Those drivers serve only who names
    // them in SDL_VIDEODRIVER.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    if (asked_for(driver)) return true;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        std::fprintf(stderr, "LEXATON: no display: the game needs a window, and neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set\n");
    else
        std::fprintf(stderr, "LEXATON: no display: the game needs a window, and the display %s cannot be "
                             "reached\n",
                     x11 && *x11 ? x11 : wayland);
    return false;
}

}  // namespace

bool sdl_take_options(int argc, char** argv) {
    static const option options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    optind = 1;
    int c;
    while ((c = getopt_long(argc, argv, "+", options, nullptr)) != -1) {
        if (c == 'h') {
            std::fputs(HELP, stdout);
            std::exit(0);
        }
        if (c == 'v') {
            std::printf("lexaton %s\n", LEXATON_VERSION);
            std::exit(0);
        }
        std::fprintf(stderr, "lexaton: unknown option %s: the game takes none (see lexaton --help)\n",
                     argv[optind - 1]);
        return false;
    }
    if (optind < argc) {
        std::fprintf(stderr, "lexaton: unexpected argument %s: the game takes none (see lexaton --help)\n",
                     argv[optind]);
        return false;
    }
    return true;
}

int sdl_mute_stderr() {
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
    return saved;
}

void sdl_restore_stderr(int saved) {
    std::fflush(stderr);
    if (saved < 0) return;
    dup2(saved, 2);
    close(saved);
}

bool sdl_open_video() {
    // The display libraries report each display they try and miss
    // (Wayland's "XDG_RUNTIME_DIR is invalid or not set" where there is
    // none): the game says itself what is wrong, in one line.
    const int saved = sdl_mute_stderr();
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    sdl_restore_stderr(saved);
    if (!started) {
        std::fprintf(stderr, "LEXATON: no window can be opened: %s\n", SDL_GetError());
        return false;
    }
    if (window_visible()) return true;
    SDL_Quit();
    return false;
}

void sdl_set_window_icon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WINDOW_ICON), ICON_SIZE,
                                                           ICON_SIZE, 32, ICON_SIZE * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;  // the window goes without
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
