/* A measuring shim for the windowed game and for DOSBox, loaded with
 * LD_PRELOAD by bench/waiting.sh: it writes one line for every picture
 * handed to the X server, into the file named by LEXATON_PRESENT_LOG:
 *
 *   TIME present LIT
 *
 * TIME is CLOCK_REALTIME in nanoseconds (so the script can compare it with
 * the moment it started the program or sent a key); LIT is how many of a
 * sample of the window's pixels (every fourth of every fourth row) are not
 * black after it, or -1 where the shim cannot see the pixels. The game
 * presents through SDL 2's window surface; DOSBox 0.74 through SDL 1.2's
 * SDL_Flip and SDL_UpdateRects.
 *
 *   cc -shared -fPIC -O2 $(pkg-config --cflags sdl2) -o present_log.so present_log.c -ldl
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* log_file;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void note(long lit) {
    if (!log_file) {
        const char* name = getenv("LEXATON_PRESENT_LOG");
        log_file = fopen(name ? name : "/dev/null", "w");
        if (!log_file) return;
    }
    fprintf(log_file, "%lld present %ld\n", now_ns(), lit);
    fflush(log_file);
}

static long lit_pixels(SDL_Window* window) {
    static SDL_Surface* (*get)(SDL_Window*);
    if (!get) get = (SDL_Surface * (*)(SDL_Window*)) dlsym(RTLD_DEFAULT, "SDL_GetWindowSurface");
    SDL_Surface* s = get ? get(window) : NULL;
    if (!s || s->format->BytesPerPixel != 4) return -1;
    long lit = 0;
    for (int y = 0; y < s->h; y += 4) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)s->pixels + y * s->pitch);
        for (int x = 0; x < s->w; x += 4) lit += (row[x] & 0xFFFFFF) != 0;
    }
    return lit;
}

/* SDL 2 */
int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*);
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int r = real(window);
    note(lit_pixels(window));
    return r;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int r = real(window, rects, count);
    note(lit_pixels(window));
    return r;
}

/* SDL 1.2, as DOSBox uses it (the surface and rectangles passed through). */
int SDL_Flip(void* screen) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_Flip");
    int r = real ? real(screen) : -1;
    note(-1);
    return r;
}

void SDL_UpdateRects(void* screen, int count, void* rects) {
    static void (*real)(void*, int, void*);
    if (!real) real = (void (*)(void*, int, void*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    if (real) real(screen, count, rects);
    note(-1);
}
