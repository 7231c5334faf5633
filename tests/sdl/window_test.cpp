// The game's window on a real X server (tests/sdl/under_xvfb.sh starts a
// virtual one): keys typed on the X keyboard arrive as the PC's pairs, a
// wait for a key sleeps until the key comes, a poll never sleeps, and the
// close button ends a wait at once through the close handler.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/cups/printer.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/silent_server.h"
#include "toolkit/keyboard.h"

// After the game's headers: Xlib's macros (None, Window ...) would clash.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Long enough for any X server, short enough not to hang the tests when a
// key or the close never arrives: 5 seconds of ticks.
constexpr uint32_t GIVE_UP_TICKS = 91;

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// A second client of the X server, as the player's keyboard and the window
// manager's close button.
struct Player {
    Display* display = XOpenDisplay(nullptr);
    ~Player() {
        if (display) XCloseDisplay(display);
    }
    static Window game_window() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(sdl_window(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
        return info.info.x11.window;
    }
    void focus(Window w) {
        XSetInputFocus(display, w, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    void type(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(display, symbol);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }
    // A click of the first button at (x, y) of the window; button 4 and 5
    // are the wheel's turns away from and towards the player.
    void click(Window w, int x, int y, unsigned button = 1) {
        Window child;
        int rx = 0, ry = 0;
        XTranslateCoordinates(display, w, DefaultRootWindow(display), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
    }
    void close(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &event);
        XFlush(display);
    }
};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        XSetErrorHandler(ignore_x_errors);
        static char name[] = "test_sdl";
        char* argv[] = {name, nullptr};
        started = platform_start(1, argv);
    }
    void SetUp() override {
        if (!started) GTEST_SKIP() << "no window could be opened (DISPLAY=" << (getenv("DISPLAY") ? getenv("DISPLAY") : "") << ")";
        ASSERT_NE(player.display, nullptr);
        window = Player::game_window();
        ASSERT_NE(window, 0u);
        player.focus(window);
        // What the window had to tell at its start (mapped, exposed,
        // focused) is taken in first.
        key_take_waiting(character, scan, 2);
        KEYFLUSH();
    }
    static bool started;
    Player player;
    Window window = 0;
    int16_t character = 0, scan = 0;
};
bool WindowTest::started = false;

// Typed on the X keyboard while the game waits: the wait wakes with the
// pair the PC keyboard would have given.
TEST_F(WindowTest, AWaitWakesForAKeyWithItsPcPair) {
    struct Case {
        KeySym symbol;
        int character, scan;
    } const CASES[] = {
        {XK_a, 'a', 30},     {XK_q, 'q', 16},      {XK_7, '7', 8},        {XK_Return, 13, 28},
        {XK_KP_Enter, 13, 224}, {XK_Escape, 27, 1}, {XK_space, 32, 57},   {XK_Up, 0, 72},
        {XK_Next, 0, 81},    {XK_F1, 0, 59},       {XK_BackSpace, 8, 14},
    };
    for (const Case& c : CASES) {
        std::thread keyboard([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            player.type(c.symbol);
        });
        key_wait(character, scan, GIVE_UP_TICKS);
        keyboard.join();
        EXPECT_EQ(character, c.character) << XKeysymToString(c.symbol);
        EXPECT_EQ(scan, c.scan) << XKeysymToString(c.symbol);
        KEYFLUSH();
    }
}

// A click gives the keys of the press target under it, through the 4:3
// picture as it sits in the window: 1000 x 500 shows it 666 x 500 from
// x 167, so the screen's pixel (320, 185) is at (500, 264) and x 100 is
// beside the picture.
TEST_F(WindowTest, AClickWhereThePictureShowsATargetGivesItsKeys) {
    SDL_SetWindowSize(sdl_window(), 1000, 500);
    key_take_waiting(character, scan, 2);  // the new size taken in
    graphics_mode();
    FILLBOX(300, 175, 339, 194, 4);
    press_target(300, 175, 339, 194, {KEYPAIR_RIGHT, KEYPAIR_SPACE});
    const struct {
        int x, y;
        int character, scan;  // the first key; 0, 0: none
    } clicks[] = {{500, 264, 0, 77}, {100, 264, 0, 0}, {500, 300, 0, 0}};
    for (const auto& c : clicks) {
        KEYFLUSH();
        std::thread mouse([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            player.click(window, c.x, c.y);
        });
        key_wait(character, scan, c.scan ? GIVE_UP_TICKS : 9);
        mouse.join();
        EXPECT_EQ(character, c.character) << c.x << "," << c.y;
        EXPECT_EQ(scan, c.scan) << c.x << "," << c.y;
        if (c.scan) {
            KEYPOLL(character, scan);
            EXPECT_EQ(character, KEY_SPACE);
        }
    }
    KEYFLUSH();
}

// The wheel over a list gives its keys, a line a turn; a list that is
// drawn over takes none.
TEST_F(WindowTest, TheWheelOverAListScrollsItAsItsArrowsDo) {
    SDL_SetWindowSize(sdl_window(), 1000, 500);
    key_take_waiting(character, scan, 2);
    graphics_mode();
    FILLBOX(300, 175, 339, 194, 4);
    scroll_target(300, 175, 339, 194, KEYPAIR_UP, KEYPAIR_DOWN);
    for (const auto& [button, expected] : {std::pair{5u, SCAN_DOWN}, std::pair{4u, SCAN_UP}}) {
        KEYFLUSH();
        std::thread mouse([&, b = button] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            player.click(window, 500, 264, b);
        });
        key_wait(character, scan, GIVE_UP_TICKS);
        mouse.join();
        EXPECT_EQ(scan, expected) << "button " << button;
    }
    KEYFLUSH();
}

// A wait with nothing to wake it sleeps in one stretch to its end, where
// the window woke every 16 ms before; a poll never sleeps at all.
TEST_F(WindowTest, AWaitSleepsInOneStretchAndAPollNeverSleeps) {
    const uint64_t before = sdl_event_sleeps();
    key_take_waiting(character, scan, 6);  // a third of a second
    EXPECT_EQ(character, 0);
    EXPECT_EQ(scan, 0);
    EXPECT_LE(sdl_event_sleeps() - before, 3u);

    const uint64_t polled = sdl_event_sleeps();
    for (int i = 0; i < 100000; ++i) KEYPOLL(character, scan);
    EXPECT_EQ(sdl_event_sleeps(), polled);
}

// A poll still takes in a key typed while the program works.
TEST_F(WindowTest, APollSeesAKeyWhileTheProgramWorks) {
    std::thread keyboard([&] { player.type(XK_b); });
    keyboard.join();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do KEYPOLL(character, scan);
    while (character == 0 && std::chrono::steady_clock::now() < give_up);
    EXPECT_EQ(character, 'b');
    EXPECT_EQ(scan, 48);
}

// The samples the disk driver wrote (32-bit floats, one channel).
std::vector<float> samples_in(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The audio device is let go once its sound has been heard, on silence
// (what it wrote ends in zeros, so no click), and the next sound wakes it
// and is played whole. SDL's disk driver stands in for a sound card: it
// writes what it plays to a file at a card's pace (and starts the file
// anew at each opening, so the file holds what the device played after it
// woke).
TEST_F(WindowTest, TheAudioDeviceRestsOnceItsSoundIsHeardAndWakesForTheNext) {
    const std::string file = "/tmp/lexaton-disk-audio-" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    sdl_sound_close();
    sdl_sound_take_any_driver();
    const uint64_t rests = sdl_sound_rests();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        TONE(800, 2);
        EXPECT_TRUE(sdl_sound_is_open());
        EXPECT_FALSE(sdl_sound_is_resting()) << "the sound's last buffers are still being heard";
        key_take_waiting(character, scan, 6);  // a third of a second without a key
        EXPECT_TRUE(sdl_sound_is_resting());
        EXPECT_EQ(sdl_sound_rests(), rests + round);
    }
    sdl_sound_close();  // and the file written whole
    EXPECT_FALSE(sdl_sound_is_open());
    const std::vector<float> samples = samples_in(file);
    ASSERT_GT(samples.size(), 48000u * 110 / 1000) << "the tone's 110 ms were written";
    float loudest = 0;
    for (float x : samples) loudest = std::max(loudest, std::fabs(x));
    EXPECT_GT(loudest, 0.2f);
    for (size_t i = samples.size() - 48000 * 20 / 1000; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0f) << "sample " << i << " of " << samples.size();
    std::remove(file.c_str());
    unsetenv("SDL_AUDIODRIVER");
}

bool close_handler() { platform_exit(7); }

// The close button wakes a wait for a key at once and is delivered there:
// the handler ends the program.
TEST_F(WindowTest, TheCloseButtonEndsAWaitThroughTheHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            on_close(close_handler);
            std::thread manager([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                player.close(window);
            });
            manager.detach();
            key_take_waiting(character, scan, GIVE_UP_TICKS);
            std::_Exit(1);  // the wait came back: the close was not delivered
        },
        ::testing::ExitedWithCode(7), "");
}

// A print server that never answers holds the ready test for seconds. The
// window goes on meanwhile: a key typed and the close button pressed during
// the wait are taken in there (nothing else polls the window until the
// answer comes), the answer is still "not ready", and the close is
// delivered at the next keyboard poll, never inside the printer call.
TEST_F(WindowTest, TheWindowGoesOnWhileThePrinterWaitsForAnAnswer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto fail = [](const char* why) {
                std::fprintf(stderr, "%s\n", why);
                std::_Exit(1);
            };
            SilentPrintServer server;
            if (server.address().empty()) fail("no silent print server");
            setenv("CUPS_SERVER", server.address().c_str(), 1);
            unsetenv("LPDEST");
            unsetenv("PRINTER");
            on_close(close_handler);
            std::thread hand([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                player.type(XK_z);
                player.close(window);
            });
            const auto start = std::chrono::steady_clock::now();
            const bool ready = PRINTERREADY(1);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            hand.join();
            if (ready) fail("ready");
            if (took < PRINT_SERVER_SILENCE_S) fail("the ready test did not wait for the server");
            if (!close_requested()) fail("the close button went unseen while the printer waited");
            if (key_buffer_empty()) fail("the key typed while the printer waited went unseen");
            KEYPOLL(character, scan);
            fail("the close was not delivered at the poll");
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
