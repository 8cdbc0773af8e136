// かずっこ: the 9×9 multiplication table with its spoken readings.
#include "ui/AboutU.h"
#include "ui/Application.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ui::TForm1 form1(QCoreApplication::applicationFilePath());
    ui::TAboutBox aboutBox; // made once, hidden, reused for every showing
    form1.setAboutBox(&aboutBox);
    ui::Application::closeOnQuitSignals(&form1); // kill, Ctrl+C and a logout
    form1.show();
    return app.exec();
}
