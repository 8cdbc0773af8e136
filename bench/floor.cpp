// The floor for start-up and memory: the least a Qt window of the program's
// size and font costs.
#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("かずっこ ver. 1.0"));
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(664, 405);
    window.show();
    return app.exec();
}
