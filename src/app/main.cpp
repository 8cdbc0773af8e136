// かずっこ: the 9×9 multiplication table with its spoken readings.
#include "ui/Application.h"
#include "ui/Unit1.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    ui::TForm1 form1(QCoreApplication::applicationFilePath());
    form1.show();
    return app.exec();
}
