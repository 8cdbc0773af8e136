#pragma once

namespace services {

// Plays the desktop sound theme's bell on a stream of its own, so it never
// cuts off a voice that is playing. False when there is no theme or sound
// server to play it; the caller then rings the window system's bell.
bool playDesktopBell();

} // namespace services
