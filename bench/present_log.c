/* A measuring shim for the windowed game, loaded with LD_PRELOAD by the
 * scripts beside it: it writes one line for every frame the game hands to
 * SDL (the time, and how many of its pixels are not black) and one for
 * every present, into the file named by LEXATON_PRESENT_LOG. Times are
 * CLOCK_REALTIME in nanoseconds, so a script can compare them with the
 * moment it started the program.
 *
 *   cc -shared -fPIC -O2 -o present_log.so present_log.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Texture SDL_Texture;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Rect SDL_Rect;

static FILE* log_file;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static FILE* out(void) {
    if (!log_file) {
        const char* name = getenv("LEXATON_PRESENT_LOG");
        log_file = fopen(name ? name : "/dev/null", "w");
    }
    return log_file;
}

/* Frames are whole 640 x 350 pages of 32-bit pixels (rect NULL). */
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static int (*real)(SDL_Texture*, const SDL_Rect*, const void*, int);
    if (!real) real = (int (*)(SDL_Texture*, const SDL_Rect*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateTexture");
    long lit = -1;
    if (!rect && pixels && pitch == 640 * 4) {
        const uint32_t* p = (const uint32_t*)pixels;
        lit = 0;
        for (int i = 0; i < 640 * 350; ++i) lit += (p[i] & 0xFFFFFF) != 0;
    }
    FILE* f = out();
    if (f) {
        fprintf(f, "%lld update %ld\n", now_ns(), lit);
        fflush(f);
    }
    return real(texture, rect, pixels, pitch);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    FILE* f = out();
    if (f) {
        fprintf(f, "%lld present\n", now_ns());
        fflush(f);
    }
}
