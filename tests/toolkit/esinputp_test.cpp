// The line input editor, driven by keys through the scripted platform.
#include <sstream>

#include "tests/toolkit/support.h"
#include "toolkit/celltext.h"
#include "toolkit/esinputp.h"

namespace {

using toolkit_test::read_file;
using toolkit_test::Toolkit;

// count goes in as the number of content characters and comes back as the content's new length.
// result starts at -1, a code that no test expects, so a call that never set it would fail the
// comparison.
struct Edit {
    std::string field;
    int16_t count = 0;
    int16_t result = -1;
};

// The keys are script names, one a line ("a", "Left", "Ctrl+Q" ...); a
// name in quotes is typed character by character.
Edit edit(const std::string& width_field, int initial, const std::vector<std::string>& keys,
          int16_t classes = 1 | 2 | 4 | 16 | 32, int16_t mode = 0) {
    // All keys are queued before the editor runs, so each list must itself hold the key that ends
    // the edit. Quotes count only around at least one character: "abc" in quotes is five
    // characters long, and substr(1, 3) takes the three inside. A lone quote character goes to
    // headless_queue_key as a name.
    for (const auto& k : keys) {
        if (k.size() > 2 && k.front() == '"') EXPECT_TRUE(headless_type(k.substr(1, k.size() - 2))) << k;
        else EXPECT_TRUE(headless_queue_key(k)) << k;
    }
    Edit e;
    // The length of width_field is the width of the field. Only its first initial characters are
    // content, whatever stands behind them.
    e.field = width_field;
    e.count = static_cast<int16_t>(initial);
    int16_t fg = 0, bg = 15, x = 80, y = 70;
    ESINPUTP(e.field, e.count, classes, mode, fg, bg, x, y, e.result);
    return e;
}

TEST_F(Toolkit, EditorKeys) {
    struct Case { const char* what; std::string field; int count; std::vector<std::string> keys; std::string out; int16_t result; };
    // The cursor starts just behind the content, at count + 1. In "word left", with seven
    // characters of content, it starts at 8: Ctrl+Left goes to the D at 5, x overwrites it and
    // moves on to 6, the first Ctrl+A returns to 5, the second reaches 1, and y replaces the A.
    const Case cases[] = {
        {"typing", "     ", 0, {"\"abc\"", "Enter"}, "abc  ", 13},
        {"the initial content is the first count characters", "ABCDE", 2, {"Enter"}, "AB   ", 13},
        {"a full field takes nothing, even in overwrite", "ABCDE", 5, {"Home", "x", "Enter"}, "ABCDE", 13},
        {"padding past the content", "        ", 0, {"\"AB\"", "Right", "Right", "C", "Enter"}, "AB  C   ", 13},
        {"right stops just past the field", "   ", 0, {"Right", "Right", "Right", "Right", "Right", "a", "Enter"}, "   ", 13},
        {"backspace at 1 and Del at the end do nothing", "ABCD", 2, {"Home", "Backspace", "End", "Del", "Enter"}, "AB  ", 13},
        {"backspace", "ABCD", 3, {"Left", "Backspace", "Enter"}, "AC  ", 13},
        {"Del and Ctrl-G", "ABCDE", 4, {"Home", "Del", "Right", "Ctrl+G", "Enter"}, "BD   ", 13},
        {"overwrite by default", "ABC ", 3, {"Home", "x", "Enter"}, "xBC ", 13},
        {"Ctrl-S and Ctrl-D move", "ABC ", 3, {"Ctrl+S", "Ctrl+S", "x", "Ctrl+D", "y", "Enter"}, "AxCy", 13},
        {"word left from 1 on a space goes to 2", " AB ", 3, {"Home", "Ctrl+Left", "x", "Enter"}, " xB ", 13},
        {"word left", "ABC DEF ", 7, {"Ctrl+Left", "x", "Ctrl+A", "Ctrl+A", "y", "Enter"}, "yBC xEF ", 13},
        {"word right", "AB CD EF ", 8, {"Home", "Ctrl+Right", "x", "Ctrl+F", "y", "Enter"}, "AB xD yF ", 13},
        {"word right in the last word stops on its last character", "AB CD ", 5, {"Home", "Ctrl+Right", "Ctrl+Right", "x", "Enter"}, "AB Cx ", 13},
        {"word right from just past the field starts at W", "AB CD ", 5, {"End", "Right", "Ctrl+Right", "x", "Enter"}, "AB CDx", 13},
        {"word left from past the content", "AB    ", 2, {"End", "Right", "Right", "Ctrl+Left", "x", "Enter"}, "xB    ", 13},
        {"backspace past the content only moves", "AB   ", 2, {"End", "Right", "Right", "Backspace", "C", "Enter"}, "AB C ", 13},
        {"Ctrl-T deletes a word, then the spaces", "AB  CD  ", 6, {"Home", "Ctrl+T", "Enter"}, "  CD    ", 13},
        {"Ctrl-T on spaces", "AB  CD  ", 6, {"Home", "Right", "Right", "Ctrl+T", "Enter"}, "ABCD    ", 13},
        {"Ctrl-End cuts from the cursor", "ABCDE", 5, {"Home", "Right", "Right", "Ctrl+End", "Enter"}, "AB   ", 13},
        {"Ctrl-Q Y", "ABCDE", 5, {"Left", "Ctrl+Q", "Y", "Enter"}, "ABCD ", 13},
        {"Ctrl-Q Ctrl-Y", "ABCDE", 5, {"Home", "Ctrl+Q", "Ctrl+Y", "Enter"}, "     ", 13},
        {"Ctrl-Q S and Ctrl-Q D", "ABC  ", 3, {"Ctrl+Q", "S", "x", "Ctrl+Q", "Ctrl+D", "y", "Enter"}, "xBCy ", 13},
        {"Ctrl-Q with another key: both ignored", "AB   ", 2, {"Ctrl+Q", "Left", "x", "Enter"}, "ABx  ", 13},
        {"Tab, Ctrl-C and Ctrl-R are ignored", "     ", 0, {"Tab", "Ctrl+C", "Ctrl+R", "F1", "a", "Enter"}, "a    ", 13},
        {"Esc keeps the content", "     ", 0, {"\"ab\"", "Esc"}, "ab   ", 27},
        {"keypad Enter", "  ", 0, {"a", "KeypadEnter"}, "a ", 13},
    };
    // The queued keys belong to the scripted platform, not to the test, so it is reset before each
    // row queues its own.
    for (const Case& c : cases) {
        headless_reset();
        const Edit e = edit(c.field, c.count, c.keys);
        EXPECT_EQ(e.field, c.out) << c.what;
        EXPECT_EQ(e.result, c.result) << c.what;
    }
}

TEST_F(Toolkit, EditorCountIsTheContentLength) {
    // Spaces typed at the end belong to the content.
    struct Case { std::vector<std::string> keys; int16_t count; };
    // Moving past the content does not lengthen it, but typing there does: after "ab" the cursor
    // is at 3, Right takes it to 4, and c typed there makes the skipped cell 3 a space of the
    // content, hence 4.
    const Case cases[] = {
        {{"\"ab \"", "Enter"}, 3},
        {{"\"ab\"", "Right", "Right", "Enter"}, 2},
        {{"\"ab\"", "Right", "c", "Enter"}, 4},
        {{"Enter"}, 0},
    };
    for (const Case& c : cases) {
        headless_reset();
        const Edit e = edit("      ", 0, c.keys);
        EXPECT_EQ(e.count, c.count) << e.field;
    }
}

// The mask adds up classes: 1 letters, 2 digits, 4 punctuation, 16 codes from 128 up, 32 the
// space. A character outside it is dropped and the cursor stays, so "a1 B-" under mask 1 leaves a
// and B side by side.
TEST_F(Toolkit, EditorClasses) {
    struct Case { int16_t classes; std::string typed; std::string out; };
    const Case cases[] = {
        {1, "a1 B-", "aB   "},
        {2, "a1 B2", "12   "},
        {32 | 1, "a b.", "a b  "},
        {4, "a!{~", "!{~  "},
        {16, std::string("a\x82", 2), std::string("\x82    ", 5)},
    };
    for (const Case& c : cases) {
        headless_reset();
        for (char ch : c.typed) {
            // Without the cast, a code such as 0x82 would be negative where char is signed, and
            // would be taken for a plain character.
            if (static_cast<unsigned char>(ch) >= 128) headless_queue_pair(static_cast<unsigned char>(ch), 0);
            else ASSERT_TRUE(headless_type(std::string(1, ch)));
        }
        // The characters are already queued, so edit() only adds the Enter behind them.
        const Edit e = edit("     ", 0, {"Enter"}, c.classes);
        EXPECT_EQ(e.field, c.out) << "classes " << c.classes;
    }
}

TEST_F(Toolkit, EditorModeMinusOne) {
    // Esc is ignored, and Enter waits for a full field.
    const Edit e = edit("   ", 0, {"a", "Enter", "Esc", "\"bc\"", "Enter"}, 1, -1);
    // Had the first Enter or the Esc ended the call, the field would still be "a" and two spaces.
    EXPECT_EQ(e.field, "abc");
    EXPECT_EQ(e.result, 13);
    EXPECT_EQ(e.count, 3);
}

TEST_F(Toolkit, InsertModeCarriesOver) {
    bool insert, caps, num, scroll;
    GETTOGGLES(insert, caps, num, scroll);
    // Ctrl+V and Ins flip the state rather than set it, so everything below depends on starting in
    // overwrite mode. There is no reset between the edits, because the state they hand on is what
    // is tested.
    ASSERT_FALSE(insert);
    // Ctrl-V turns insert on and writes it back to the keyboard.
    Edit e = edit("ABC  ", 3, {"Ctrl+V", "Home", "x", "Enter"});
    // Inserting pushes ABC one cell right; overwriting would have given "xBC" and two spaces.
    EXPECT_EQ(e.field, "xABC ");
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_TRUE(insert);
    // The next field starts in insert mode.
    e = edit("ABC  ", 3, {"Home", "y", "Enter"});
    EXPECT_EQ(e.field, "yABC ");
    // The keyboard's own Ins flips it back; the editor follows.
    e = edit("ABC  ", 3, {"Ins", "Home", "z", "Enter"});
    EXPECT_EQ(e.field, "zBC  ");
    GETTOGGLES(insert, caps, num, scroll);
    EXPECT_FALSE(insert);
    // Here Ins comes in the middle of the edit, after Home, and must already hold for the next
    // character.
    e = edit("ABC  ", 3, {"Home", "Ins", "w", "Enter"});
    EXPECT_EQ(e.field, "wABC ");
}

// The shown page as the scripted platform saves it (NAME.page in the
// current folder): one colour number a pixel.
std::vector<uint8_t> shot(const std::filesystem::path& dir, const std::string& name) {
    return read_file(dir / (name + ".page"));
}

// x must stay below SCREEN_W: at() only catches an index past the whole page, and a larger x would
// read from the next row.
int colour_at(const std::vector<uint8_t>& page, int x, int y) { return page.at(static_cast<size_t>(y) * SCREEN_W + x); }

TEST_F(Toolkit, TheCursorBlinksAndIsNeverLeftBehind) {
    SHOWPAGE(0);
    FILLBOX(0, 0, 639, 349, 15);  // the field's background all round
    // Field at (80, 70), black on white, width 4, content "AB": the cursor
    // is cell 3, x 96-103; in overwrite mode rows 83-84 (y + 13 to y + 14).
    // The cursor shows at once and changes at every third tick.
    std::string error;
    // The script is set up first because the editor returns only at Enter, and the shots are taken
    // while it runs. A tick is about 55 ms, so the third comes by about 165 ms and the sixth by
    // about 330 ms: shots at 60, 220 and 330 ms find the cursor on, off and on again.
    ASSERT_TRUE(headless_script("wait 60ms\nshot on\nwait 160ms\nshot off\nwait 110ms\nshot again\n"
                                "wait 100ms\nkey Ctrl+V\nwait 30ms\nshot insert\nwait 130ms\nkey c\n"
                                "wait 250ms\nkey Enter\n",
                                error))
        << error;
    int16_t count = 2, classes = 1, mode = 0, fg = 0, bg = 15, x = 80, y = 70, result = 0;
    std::string field = "AB  ";
    ESINPUTP(field, count, classes, mode, fg, bg, x, y, result);
    EXPECT_EQ(field, "ABc ");
    EXPECT_EQ(result, 13);

    struct Case { const char* shot; int top_row; bool shown; };
    // Both shapes end at row 84; overwrite is two rows high, and insert starts at 81 and is four.
    const Case cases[] = {{"on", 83, true}, {"off", 83, false}, {"again", 83, true}, {"insert", 81, true}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> page = shot(dir_, c.shot);
        ASSERT_EQ(page.size(), static_cast<size_t>(PAGE_BYTES)) << c.shot;
        for (int yy = 78; yy <= 85; ++yy)
            for (int xx = 96; xx <= 103; ++xx) {
                // Cell 3 is still blank in every shot, so the inverted box is solid black and all
                // around it is white. Row 84 lies below the 14-row text cell (70-83).
                const bool in_box = c.shown && yy >= c.top_row && yy <= 84;
                ASSERT_EQ(colour_at(page, xx, yy), in_box ? 0 : 15) << c.shot << " at " << xx << "," << yy;
            }
    }
    // After the call: the field as drawn text, the row below untouched, no
    // inverted box anywhere.
    ImageBuffer drawn;
    // Four cells of 8 pixels reach from x 80 to 111. The image is taken before the page is cleared
    // and the expected text drawn in the same place.
    GETIMAGE(80, 70, 111, 83, drawn);
    FILLBOX(0, 0, 639, 349, 15);
    TEXTAT("ABc ", 80, 70, 0, 15);
    ImageBuffer expected;
    GETIMAGE(80, 70, 111, 83, expected);
    EXPECT_EQ(drawn, expected);
}

TEST_F(Toolkit, NoInvertedBoxWhateverTheMomentOfTheKey) {
    // Keys arriving at every phase of the blink, in both cursor shapes.
    for (int delay = 10; delay <= 400; delay += 37) {
        headless_reset();
        SHOWPAGE(0);
        FILLBOX(0, 0, 639, 349, 15);
        std::ostringstream script;
        // Left puts the cursor back on the "a", so at Enter it stands over a drawn glyph, not a
        // blank cell.
        script << "wait " << delay << "ms\nkey a\nwait " << delay << "ms\nkey Ctrl+V\nwait " << delay
               << "ms\nkey Left\nwait " << delay << "ms\nkey Enter\n";
        std::string error;
        ASSERT_TRUE(headless_script(script.str(), error)) << error;
        int16_t count = 0, classes = 1, mode = 0, fg = 0, bg = 15, x = 80, y = 70, result = 0;
        std::string field = "   ";
        ESINPUTP(field, count, classes, mode, fg, bg, x, y, result);
        EXPECT_EQ(field, "a  ");
        // Only the glyph of "a" is black; the rest of the page is white.
        TEXTAT("a", 80, 70, 15, 15);
        // With the "a" painted over in white, every pixel of the page must be white; a cursor row
        // left below the cell would lower the count.
        EXPECT_EQ(toolkit_test::count_colour(15), PAGE_BYTES) << "delay " << delay;
    }
}

TEST(Charclass, FirstCharacterOfAnAllowedClass) {
    struct Case { std::string text; int16_t mask; int16_t position; };
    // Positions count from 1, and 0 means that no character fits. The order of the text decides,
    // not that of the mask: "12ab" with letters only gives 3, while "9" with letters or digits
    // gives 1. Class 8 takes control codes, 127 among them.
    const Case cases[] = {
        {"12ab", 1, 3},
        {"ab12", 2, 3},
        {"a b", 32, 2},
        {std::string("ab\x01", 3), 8, 3},
        {"ab\x7f", 8, 3},
        {"a\xe9", 16, 2},
        {"a@[`{~/:", 4, 2},
        {"abc", 2, 0},
        {"", 63, 0},
        {"9", 1 | 2, 1},
    };
    for (const Case& c : cases) {
        // Starting at -1 tells an untouched position from the 0 for nothing found.
        int16_t position = -1;
        CHARCLASS(c.text, c.mask, position);
        EXPECT_EQ(position, c.position) << c.text << " mask " << c.mask;
    }
}

}  // namespace
