/*
 * Rings the desktop's bell sound through libcanberra; the library, its functions and the context
 * are set up on the first call and kept in function statics for later ones.
 */
#include "SystemBeep.h"

#include "LazyLibrary.h"

#include <canberra.h>

namespace services {

bool playDesktopBell() {
    static LazyLibrary canberra("libcanberra.so.0");
    static const auto play = canberra.get<decltype(ca_context_play)>("ca_context_play");
    static ca_context* ctx = [] {
        const auto create = canberra.get<decltype(ca_context_create)>("ca_context_create");
        const auto change =
            canberra.get<decltype(ca_context_change_props)>("ca_context_change_props");
        ca_context* c = nullptr;
        // A failure here leaves ctx null for good, so each later call returns false without
        // another attempt.
        if (!create || !change || create(&c) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        change(c, CA_PROP_APPLICATION_NAME, "kazukko", nullptr);
        return c;
    }();
    return ctx && play &&
           play(ctx, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_EVENT_DESCRIPTION, "beep",
                nullptr) == CA_SUCCESS;
}

} // namespace services
