// かずっこ: the 9×9 multiplication table with its spoken readings.
#include "CommandLine.h"
#include "ui/kit/Application.h"
#include "ui/window/AboutU.h"
#include "ui/window/Unit1.h"

#include <QFileInfo>

int main(int argc, char** argv) {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (const std::optional<int> code = app::runCommandLine(argc, argv, program))
        return *code;

    ui::Application app(argc, argv);
    ui::TForm1 form1(QCoreApplication::applicationFilePath());
    ui::TAboutBox aboutBox; // made once, hidden, reused for every showing
    form1.setAboutBox(&aboutBox);
    ui::Application::closeOnQuitSignals(&form1); // kill, Ctrl+C and a logout
    form1.show();                                // at the zoom kept last time, maximised if it was
    return app.exec();
}
