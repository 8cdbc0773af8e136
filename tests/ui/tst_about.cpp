/*
 * Checks the About box in two ways: built but never shown, for its geometry, texts and focus
 * policies, and opened through the main window's toolbar button, for its modal behaviour. The
 * modal test clicks a button whose handler does not return until the box closes, so its checks are
 * queued as timers before each click and run inside the box's own event loop. The same box object
 * is shown twice, to prove that it can be reused.
 */
#include "fixture.h"
#include "testmain.h"

#include "ui/window/AboutU.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

// Qt Test pairs layout_data() with layout() by name and runs the latter once for each row.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void onlyOkTakesFocus();
    void modalFromToolbarAndReused();
};

// An empty text means that the row's text is not compared; for a label it also makes the size
// check exact.
void AboutBoxTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("panel") << u"Panel1"_s << QRect(8, 8, 248, 129) << QString();
    QTest::newRow("icon") << u"ProgramIcon"_s << QRect(24, 18, 32, 32) << QString();
    QTest::newRow("product") << u"ProductName"_s << QRect(75, 16, 59, 12) << u"かずっこ"_s;
    QTest::newRow("version") << u"Version"_s << QRect(75, 40, 57, 12) << u"Version 1.1"_s;
    QTest::newRow("copyright") << u"Copyright"_s << QRect(24, 74, 209, 39) << QString();
    QTest::newRow("ok") << u"OKButton"_s << QRect(95, 143, 75, 25) << u"OK"_s;
}

void AboutBoxTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    ui::TAboutBox box;
    QCOMPARE(box.objectName(), u"AboutBox"_s);
    QCOMPARE(box.windowTitle(), u"バージョン情報"_s);
    QCOMPARE(box.size(), QSize(264, 177));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!box.isVisible());
    QVERIFY(!box.ProgramIcon->pixmap().isNull());
    QVERIFY(box.Copyright->wordWrap() && !box.Copyright->text().isEmpty());
    QVERIFY(box.OKButton->isDefault());

    QWidget* w = box.findChild<QWidget*>(name);
    QVERIFY(w);
    // pos() is relative to the widget's direct parent, so a row's coordinates are the box's only
    // for its direct children.
    QCOMPARE(w->pos(), geometry.topLeft());
    // Font widths differ between machines, so such a label may grow: ProductName passes at 70 wide
    // if its size hint is no larger, but fails at 58.
    if (qobject_cast<QLabel*>(w) && !text.isEmpty()) { // sized to its text, never smaller
        QVERIFY(w->width() >= geometry.width() && w->width() >= w->sizeHint().width());
        QVERIFY(w->height() >= geometry.height() && w->height() >= w->sizeHint().height());
    } else {
        QCOMPARE(w->size(), geometry.size());
    }
    // Reading the property works for labels and buttons alike, without a cast.
    if (!text.isEmpty())
        QCOMPARE(w->property("text").toString(), text);
}

void AboutBoxTest::onlyOkTakesFocus() {
    ui::TAboutBox box;
    // The two sides must agree for each widget, so this fails both when another widget takes focus
    // and when OK does not.
    for (QWidget* w : box.findChildren<QWidget*>())
        QCOMPARE(w->focusPolicy() != Qt::NoFocus, w == box.OKButton);
}

void AboutBoxTest::modalFromToolbarAndReused() {
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    ui::TAboutBox box;
    form.setAboutBox(&box);

    // First showing: Escape does nothing, Enter closes; the window takes no input.
    bool checked = false;
    // A failed check in here returns from the lambda only, leaving the box open and `checked`
    // false, which the test sees after the click returns.
    QTimer::singleShot(0, &box, [&] {
        QCOMPARE(QApplication::activeModalWidget(), &box);
        const QRect work = box.screen()->availableGeometry();
        // Allows for rounding when the centre is halved: one pixel off in both x and y makes 2.
        QVERIFY((box.frameGeometry().center() - work.center()).manhattanLength() <= 2);
        // Application-modal: the window system blocks input to the main window.
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        QCOMPARE(QGuiApplication::modalWindow(), box.windowHandle());
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isVisible());
        QTest::keyClick(&box, Qt::Key_Return);
        checked = true;
    });
    // Started once, it covers both showings. It closes with Rejected, so the Accepted result below
    // cannot come from it.
    QTimer::singleShot(5000, &box, [&box] { box.done(QDialog::Rejected); }); // never hang
    QTest::mouseClick(form.ToolButton3, Qt::LeftButton);
    QVERIFY(checked);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));

    // The same box again, closed with a click on OK this time.
    checked = false;
    // The first timer fired only once, so the second showing needs its own, again queued before
    // the click that blocks.
    QTimer::singleShot(0, &box, [&] {
        QCOMPARE(QApplication::activeModalWidget(), &box);
        QTest::mouseClick(box.OKButton, Qt::LeftButton);
        checked = true;
    });
    QTest::mouseClick(form.ToolButton3, Qt::LeftButton);
    QVERIFY(checked);
    QVERIFY(!box.isVisible());
    QVERIFY(folder.dialogs.shown.empty());
}

int runAboutBoxTests(int argc, char** argv) {
    AboutBoxTest test;
    return testing::run(test, argc, argv);
}

#include "tst_about.moc"
