#pragma once
// The program without its window: the 九九カード as a PDF and the answers
// as CSV, for a script, a cron job or a login over ssh. No display needed.

#include <QString>

#include <optional>

namespace app {

// The exit code when the arguments ask for the command line (--card,
// --export-csv, --help, --version); nothing when they ask for the window.
std::optional<int> runCommandLine(int argc, char** argv, const QString& program);

} // namespace app
