// Pieces of the windowed game measured on their own, for bench/waiting.sh:
// the game's window back end with a toolkit screen in it.
//
//   lexaton-bench-window editor           the line editor waiting in a field,
//                                         its cursor blinking, until Enter or Esc
//   lexaton-bench-window keypoll SECONDS  KEYPOLL in a tight loop with no key;
//                                         prints the calls a second
//   lexaton-bench-window present W H      the window at W x H: the processor
//                                         time of presenting the whole window
//                                         and of presenting one changed cell
//   lexaton-bench-window tone-delay N     N tones of 11 ms, each 2 s after the
//                                         one before (the device at rest), then N
//                                         each 20 to 31 ms after the one before
//                                         (the device still open): the medians of
//                                         the time from the call to the moment
//                                         the device asked for the tone's first
//                                         sample, rested and open, then for its
//                                         last sample, and how many found the
//                                         device at rest
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/services.h"
#include "toolkit/celltext.h"
#include "toolkit/esinputp.h"
#include "toolkit/keyboard.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: lexaton-bench-window editor | keypoll SECONDS | present W H | tone-delay N\n");
    return 2;
}

void a_screen() {
    graphics_mode();
    FILLBOX(0, 0, SCREEN_W - 1, SCREEN_H - 1, 1);
    TEXTAT("NEW PLAYER'S INITIALS:", 100, 150, 15, 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode != "editor" && !(mode == "keypoll" && argc == 3) && !(mode == "present" && argc == 4) &&
        !(mode == "tone-delay" && argc == 3))
        return usage();
    if (!platform_start(1, argv)) return 1;
    a_screen();
    if (mode == "editor") {
        std::string field(15, ' ');
        int16_t count = 0, classes = 1, edit_mode = 0, fg = 0, bg = 15, x = 296, y = 150, result = 0;
        ESINPUTP(field, count, classes, edit_mode, fg, bg, x, y, result);
        platform_exit(0);
    }
    if (mode == "present") {
        SDL_SetWindowSize(sdl_window(), std::atoi(argv[2]), std::atoi(argv[3]));
        int16_t c = 0, s = 0;
        key_take_waiting(c, s, 4);  // the window takes its new size
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl_window(), &w, &h);
        auto cpu_ms = [] {
            timespec t;
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
        };
        constexpr int N = 40;
        double t0 = cpu_ms();
        for (int i = 0; i < N; ++i) {
            sdl_picture_whole();
            sdl_picture_present();
        }
        const double whole = (cpu_ms() - t0) / N;
        t0 = cpu_ms();
        for (int i = 0; i < N; ++i) {
            FILLBOX(296, 161, 303, 163, i & 1 ? 0 : 15);  // a cursor's box
            sdl_picture_present();
        }
        const double cell = (cpu_ms() - t0) / N;
        std::printf("%dx%d: whole window %.2f ms, one cursor cell %.3f ms of processor time a present\n", w, h,
                    whole, cell);
        platform_exit(0);
    }
    if (mode == "tone-delay") {
        const int n = std::max(1, std::atoi(argv[2]));
        // One tone of 11 ms (longer than a buffer of the device): the ms
        // from the call to the moments the device asked for its first and
        // its last sample (-1: not before the tone was over).
        struct Delay {
            double first, last;
        };
        auto tone = [] {
            const auto called = SteadyClock::now();
            TONE(800, 0.2);
            SteadyClock::time_point first, last;
            sdl_sound_taken(first, last);
            const auto ms = [&](SteadyClock::time_point t) {
                return t < called ? -1.0 : std::chrono::duration<double, std::milli>(t - called).count();
            };
            return Delay{ms(first), ms(last)};
        };
        auto median = [](const std::vector<Delay>& v, double Delay::*of) {
            std::vector<double> x;
            for (const Delay& d : v) x.push_back(d.*of);
            std::sort(x.begin(), x.end());
            return x[x.size() / 2];
        };
        int16_t c = 0, s = 0;
        tone();  // the sound system opened
        std::vector<Delay> rested, open;
        int seen_rests = 0;
        for (int i = 0; i < n; ++i) {
            key_take_waiting(c, s, 37);  // two seconds: the device rests
            seen_rests += sdl_sound_is_resting();
            rested.push_back(tone());
        }
        for (int i = 0; i < n; ++i) {
            sleep_ms(20 + 10.7 * i / n);  // over a whole buffer of the device
            open.push_back(tone());
        }
        std::printf("%.2f %.2f %.2f %.2f %d/%d\n", median(rested, &Delay::first), median(open, &Delay::first),
                    median(rested, &Delay::last), median(open, &Delay::last), seen_rests, n);
        platform_exit(0);
    }
    const double seconds = std::atof(argv[2]);
    int16_t character = 0, scan = 0;
    KEYFLUSH();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    uint64_t calls = 0;
    auto now = start;
    do {
        for (int i = 0; i < 4096; ++i) KEYPOLL(character, scan);
        calls += 4096;
        now = Clock::now();
    } while (now < end);
    const double elapsed = std::chrono::duration<double>(now - start).count();
    std::printf("%.0f\n", calls / elapsed);
    platform_exit(0);
}
