// Voice latency through a real sound server: from the release of a click on a
// fact label to the first sound on the server's monitor, as parec records it.
// The first click comes WAIT_MS after the window is shown (the program opens
// its output device in the background from then on); LATER clicks follow.
// Needs PULSE_SERVER and the sink's monitor source; run from the program folder.
//   bench_pulsevoice MONITOR_SOURCE WAIT_MS LATER
#include "quietdialogs.h"
#include "ui/kit/Application.h"
#include "ui/kit/Dialogs.h"
#include "ui/window/Unit1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Reads the monitor as it comes and tells when sound starts or stops.
class Monitor {
public:
    explicit Monitor(const QString& source) {
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=") + source, QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                      QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=2"),
                      QStringLiteral("--process-time-msec=1")});
        parec_.waitForStarted();
        clock_.start();
    }
    ~Monitor() {
        parec_.kill();
        parec_.waitForFinished();
    }

    // Milliseconds on this clock when a sample above the threshold arrived,
    // or -1 when none did within the time given.
    double waitForSound(int timeoutMs) {
        const qint64 until = clock_.elapsed() + timeoutMs;
        while (clock_.elapsed() < until) {
            if (loudIn(read()))
                return clock_.nsecsElapsed() / 1e6;
        }
        return -1;
    }
    // Waits until 150 ms in a row were quiet.
    void waitForSilence() {
        qint64 quietSince = clock_.elapsed();
        while (clock_.elapsed() - quietSince < 150) {
            if (loudIn(read()))
                quietSince = clock_.elapsed();
        }
    }
    double now() const { return clock_.nsecsElapsed() / 1e6; }

private:
    QByteArray read() {
        parec_.waitForReadyRead(1);
        return parec_.readAll();
    }
    static bool loudIn(const QByteArray& data) {
        const auto* s = reinterpret_cast<const qint16*>(data.constData());
        for (qsizetype k = 0; k < data.size() / 2; ++k)
            if (s[k] > 300 || s[k] < -300)
                return true;
        return false;
    }

    QProcess parec_;
    QElapsedTimer clock_;
};

} // namespace

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_pulsevoice MONITOR_SOURCE WAIT_MS LATER\n");
        return 2;
    }
    const int waitMs = std::atoi(argv[2]);
    const int laterCount = std::atoi(argv[3]);
    QuietDialogs quiet;
    ui::setDialogs(&quiet);
    ui::TForm1 form(QDir::current().filePath(QStringLiteral("kazukko")));
    if (!showWindow(form))
        return 1;

    Monitor monitor(QString::fromLocal8Bit(argv[1]));
    QTest::qWait(waitMs);
    monitor.waitForSilence();
    const auto voice = [&](int n) {
        QWidget* label = form.Lbl[n % 9 + 1][n / 9 % 9 + 1];
        QTest::mousePress(label, Qt::LeftButton);
        const double released = monitor.now();
        QTest::mouseRelease(label, Qt::LeftButton);
        const double at = monitor.waitForSound(2000);
        monitor.waitForSilence();
        return at < 0 ? -1.0 : at - released;
    };
    const double first = voice(0);
    std::vector<double> later;
    for (int n = 1; n <= laterCount; ++n)
        later.push_back(voice(n * 7));
    std::sort(later.begin(), later.end());
    std::printf("pulse_first_ms %.1f\n", first);
    if (!later.empty())
        std::printf("pulse_later_median_ms %.1f\n", later[later.size() / 2]);
    return 0;
}
