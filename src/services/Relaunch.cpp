/*
 * Keeps its own copy of the start arguments and hands them to execv, which replaces the running
 * process, with one environment variable changed for the new start.
 */
#include "Relaunch.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace services {

Arguments::Arguments(int argc, char** argv) {
    for (int n = 0; n < argc; ++n)
        args_.emplace_back(argv[n]);
}

QString relaunch(const QString& program, const Arguments& args, const char* name,
                 const QByteArray& value) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<char*> argv;
    for (const QByteArray& arg : args.list())
        argv.push_back(const_cast<char*>(arg.constData()));
    if (argv.empty())
        argv.push_back(const_cast<char*>(path.constData()));
    // execv reads the list up to a null pointer, so this must come last.
    argv.push_back(nullptr);
    if (::setenv(name, value.constData(), 1) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::execv(path.constData(), argv.data());
    // Saved at once, since unsetenv may change errno.
    const int error = errno;
    ::unsetenv(name);
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace services
