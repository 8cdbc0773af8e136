// A class at work: N seats, each its own sender and connection, answering at
// a child's pace against a local PostgreSQL of the bench's own. Prints the
// rows the server holds against the answers given, the time from an answer
// to its commit on the server, and the longest an answer holds the window's
// thread while the server cannot be reached.
//   bench_classseats [SEATS] [ANSWERS_EACH]
#include "../tests/common/pgserver.h"

#include "classroom/ClassServer.h"
#include "classroom/ClassStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes its own copy to sort, so the caller's order is kept. The index is p times the size, cut to
// a whole number and held to the last element: 800 values at 0.5 give index 400, the upper of the
// two middle ones. v must hold at least one value; main prints -1 in place of calling this with
// none.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// Checks done() before the clock, then lets this thread's events run; the answer timers below fire
// only while this loop turns. False means the time ran out first.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A pupil's name of letters only: せき and two kana.
QString pupilName(int k) {
    // The quotient and remainder of k by 20 pick the two kana, so names differ from k to k. The
    // step of two passes over the small vowels: k = 21 gives 2 and 2, both い (U+3044).
    return QStringLiteral("せき") + QChar(0x3042 + k / 20 * 2) + QChar(0x3042 + k % 20 * 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seats = argc > 1 ? std::max(1, atoi(argv[1])) : 40;
    const int each = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    PgServer server;
    QString why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    QTemporaryDir home;
    const QString pass = home.filePath(QStringLiteral("pgpass"));
    {
        QFile f(pass);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("127.0.0.1:%1:kazukko:seat:pw\n").arg(server.port()).toUtf8());
        // libpq on Unix ignores a password file that group or others can read.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("PGPASSFILE", QFile::encodeName(pass));
    classroom::ClassConfig admin;
    admin.host = server.socketDir();
    admin.port = server.port();
    admin.dbname = server.database();
    admin.user = QString::fromLatin1(PgServer::Admin);
    QStringList names;
    for (int k = 0; k < seats; ++k)
        names << pupilName(k);
    if (!server.psqlAdmin(QStringLiteral("CREATE DATABASE kazukko"), nullptr,
                          QStringLiteral("postgres")) ||
        !classroom::openClassDatabase(admin, QStringLiteral("admin"), 3, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("admin"));
        QList<classroom::RosterLine> lines;
        for (int k = 0; k < seats; ++k)
            lines.append({k + 1, names[k], {}, {}});
        if (!classroom::setUpClass(db, &why) || !classroom::addPupils(db, lines, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
    }
    // Comes after setUpClass: kazukko_seat must exist before a login can be made a member of it.
    server.psqlAdmin(QStringLiteral("CREATE ROLE seat LOGIN PASSWORD 'pw' IN ROLE kazukko_seat"));

    classroom::ClassConfig seat;
    seat.host = QStringLiteral("127.0.0.1");
    seat.port = server.port();
    seat.dbname = server.database();
    seat.user = QStringLiteral("seat");
    const classroom::LinkTimes times{3, 500, 15000};
    std::vector<std::unique_ptr<classroom::ClassStore>> stores;
    for (int k = 0; k < seats; ++k) {
        stores.push_back(std::make_unique<classroom::ClassStore>(
            seat, home.filePath(QStringLiteral("seat%1.sqlite").arg(k)),
            QStringLiteral("seat%1").arg(k), times));
        stores.back()->open();
    }
    waitFor(
        [&] {
            return std::all_of(stores.begin(), stores.end(),
                               [](const auto& s) { return s->children().size() > 0; });
        },
        30000);
    // Seat k takes the k-th child, so no two seats answer for the same pupil; the index needs a
    // roster longer than k.
    for (int k = 0; k < seats; ++k)
        stores[std::size_t(k)]->chooseChild(stores[std::size_t(k)]->children()[k].id);

    // A child's pace: an answer every 1.5 to 3 s, the seats out of step.
    int given = 0;
    std::vector<int> left(std::size_t(seats), each);
    std::vector<QTimer*> timers;
    for (int k = 0; k < seats; ++k) {
        auto* t = new QTimer(&app);
        t->setSingleShot(true);
        // k and t are captured by value because they change with the loop; the rest is main's own
        // and outlives the timers' work. Each timer is single-shot and starts itself again while
        // its seat has answers left, so a seat stops after `each` answers.
        QObject::connect(t, &QTimer::timeout, [&, k, t] {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // The first factor is fixed by the seat, the second moves with left: seat 12 has 4,
            // and 20, 19, 18, 17 left give 3, 2, 1, 9.
            stores[std::size_t(k)]->record({QStringLiteral("r%1").arg(k),
                                            now - 1000,
                                            now,
                                            {k % 9 + 1, left[std::size_t(k)] % 9 + 1},
                                            drill::Mode::Agari,
                                            true,
                                            2.0});
            ++given;
            if (--left[std::size_t(k)] > 0)
                t->start(1500 + int(QRandomGenerator::global()->bounded(1500)));
        });
        t->start(int(QRandomGenerator::global()->bounded(1500)));
        timers.push_back(t);
    }
    waitFor([&] { return given == seats * each; }, 600000);
    // The count and the lags are read only after the seats' queues have had time to empty; rows
    // still on their way would be missing from both.
    waitFor(
        [&] {
            return std::all_of(stores.begin(), stores.end(),
                               [](const auto& s) { return s->waitingCount() == 0; });
        },
        60000);
    QString rows;
    server.psqlAdmin(QStringLiteral("SELECT count(*) FROM answers"), &rows);
    // Commit time: the server's clock at the insert, the seats' at the answer (one machine).
    QString lags;
    // Without rows string_agg gives NULL, ms stays empty and both figures print as -1.
    server.psqlAdmin(QStringLiteral("SELECT string_agg((extract(epoch FROM received) * 1000 - at)"
                                    "::numeric(12,1)::text, ' ') FROM answers"),
                     &lags);
    std::vector<double> ms;
    for (const QString& v : lags.split(u' ', Qt::SkipEmptyParts))
        ms.push_back(v.toDouble());
    // The seats go before the server does, so that none is at work during the timing and seat 0's
    // file is free to be opened again by away.
    stores.clear();

    // The server gone: how long does an answer hold the window's thread?
    server.stop();
    classroom::ClassStore away(seat, home.filePath(QStringLiteral("seat0.sqlite")),
                               QStringLiteral("seat0"), times);
    away.open();
    double longest = 0;
    for (int k = 0; k < 200; ++k) {
        QElapsedTimer t;
        t.start();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        away.record(
            {QStringLiteral("away"), now, now, {3, k % 9 + 1}, drill::Mode::Agari, true, 1});
        // Only record() and the making of its argument are inside the clock; events run after it
        // is read. The maximum is kept, since one long stall is the thing looked for.
        longest = std::max(longest, double(t.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    classroom::closeClassDatabase(QStringLiteral("admin"));

    std::printf("class_seats %d\n", seats);
    std::printf("class_answers_given %d\n", given);
    std::printf("class_rows_on_server %s\n", qPrintable(rows));
    std::printf("class_commit_median_ms %.1f\n", ms.empty() ? -1.0 : percentile(ms, 0.5));
    std::printf("class_commit_p99_ms %.1f\n", ms.empty() ? -1.0 : percentile(ms, 0.99));
    std::printf("class_gui_block_unreachable_ms %.2f\n", longest);
    return 0;
}
