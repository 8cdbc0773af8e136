// Figures from inside the real main window: the voice latency of a click, the
// memory after many clicks and checks, and the time of one quiz check.
// Run from the program folder (for the sounds) with SDL_AUDIODRIVER=dummy.
#include "facts/QuizSheet.h"
#include "facts/RandomSource.h"
#include "quietdialogs.h"
#include "ui/kit/Application.h"
#include "ui/kit/Dialogs.h"
#include "ui/window/Unit1.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Shared by main, which arms and waits, and the audio thread, which answers. heard holds
// steady-clock ticks, with 0 for nothing yet; the audio thread writes it before it clears armed.
std::atomic<bool> armed{false};
std::atomic<Clock::rep> heard{0};

// Runs on the audio thread with each buffer just mixed.
void postMix(void*, Uint8* stream, int length) {
    if (!armed.load())
        return;
    // length is in bytes and the samples are read as 16-bit, hence length / 2; the output format
    // has to be 16-bit for this to hold.
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    for (int k = 0; k < length / 2; ++k) {
        if (samples[k] != 0) {
            // The time is that of the whole mixed buffer; how far into it the sound begins is not
            // counted. Disarming makes the first such buffer the only one to report.
            heard.store(Clock::now().time_since_epoch().count());
            armed.store(false);
            return;
        }
    }
}

// Reads the figure after the six characters of "VmRSS:"; strtol skips the blanks and stops at the
// unit. The result is -1 when there is no such line.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// For an even count this is the upper of the two middle values: of 100, the 51st. v must not be
// empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    QuietDialogs quiet;
    ui::setDialogs(&quiet);
    ui::TForm1 form(QDir::current().filePath(QStringLiteral("kazukko")));
    if (!showWindow(form))
        return 1;

    QTest::mouseClick(form.Lbl[1][1], Qt::LeftButton); // opens the output device
    Mix_SetPostMix(postMix, nullptr);

    std::vector<double> latencies;
    for (int n = 0; n < 100; ++n) {
        Mix_HaltChannel(-1); // silence first, so only the new voice counts
        // The pause lets a buffer already being mixed finish with the old voice before the next
        // arming.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        // n walks the first index fastest and wraps after 81: n = 10 gives Lbl[2][2], n = 81 gives
        // Lbl[1][1] again.
        QWidget* label = form.Lbl[n % 9 + 1][n / 9 % 9 + 1];
        QTest::mousePress(label, Qt::LeftButton);
        // heard is cleared before armed is set. The other way round, a time written in between
        // would be wiped and the loop below would wait out its second.
        heard.store(0);
        armed.store(true);
        const auto released = Clock::now();
        QTest::mouseRelease(label, Qt::LeftButton);
        while (heard.load() == 0 && Clock::now() - released < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto at = Clock::time_point(Clock::duration(heard.load()));
        latencies.push_back(std::chrono::duration<double, std::milli>(at - released).count());
    }
    Mix_SetPostMix(nullptr, nullptr);

    const long shown = residentKiB();
    for (int n = 0; n < 100; ++n)
        QTest::mouseClick(form.Lbl[n % 9 + 1][n / 9 % 9 + 1], Qt::LeftButton);
    const long after100 = residentKiB();
    for (int n = 100; n < 1000; ++n)
        QTest::mouseClick(form.Lbl[n % 9 + 1][n / 9 % 9 + 1], Qt::LeftButton);
    const long after1000 = residentKiB();
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    for (int n = 0; n < 100; ++n) {
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QTest::mouseClick(form.BtnKotae, Qt::LeftButton);
    }
    const long afterChecks = residentKiB();

    // One marking-and-completion pass over the 81 cells, on the grid and on a sheet.
    const auto timeCheck = [](facts::Cells& cells) {
        std::vector<double> us;
        for (int n = 0; n < 2000; ++n) {
            // Refills the cells outside the clock; otherwise each pass after the first would meet
            // a sheet already completed.
            facts::makeProblem(cells, facts::processRandom());
            const auto t = Clock::now();
            facts::checkAnswers(cells);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
        }
        return median(us);
    };
    facts::QuizSheet sheet;
    const double gridUs = timeCheck(*form.StringGrid1);
    const double sheetUs = timeCheck(sheet);

    std::printf("latency_median_ms %.2f\n", median(latencies));
    std::printf("latency_worst_ms %.2f\n", *std::max_element(latencies.begin(), latencies.end()));
    std::printf("rss_shown_kib %ld\n", shown);
    std::printf("rss_after_100_kib %ld\n", after100);
    std::printf("rss_after_1000_kib %ld\n", after1000);
    std::printf("rss_after_checks_kib %ld\n", afterChecks);
    std::printf("check_grid_us %.1f\n", gridUs);
    std::printf("check_sheet_us %.1f\n", sheetUs);
    return 0;
}
