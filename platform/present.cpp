// When the back ends show a changed picture (platform/backend.h).
#include <algorithm>

#include "platform/backend.h"

// Paces redraws: a picture is due while it is marked stale or the display generation differs from
// the one mark_presented last recorded, and the wait runs from that call's time.
bool picture_changed(const Presented& shown) { return shown.stale || display_generation() != shown.generation; }

double present_due_in(const Presented& shown, PresentMoment moment, double now_ms) {
    if (!picture_changed(shown)) return -1;
    if (moment == PresentMoment::WaitForKey) return 0;
    const double every = moment == PresentMoment::Work ? WORKING_FRAME_MS : FRAME_MS;
    // Clamped so that an overdue frame gives 0 and a negative result keeps meaning that nothing
    // changed.
    return std::max(0.0, shown.at_ms + every - now_ms);
}

void mark_presented(Presented& shown, double now_ms) {
    shown.generation = display_generation();
    shown.stale = false;
    shown.at_ms = now_ms;
}
