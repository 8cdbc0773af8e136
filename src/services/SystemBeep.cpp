#include "SystemBeep.h"

#include <canberra.h>

namespace services {

bool playDesktopBell()
{
    static ca_context* ctx = [] {
        ca_context* c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "kazukko", nullptr);
        return c;
    }();
    return ctx && ca_context_play(ctx, 0, CA_PROP_EVENT_ID, "bell-window-system",
                                  CA_PROP_EVENT_DESCRIPTION, "beep", nullptr) == CA_SUCCESS;
}

} // namespace services
