// GIO first: Qt's "signals" keyword would clash with a GIO field name.
#include <gio/gio.h>

#include "WebLink.h"

namespace services {

bool openWebPage(const QString& url)
{
    GError* error = nullptr;
    const gboolean launched =
        g_app_info_launch_default_for_uri(url.toUtf8().constData(), nullptr, &error);
    if (error)
        g_error_free(error);
    return launched;
}

} // namespace services
