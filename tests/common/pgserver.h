/*
 * Gives a test a throwaway PostgreSQL cluster and takes it down again. start() has to come first:
 * it settles the binaries, the port and the user the server runs as, lets initdb fill the data
 * folder, appends the settings and launches the server. stop(), startAgain() and enableTls() then
 * work on that same cluster and port. The server tools go through run(), which changes user when
 * the tests are root; SQL goes through psql(), which does not.
 */
#pragma once
// A PostgreSQL server of the tests' own: Debian's postgresql binaries,
// initdb into a temporary folder as an unprivileged user (postgres when the
// tests run as root), a free port on 127.0.0.1 and a socket in that folder.
// The admin reaches it by its socket without a password; every other login
// comes over TCP with a password (scram-sha-256), as at a school.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// One object owns one cluster. The folder goes when the object does, so whatever a test still
// needs, such as the log, must be read before that.
class PgServer {
public:
    // The superuser that initdb creates and psqlAdmin() logs in as; both must use the same name.
    static constexpr const char* Admin = "kazukko_admin";

    // The binaries' folder, or empty with why in `why`.
    static QString binaries(QString* why) {
        QDir lib(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Compared as version numbers, newest first: as plain text "9.6" would sort ahead of "15".
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
            return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
        });
        // A version folder may hold no server, so the newest one that has initdb wins, not simply
        // the newest.
        for (const QString& v : versions)
            if (QFile::exists(lib.filePath(v + QStringLiteral("/bin/initdb"))))
                return lib.filePath(v + QStringLiteral("/bin"));
        *why = QStringLiteral("postgresql is not installed (apt install postgresql): the class "
                              "tests need a server of their own");
        return {};
    }

    // The body runs before the members are destroyed, so the server is down before dir_ removes
    // the files under it.
    ~PgServer() { stop(); }

    // Makes and starts the server; false and `why` when it cannot.
    bool start(QString* why) {
        // Needs a real `why`: binaries() writes to it directly, without the null test that fail()
        // makes.
        bin_ = binaries(why);
        if (bin_.isEmpty())
            return false;
        if (!dir_.isValid())
            return fail(why, QStringLiteral("no temporary folder"));
        if (geteuid() == 0) {
            // initdb refuses root: the cluster is postgres's.
            const passwd* pw = getpwnam("postgres");
            if (!pw)
                return fail(why, QStringLiteral("running as root and there is no postgres user"));
            // Setting these switches own() and run() over to the postgres user; for an ordinary
            // user both stay -1 and the tools run as the tests do.
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
        }
        port_ = freePort();
        const QString pwfile = dir_.filePath(QStringLiteral("admin-password"));
        writeFile(pwfile, "admin-secret\n");
        // The temporary folder is open to its owner alone, so postgres must own it before initdb
        // can read the password file or create the data folder there.
        own(dir_.path());
        own(pwfile);
        // Socket logins are trusted and TCP logins need a password, which is what lets psqlAdmin()
        // go without one. The fixed locale and encoding keep sorting and text the same whatever
        // the machine's settings are.
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data(), QStringLiteral("-U"), QString::fromLatin1(Admin),
                  QStringLiteral("--pwfile=") + pwfile, QStringLiteral("--auth-local=trust"),
                  QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                 why, 120000))
            return false;
        // Appending is enough to override what initdb wrote, because PostgreSQL takes the last
        // entry for a setting. It has to happen before the first start, as the port and the
        // addresses are read only then.
        QFile conf(data() + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append))
            return fail(why, QStringLiteral("cannot write postgresql.conf"));
        // With fsync off the server does not wait for the disk; a crash may ruin the cluster,
        // which matters little for a throwaway one.
        conf.write(QStringLiteral("port = %1\nlisten_addresses = '127.0.0.1'\n"
                                  "unix_socket_directories = '%2'\nfsync = off\n"
                                  "max_connections = 100\n")
                       .arg(port_)
                       .arg(dir_.path())
                       .toUtf8());
        conf.close();
        return startAgain(why);
    }

    // Starts the existing cluster, for the first time or after stop(), with the same data and
    // port. With -w pg_ctl returns once the server takes connections or 60 s have passed; run()
    // allows 90 s, so pg_ctl's own message arrives before the process is given up.
    bool startAgain(QString* why) {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-l"),
                    dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                    QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                   why, 90000);
    }

    // Counts as success when nothing runs: no binaries were found, or there is no pid file. So it
    // may be called twice, and the destructor may follow an explicit stop. Fast mode ends open
    // sessions instead of waiting for the clients to leave.
    bool stop(QString* why = nullptr) {
        if (bin_.isEmpty() || !QFile::exists(data() + QStringLiteral("/postmaster.pid")))
            return true;
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                    QStringLiteral("-w"), QStringLiteral("stop")},
                   why, 60000);
    }

    // TLS from now on, with a certificate for localhost and 127.0.0.1 signed
    // by a CA of the test's own, written to `caFile` for the clients.
    bool enableTls(const QString& caFile, QString* why) {
        const QString d = dir_.path() + u'/';
        // The names that clients compare with the host they connect to; the third openssl step
        // copies them into the certificate.
        writeFile(d + QStringLiteral("san.ext"), "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        // The order matters, since later steps read earlier files: first the CA's key and
        // certificate, then the server's key and request, then the request signed by the CA.
        // -nodes leaves the keys without a passphrase, which the server would otherwise have to
        // ask for.
        const QList<QStringList> steps{
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             d + QStringLiteral("ca.key"), QStringLiteral("-out"), caFile, QStringLiteral("-subj"),
             QStringLiteral("/CN=kazukko test CA"), QStringLiteral("-days"), QStringLiteral("2")},
            {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), d + QStringLiteral("server.key"),
             QStringLiteral("-out"), d + QStringLiteral("server.csr"), QStringLiteral("-subj"),
             QStringLiteral("/CN=localhost")},
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
             d + QStringLiteral("server.csr"), QStringLiteral("-CA"), caFile,
             QStringLiteral("-CAkey"), d + QStringLiteral("ca.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
             d + QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-extfile"), d + QStringLiteral("san.ext")},
        };
        for (const QStringList& args : steps) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("openssl"), args);
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return fail(why, QStringLiteral("openssl: ") + QString::fromLocal8Bit(p.readAll()));
        }
        // PostgreSQL refuses a private key that others can read, or one that belongs to neither
        // its own user nor root.
        QFile::setPermissions(d + QStringLiteral("server.key"),
                              QFile::ReadOwner | QFile::WriteOwner);
        // openssl ran as the tests' user, not through run(), so as root the files still have to be
        // handed to postgres.
        own(d + QStringLiteral("server.key"));
        own(d + QStringLiteral("server.crt"));
        QFile conf(data() + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append))
            return fail(why, QStringLiteral("cannot write postgresql.conf"));
        conf.write(QStringLiteral("ssl = on\nssl_cert_file = '%1server.crt'\n"
                                  "ssl_key_file = '%1server.key'\n")
                       .arg(d)
                       .toUtf8());
        conf.close();
        QString out;
        // A reload is enough to switch TLS on, so open sessions and the port stay. The server must
        // be running and the database named by database() must exist, as psqlAdmin() connects to
        // it by default.
        if (!psqlAdmin(QStringLiteral("SELECT pg_reload_conf()"), &out))
            return fail(why, out);
        return true;
    }

    // Runs SQL as the admin with psql, ON_ERROR_STOP; the output in `out`.
    bool psqlAdmin(const QString& sql, QString* out = nullptr, const QString& db = {}) {
        // A host that is a folder makes libpq use the socket there, and the port is part of the
        // socket file's name. initdb does not create the default database, so the SQL that creates
        // it must pass another `db`, such as postgres.
        return psql(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                        .arg(dir_.path())
                        .arg(port_)
                        .arg(QString::fromLatin1(Admin), db.isEmpty() ? database() : db),
                    sql, out);
    }
    // Runs SQL as a login over TCP, its password from `passfile`.
    bool psqlAs(const QString& user, const QString& passfile, const QString& sql,
                QString* out = nullptr) {
        // libpq ignores a password file that group or others can read, and looks in it for a line
        // matching this host, port, database and user.
        return psql(QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=%3 passfile=%4")
                        .arg(port_)
                        .arg(user, database(), passfile),
                    sql, out);
    }

    // 0 until start() has chosen one.
    int port() const { return port_; }
    QString socketDir() const { return dir_.path(); }
    QString database() const { return QStringLiteral("kazukko"); }
    QString folder() const { return dir_.path(); }
    QString log() const {
        QFile f(dir_.filePath(QStringLiteral("server.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Listening on port 0 lets the system pick a free port. The socket closes on return, which
    // leaves the number for the server to bind.
    static int freePort() {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

private:
    // Returns false so that a caller can report and leave in one statement; a null `why` drops the
    // text.
    static bool fail(QString* why, const QString& text) {
        if (why)
            *why = text;
        return false;
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    void own(const QString& path) const {
        if (uid_ != uid_t(-1)) [[maybe_unused]]
            const int ignored = chown(QFile::encodeName(path).constData(), uid_, gid_);
    }
    QString data() const { return dir_.filePath(QStringLiteral("data")); }

    // As root the command becomes setpriv --reuid=postgres --regid=postgres --init-groups, then
    // the tool's full path and its arguments; the prepends therefore run from last to first.
    bool run(const QString& tool, QStringList args, QString* why, int ms) {
        QProcess p;
        QString program = bin_ + u'/' + tool;
        if (uid_ != uid_t(-1)) {
            args.prepend(program);
            args.prepend(QStringLiteral("--init-groups"));
            args.prepend(QStringLiteral("--regid=postgres"));
            args.prepend(QStringLiteral("--reuid=postgres"));
            program = QStringLiteral("setpriv");
        }
        p.setProcessChannelMode(QProcess::MergedChannels);
        // postgres may have no access to the folder the tests were started in, but it owns this
        // one.
        p.setWorkingDirectory(dir_.path());
        p.start(program, args);
        // Covers a tool that cannot start, hangs, crashes or reports an error. The server log is
        // added because pg_ctl itself says little about why a start failed.
        if (!p.waitForFinished(ms) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return fail(why, QStringLiteral("%1 failed: %2 %3")
                                 .arg(tool, QString::fromLocal8Bit(p.readAll()), log()));
        return true;
    }

    // -X skips the user's psqlrc, and -q, -A and -t strip headers and padding, so `out` holds bare
    // values a test can compare.
    bool psql(const QString& conninfo, const QString& sql, QString* out) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(bin_ + QStringLiteral("/psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                 QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-d"), conninfo, QStringLiteral("-c"), sql});
        const bool ok =
            p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // Filled on failure too, with the error text, since both channels are merged; enableTls()
        // passes that on as its reason.
        if (out)
            *out = QString::fromUtf8(p.readAll()).trimmed();
        return ok;
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/kazukko-pg-XXXXXX")};
    // Empty until start() finds the binaries; stop() takes that as nothing to stop.
    QString bin_;
    int port_ = 0;
    uid_t uid_ = uid_t(-1);
    gid_t gid_ = gid_t(-1);
};
