// bench_mapwatch PROGRAM [ARGS...]: starts the program, waits for its first
// large top-level window to be mapped and painted (its pixels no longer one
// colour), prints "<milliseconds> <resident KiB>", and ends the program.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool painted(xcb_connection_t* c, xcb_window_t w, int width, int height) {
    auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, std::uint16_t(width),
                                std::uint16_t(height), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    // No reply, for instance when the window is not viewable, counts as not painted, and main asks
    // again.
    if (!reply)
        return false;
    // Points into the reply, so it is not to be used after the free below. Pixels are taken as 32
    // bits each and compared with the first.
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    const int words = xcb_get_image_data_length(reply) / 4;
    int differing = 0;
    for (int k = 0; k < words; ++k)
        differing += data[k] != data[0];
    std::free(reply);
    return differing > 100; // some text or picture is on it
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mapwatch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Asks for news of the root's direct children. It is sent and flushed before the program
    // starts, so a quick first map is not missed.
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = Clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so PROGRAM must be a path; argv + 1 hands the program its
    // own name and arguments. The clock is already running, so loading counts.
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0)
        return 2;

    xcb_window_t window = 0;
    int width = 0, height = 0;
    while (!window) {
        xcb_generic_event_t* event = xcb_wait_for_event(c);
        if (!event)
            return 2;
        // The top bit only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            auto geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr);
            // Small windows and override-redirect ones, such as menus and tooltips, are passed
            // over. geometry is null when the window has gone; free takes that.
            if (geometry && geometry->width >= 300 && !map->override_redirect) {
                window = map->window;
                width = geometry->width;
                height = geometry->height;
            }
            std::free(geometry);
        }
        std::free(event);
    }
    while (!painted(c, window, width, height))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    // The time is already taken; this pause affects only the memory figure.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // settled
    const long rss = residentKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %ld\n", ms, rss);
    xcb_disconnect(c);
    return 0;
}
