// The teacher's view of a class of 30 with 20,000 answers, set against a
// class of one pupil with that pupil's share: from opening to the first
// frame drawn, and from choosing another period to the frame after. The
// view draws from the seat's copy of the server's record, so the copy is
// filled here and the server is one that cannot be reached.
//   bench_teacherview PLUGIN_PATH
#include "quietdialogs.h"

#include "classroom/ClassStore.h"
#include "classroom/Outbox.h"
#include "ui/grownups/TeacherView.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class FixedClock final : public drill::Clock {
public:
    qint64 nowMs() const override { return now; }
    qint64 now = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString pupilName(int k) {
    return QStringLiteral("せき") + QChar(0x3042 + k / 20 * 2) + QChar(0x3042 + k % 20 * 2);
}

// Rounds of nine over the last 60 days, some answers wrong, a pupil at a time.
bool fill(const QString& path, const classroom::ClassConfig& config, int pupils, int answers,
          qint64 now) {
    classroom::Outbox outbox(path, config.serverKey(), QStringLiteral("bench-fill"));
    QString why;
    if (!outbox.open(&why))
        return false;
    QList<progress::Child> roster;
    for (int k = 0; k < pupils; ++k)
        roster.append({k + 1, pupilName(k), {}});
    outbox.setRoster(roster);
    int left = answers;
    for (int k = 0; k < pupils; ++k) {
        const int mine = left / (pupils - k);
        left -= mine;
        QList<classroom::ClassAnswer> rows;
        for (int n = 0; n < mine; ++n) {
            const int dan = (n / 9 + k) % 9 + 1;
            const qint64 at = now - qint64(mine - n) * 60 * 86'400'000 / mine;
            rows.append({QUuid::createUuid().toString(QUuid::WithoutBraces),
                         k + 1,
                         {QStringLiteral("r%1-%2").arg(k).arg(n / 9),
                          at - 20'000,
                          at,
                          {dan, n % 9 + 1},
                          drill::Mode(n / 9 % 3),
                          (n * 7 + k) % 13 != 0,
                          2.0}});
        }
        if (!outbox.setHeard(k + 1, rows))
            return false;
    }
    return true;
}

struct Figures {
    double open = 0;
    double period = 0;
};

Figures measure(const QString& plugin, int pupils, int answers) {
    QTemporaryDir dir;
    classroom::ClassConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = 1; // nothing answers there
    config.dbname = QStringLiteral("bench");
    config.user = QStringLiteral("teacher");
    FixedClock clock;
    clock.now = QDateTime::currentMSecsSinceEpoch();
    const QString path = dir.filePath(QStringLiteral("outbox.sqlite"));
    if (!fill(path, config, pupils, answers, clock.now))
        return {-1, -1};
    classroom::ClassStore store(config, path, QStringLiteral("bench"),
                                classroom::LinkTimes{1, 60'000, 60'000, 60'000});
    if (!store.open())
        return {-1, -1};
    std::vector<double> opens;
    std::vector<double> periods;
    for (int run = 0; run < 7; ++run) {
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        auto* view = new ui::TeacherView({&store, plugin, &clock, dir.path()});
        view->show();
        if (!QTest::qWaitForWindowExposed(view))
            return {-1, -1};
        QApplication::processEvents();
        opens.push_back(double(timer.nsecsElapsed()) / 1e6);
        const int next = (run % 2) ? 0 : 1;
        timer.start();
        view->periodBox->setCurrentIndex(next);
        emit view->periodBox->activated(next);
        view->repaint();
        QApplication::processEvents();
        periods.push_back(double(timer.nsecsElapsed()) / 1e6);
        delete view;
    }
    // The first open loads the charts; the runs after it are the figure.
    opens.erase(opens.begin());
    return {median(opens), median(periods)};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_teacherview PLUGIN_PATH\n");
        return 2;
    }
    QuietDialogs quiet;
    ui::setDialogs(&quiet);
    const QString plugin = QString::fromLocal8Bit(argv[1]);
    const Figures one = measure(plugin, 1, 20'000 / 30);
    const Figures all = measure(plugin, 30, 20'000);
    if (one.open < 0 || all.open < 0)
        return 1;
    std::printf("teacher_open_1_ms %.1f\n", one.open);
    std::printf("teacher_open_30_ms %.1f\n", all.open);
    std::printf("teacher_period_1_ms %.1f\n", one.period);
    std::printf("teacher_period_30_ms %.1f\n", all.period);
    return 0;
}
