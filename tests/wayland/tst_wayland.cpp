// The program on Wayland, under a compositor of its own (wayland.sh starts a
// headless weston): the window opens with its app id, zooms in place, is
// maximised by the compositor, and a label clicked there plays its voice.
// A headless compositor has no keyboard or pointer, so keys and the click
// are sent to the window from inside the program; the window's sizes are
// the ones the compositor configured.
#include "../ui/fixture.h"

#include "ui/kit/Application.h"
#include "ui/window/ZoomControl.h"

#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

class WaylandTest : public QObject {
    Q_OBJECT
private slots:
    void zoomMaximiseAndClick();
};

void WaylandTest::zoomMaximiseAndClick() {
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    QCOMPARE(QGuiApplication::desktopFileName(), u"kazukko"_s); // the app id
    int hides = 0; // outlives the window, which may still hide as it closes
    ProgramFolder folder;
    ui::TForm1& form = folder.open(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // No seat, so no keyboard focus from the compositor: the window is
    // made the active one for the keys.
    QApplication::setActiveWindow(&form);
    QWindow* window = form.windowHandle();
    QVERIFY(window);
    QObject::connect(window, &QWindow::visibleChanged, &form, [&](bool shown) { hides += !shown; });
    const WId id = form.winId();

    QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(form.size(), QSize(830, 506));
    QCOMPARE(form.zoomControl->percent(), 125);
    // Grown from where the compositor put it, the window would leave the
    // screen; F11 has the compositor maximise it, and the content fills it.
    QTest::keyClick(&form, Qt::Key_F11);
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    QTRY_VERIFY(form.zoomControl->percent() > 200); // as large as the output allows
    QVERIFY(form.width() > 1800);
    const QRect output = form.screen()->availableGeometry();
    QVERIFY2(form.width() <= output.width() && form.height() <= output.height(),
             qPrintable(u"%1×%2 on %3×%4"_s.arg(form.width())
                            .arg(form.height())
                            .arg(output.width())
                            .arg(output.height())));
    // The steps never grow the window past the screen either.
    QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(form.size(), QSize(664, 405));
    for (int k = 0; k < 6; ++k)
        QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(form.zoomControl->percent(), 200); // 1328 × 810: it fits 1080
    QVERIFY(form.height() <= output.height());

    form.showMaximized();
    QTRY_VERIFY(form.windowState() & Qt::WindowMaximized);
    QTRY_VERIFY(form.zoomControl->percent() > 200);
    QWidget* label = form.Lbl[7][8];
    QCOMPARE(label->width(), std::lround(65 * form.zoomControl->factor()));
    const QPoint at = label->mapTo(&form, label->rect().center());
    QCOMPARE(form.childAt(at), label); // what is drawn there is what a click reaches
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY2(form.player().openFile().endsWith(u"/#7_8.wav"_s),
             qPrintable(form.player().openFile()));

    // Keys faster than the compositor answers: each step waits for it to
    // unmaximise the window, and the last one asked is the one taken.
    QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_VERIFY(!(form.windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(form.size(), QSize(830, 506));
    QCOMPARE(form.zoomControl->percent(), 125);
    QCOMPARE(form.winId(), id);
    QCOMPARE(hides, 0);
}

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    WaylandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
