// When the back ends show a changed picture: the one present policy of the
// window and the page.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/testing.h"

namespace {

TEST(Present, AChangedPictureIsDueAtOnceForAKeyAtItsFrameInASleepAndLessOftenInWork) {
    struct Case {
        PresentMoment moment;
        double since_ms;  // since the last present
        double due_ms;    // -1: nothing to show
        bool changed;
    };
    const Case CASES[] = {
        {PresentMoment::WaitForKey, 0, 0, true},
        {PresentMoment::WaitForKey, 0, -1, false},
        {PresentMoment::Sleep, 0, 1000.0 / 60, true},
        {PresentMoment::Sleep, 10, 1000.0 / 60 - 10, true},
        {PresentMoment::Sleep, 17, 0, true},
        {PresentMoment::Sleep, 17, -1, false},
        {PresentMoment::Work, 17, 33, true},  // twenty times a second
        {PresentMoment::Work, 50, 0, true},
        {PresentMoment::Work, 500, -1, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(static_cast<int>(c.moment) * 1000 + c.since_ms);
        headless_reset();
        graphics_mode();
        Presented shown;
        mark_presented(shown, 1000);
        if (c.changed) FILLBOX(0, 0, 9, 9, 4);
        EXPECT_NEAR(present_due_in(shown, c.moment, 1000 + c.since_ms), c.due_ms, 1e-9);
    }
}

TEST(Present, NothingShownYetOrAPictureLostIsDueWholeAtOnce) {
    headless_reset();
    Presented shown;
    EXPECT_TRUE(picture_changed(shown));
    EXPECT_EQ(present_due_in(shown, PresentMoment::Work, 0), 0);
    mark_presented(shown, 5);
    EXPECT_FALSE(picture_changed(shown));
    shown.stale = true;  // the window shown again after it was hidden
    EXPECT_EQ(present_due_in(shown, PresentMoment::Sleep, 6), 1000.0 / 60 - 1);
}

}  // namespace
