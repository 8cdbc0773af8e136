#pragma once
// Whether this seat belongs to a class, and how to reach its server: the
// file kazukko/class.ini that a school installs, looked up in the XDG
// configuration folders (the user's first, then each of XDG_CONFIG_DIRS,
// /etc/xdg by default). Every file found is read, key by key: a key in the
// user's file wins over the same key in the system's, the others stay. No
// file: the home record, as always.
//
//   [Class]
//   service=kazukko            a libpq service from pg_service.conf, or
//   host=server.school.example
//   port=5432
//   dbname=kazukko
//   user=taro                  (the login; defaults to the user's name)
//   sslmode=verify-full        and the usual sslrootcert, sslcert, sslkey
//
// No password is ever read from it or kept: libpq finds it in ~/.pgpass,
// PGPASSFILE or the service file, as every PostgreSQL client does.

#include <QString>
#include <QStringList>

#include <optional>

namespace classroom {

struct ClassConfig {
    QString file;    // where it was found: the first file, the user's if any
    QStringList files; // every file read, the first winning
    QString service; // a libpq service name, or
    QString host;    // host, port, dbname and user
    int port = 0;    // 0: libpq's default
    QString dbname;
    QString user;
    QString sslmode; // "verify-full", "require", "disable", ...
    QString sslrootcert;
    QString sslcert;
    QString sslkey;
    QString problem; // set when the file cannot be used, and why

    bool usable() const { return problem.isEmpty(); }
    // The libpq connection options Qt's PostgreSQL driver passes on, each
    // value quoted as libpq reads it: "service='kazukko';connect_timeout=3".
    QString connectOptions(int connectTimeoutSeconds) const;
    // Which server this is, to tell one class's copies from another's.
    QString serverKey() const;
};

// The folders to look in, the user's first.
QStringList configFolders(const QString& configHome, const QString& configDirs);
// Every kazukko/class.ini in those folders, merged; nothing when there is none.
std::optional<ClassConfig> findClassConfig(const QStringList& folders);
// From the environment: $XDG_CONFIG_HOME (or ~/.config), $XDG_CONFIG_DIRS (or /etc/xdg).
std::optional<ClassConfig> findClassConfig();
// One file, read.
ClassConfig readClassConfig(const QString& path);
// Files read key by key, the first holding a key giving its value.
ClassConfig readClassConfig(const QStringList& paths);

// A value as libpq's connection strings want it: in single quotes, with
// backslashes and quotes escaped.
QString libpqQuoted(const QString& value);

} // namespace classroom
