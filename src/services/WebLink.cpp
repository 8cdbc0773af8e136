// GIO first: Qt's "signals" keyword would clash with a GIO field name.
#include <gio/gio.h>

#include "WebLink.h"

#include "LazyLibrary.h"

namespace services {

bool openWebPage(const QString& url) {
    static LazyLibrary gio("libgio-2.0.so.0");
    static const auto launch =
        gio.get<decltype(g_app_info_launch_default_for_uri)>("g_app_info_launch_default_for_uri");
    static const auto freeError = gio.get<decltype(g_error_free)>("g_error_free");
    if (!launch || !freeError)
        return false;
    GError* error = nullptr;
    const gboolean launched = launch(url.toUtf8().constData(), nullptr, &error);
    if (error)
        freeError(error);
    return launched;
}

} // namespace services
