// Zoom in place, from the key to the window painted at the next step, set
// against a plain repaint of the same window; and whether the window was
// ever hidden. Run on a real X display large enough for 200 %, from the
// program folder, with SDL_AUDIODRIVER=dummy.
#include "quietdialogs.h"
#include "ui/kit/Application.h"
#include "ui/window/ZoomControl.h"

#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Notes when the window has been drawn and handed to the display.
class PaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            painted = true;
        return false;
    }
};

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
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return 1;
    PaintWatch watch;
    // Qt asks for the update on the window or on the widget, by platform.
    form.windowHandle()->installEventFilter(&watch);
    form.installEventFilter(&watch);
    int hidden = 0;
    QObject::connect(form.windowHandle(), &QWindow::visibleChanged, &form,
                     [&hidden](bool shown) { hidden += !shown; });

    // Until the next frame is drawn, after a key or an update.
    const auto timed = [&](const auto& cause) {
        QApplication::processEvents();
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        cause();
        while (!watch.painted && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return timer.nsecsElapsed() / 1e6;
    };
    QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier); // from 100 %, whatever was kept
    std::vector<double> steps;
    std::vector<double> repaints;
    const Qt::Key keys[2] = {Qt::Key_Plus, Qt::Key_Minus};
    for (int round = 0; round < 6; ++round) {
        for (int n = 0; n < 4; ++n) {
            const int before = form.zoomControl->percent();
            steps.push_back(
                timed([&] { QTest::keyClick(&form, keys[round % 2], Qt::ControlModifier); }));
            if (form.zoomControl->percent() == before) {
                std::fprintf(stderr, "a step did not change the zoom (%d %%)\n", before);
                return 1;
            }
            repaints.push_back(timed([&] { form.update(); }));
        }
    }
    std::printf("zoom_steps %zu\n", steps.size());
    std::printf("zoom_step_median_ms %.1f\n", median(steps));
    std::printf("zoom_step_worst_ms %.1f\n", *std::max_element(steps.begin(), steps.end()));
    std::printf("repaint_median_ms %.1f\n", median(repaints));
    std::printf("zoom_hidden %d\n", hidden);
    return 0;
}
