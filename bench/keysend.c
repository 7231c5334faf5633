/* Presses keys on the X keyboard (XTest) with pauses between them, and
 * notes the moment each was sent, for bench/waiting.sh:
 *
 *   keysend LOG KEY MS [KEY MS]...      KEY an X key name (c, Escape, Down),
 *                                       or click:X,Y (a click of the first
 *                                       button at X, Y of the root window)
 *
 * LOG gets "TIME key NAME" (or "TIME click X,Y") lines, TIME CLOCK_REALTIME
 * in nanoseconds.
 *
 *   cc -O2 -o keysend keysend.c -lX11 -lXtst
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2) {
        fprintf(stderr, "usage: keysend LOG KEY MS [KEY MS]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "keysend: no X display\n");
        return 1;
    }
    FILE* log = fopen(argv[1], "a");
    if (!log) return 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        int x = 0, y = 0;
        if (sscanf(argv[i], "click:%d,%d", &x, &y) == 2) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XSync(display, False);
            struct timespec t;
            clock_gettime(CLOCK_REALTIME, &t);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            fprintf(log, "%lld click %d,%d\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, x, y);
            fflush(log);
            usleep((useconds_t)(atoi(argv[i + 1]) * 1000));
            continue;
        }
        KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[i]));
        if (!code) {
            fprintf(stderr, "keysend: no key %s\n", argv[i]);
            return 2;
        }
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        fprintf(log, "%lld key %s\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, argv[i]);
        fflush(log);
        usleep((useconds_t)(atoi(argv[i + 1]) * 1000));
    }
    XCloseDisplay(display);
    return 0;
}
