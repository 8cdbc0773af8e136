#pragma once

#include <QString>

namespace services {

// Asks the desktop for the default handler of the address and launches it
// directly, never through a shell. False when no handler can be found or
// started (unlike a bare xdg-open, which "succeeds" as soon as it runs).
bool openWebPage(const QString& url);

} // namespace services
