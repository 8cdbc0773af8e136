/*
 * Finds and merges the class.ini files, and turns the result into options for a PostgreSQL
 * connection. findClassConfig lists the files that exist and hands them to readClassConfig, which
 * fills one ClassConfig. A file that cannot be used still yields a config, with the reason in
 * problem; nothing at all comes back only when no file was found.
 */
#include "ClassConfig.h"

#include "services/OptionFile.h"

#include <QDir>
#include <QFileInfo>

namespace classroom {

namespace {

const QString FileName = QStringLiteral("kazukko/class.ini");

// Qt's PostgreSQL driver turns ";" between options into spaces, and libpq
// reads a connection string: a value must not break out of either.
bool safe(const QString& value) {
    for (const QChar c : value)
        if (c == u';' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

// Backslashes go first, or those added for the quotes would be doubled in turn: a'b\c becomes
// a'b\\c, then a\'b\\c, then gets its outer quotes.
QString libpqQuoted(const QString& value) {
    QString out = value;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + out + u'\'';
}

// Host, port, database and user are not here: openClassDatabase sets them on the connection
// itself. Where the system supports the keepalive settings, an idle connection to a vanished
// server is given up after about 10 + 3 × 3 = 19 seconds.
QString ClassConfig::connectOptions(int connectTimeoutSeconds) const {
    QStringList options;
    const auto add = [&options](const char* key, const QString& value) {
        // An empty value is left out, so that libpq's default or the service file still counts.
        if (!value.isEmpty())
            options << QString::fromLatin1(key) + u'=' + libpqQuoted(value);
    };
    add("service", service);
    add("sslmode", sslmode);
    add("sslrootcert", sslrootcert);
    add("sslcert", sslcert);
    add("sslkey", sslkey);
    options << QStringLiteral("connect_timeout=%1").arg(connectTimeoutSeconds);
    // A server that vanished without a word is noticed in seconds, not hours.
    options << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=10")
            << QStringLiteral("keepalives_interval=3") << QStringLiteral("keepalives_count=3")
            << QStringLiteral("tcp_user_timeout=10000");
    options << QStringLiteral("application_name='kazukko'");
    return options.join(u';');
}

// A service name wins even when a host is set too. Otherwise the key looks like
// "server.school.example:5432/kazukko", with port 0 when none was given; the user is no part of
// it.
QString ClassConfig::serverKey() const {
    if (!service.isEmpty())
        return QStringLiteral("service=") + service;
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(dbname);
}

QStringList configFolders(const QString& configHome, const QString& configDirs) {
    QStringList out;
    if (!configHome.isEmpty() && QDir::isAbsolutePath(configHome))
        out << configHome;
    else
        out << QDir::home().filePath(QStringLiteral(".config"));
    const QStringList dirs = configDirs.split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : dirs)
        if (QDir::isAbsolutePath(dir))
            out << dir;
    if (dirs.isEmpty())
        out << QStringLiteral("/etc/xdg");
    return out;
}

ClassConfig readClassConfig(const QString& path) {
    return readClassConfig(QStringList{path});
}

ClassConfig readClassConfig(const QStringList& paths) {
    ClassConfig c;
    c.file = paths.value(0);
    c.files = paths;
    const QString where = paths.join(QStringLiteral(", "));
    // The first file that holds the key ends the search, so the order of paths is the order of
    // precedence.
    const auto value = [&paths](const char* key) {
        for (const QString& path : paths)
            if (std::optional<QString> v = services::readValue(path, "Class", key))
                return *v;
        return QString();
    };
    c.service = value("service");
    c.host = value("host");
    c.dbname = value("dbname");
    c.user = value("user");
    c.sslmode = value("sslmode");
    c.sslrootcert = value("sslrootcert");
    c.sslcert = value("sslcert");
    c.sslkey = value("sslkey");
    // Without a port c.port stays 0, which openClassDatabase leaves to libpq.
    const QString port = value("port");
    if (!port.isEmpty()) {
        bool ok = false;
        c.port = port.toInt(&ok);
        if (!ok || c.port < 1 || c.port > 65535)
            c.problem = QStringLiteral("%1: port %2 is no port").arg(where, port);
    }
    // A password in any of them is refused: it must not be there at all.
    for (const QString& path : paths)
        if (services::readValue(path, "Class", "password"))
            c.problem = QStringLiteral("%1 holds a password; it belongs in ~/.pgpass or the "
                                       "service file, never here")
                            .arg(path);
    // Asked only when nothing else is wrong, so that a more exact message is not replaced. A host
    // or a database alone is enough.
    if (c.problem.isEmpty() && c.service.isEmpty() && c.host.isEmpty() && c.dbname.isEmpty())
        c.problem = QStringLiteral("%1 names no service and no host or database").arg(where);
    for (const QString& v :
         {c.service, c.host, c.dbname, c.user, c.sslmode, c.sslrootcert, c.sslcert, c.sslkey})
        if (!safe(v))
            c.problem = QStringLiteral("%1: a value holds \";\" or a control character").arg(where);
    return c;
}

std::optional<ClassConfig> findClassConfig(const QStringList& folders) {
    QStringList found;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(FileName);
        // The same folder can be named twice in the environment; its file is read once, at its
        // first place.
        if (QFileInfo(path).isFile() && !found.contains(path))
            found << path;
    }
    if (found.isEmpty())
        return std::nullopt;
    return readClassConfig(found);
}

std::optional<ClassConfig> findClassConfig() {
    return findClassConfig(configFolders(qEnvironmentVariable("XDG_CONFIG_HOME"),
                                         qEnvironmentVariable("XDG_CONFIG_DIRS")));
}

} // namespace classroom
