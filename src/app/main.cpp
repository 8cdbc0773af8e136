// かずっこ: the 9×9 multiplication table with its spoken readings.
#include "CommandLine.h"
#include "services/OptionFile.h"
#include "services/Relaunch.h"
#include "ui/AboutU.h"
#include "ui/Application.h"
#include "ui/Unit1.h"
#include "ui/WindowHandover.h"
#include "ui/ZoomControl.h"
#include "zoom/Handover.h"
#include "zoom/Zoom.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// Left by the window this start replaces; never seen by anything we open.
std::optional<zoom::Handover> takeHandover() {
    if (!qEnvironmentVariableIsSet(zoom::HandoverVariable))
        return std::nullopt;
    const QByteArray json = qgetenv(zoom::HandoverVariable);
    qunsetenv(zoom::HandoverVariable);
    return zoom::fromJson(json);
}

// Qt takes its scale from the environment as it starts. The user's own
// factor, if any, is kept under ours, and the variable is put back at once
// so that a browser opened for the help does not inherit the zoom.
class ScaleForStart {
public:
    explicit ScaleForStart(int percent)
        : had_(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        , before_(qgetenv("QT_SCALE_FACTOR")) {
        if (percent == zoom::Normal)
            return;
        bool ok = false;
        const double user = before_.toDouble(&ok);
        qputenv("QT_SCALE_FACTOR", zoom::scaleFactor(percent, ok ? user : 1.0));
    }
    void putBack() const {
        if (had_)
            qputenv("QT_SCALE_FACTOR", before_);
        else
            qunsetenv("QT_SCALE_FACTOR");
    }

private:
    bool had_;
    QByteArray before_;
};

} // namespace

int main(int argc, char** argv) {
    const services::Arguments arguments(argc, argv); // before Qt takes its own out
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (const std::optional<int> code = app::runCommandLine(argc, argv, program))
        return *code;

    const std::optional<zoom::Handover> handover = takeHandover();
    const int percent =
        handover
            ? handover->zoom
            : services::readZoom(services::optionFileLocation(program, services::userConfigHome()));
    const ScaleForStart scale(percent);

    std::optional<zoom::Handover> next;
    int code = 0;
    {
        ui::Application app(argc, argv);
        scale.putBack();
        ui::TForm1 form1(QCoreApplication::applicationFilePath());
        ui::TAboutBox aboutBox; // made once, hidden, reused for every showing
        form1.setAboutBox(&aboutBox);
        ui::Application::closeOnQuitSignals(&form1); // kill, Ctrl+C and a logout
        form1.zoomControl->setPercent(percent);
        QObject::connect(form1.zoomControl, &ui::ZoomControl::changeRequested, &form1,
                         [&](int newPercent) {
                             next = ui::captureState(form1);
                             next->zoom = newPercent;
                             ui::Application::closeEverything(&form1);
                         });
        const bool restoring = handover && handover->restore;
        // A zoom kept from a larger screen: start again at one that fits.
        const int fitting = zoom::largestFitting(form1.zoomControl->screen());
        if (percent > fitting) {
            next = zoom::Handover{};
            next->zoom = fitting;
            next->restore = false;
        } else {
            form1.setOpeningSound(!restoring);
            if (handover || percent != zoom::Normal)
                form1.zoomControl->centre();
            form1.show();
            if (restoring)
                ui::restoreState(form1, *handover);
            code = app.exec();
        }
    }
    if (!next)
        return code;
    // Everything is closed and written; the same process starts again.
    const QString why =
        services::relaunch(program, arguments, zoom::HandoverVariable, zoom::toJson(*next));
    std::fprintf(stderr, "kazukko: could not start again at the new size: %s\n",
                 why.toLocal8Bit().constData());
    return 1;
}
