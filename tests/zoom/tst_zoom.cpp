/*
 * Checks the zoom arithmetic on plain numbers, without a window: reading a kept percent, stepping
 * up and down, finding the largest step a screen has room for, fitting content into an area and
 * keeping a grown window on its monitor. Each test is a table of rows in a _data slot and a short
 * slot that fetches one row, makes the call and compares. Steps and fits are worked out from a
 * client area of 664 × 405 at 100 %, doubled in the two rows for a 2× screen.
 */
#include "zoom/Zoom.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's client area at 100 % and a screen of the given size with no
// window manager frame.
zoom::Screen screenOf(double width, double height, double frameHeight = 0) {
    return {QSizeF(664, 405), QSizeF(0, frameHeight), QSizeF(width, height)};
}

} // namespace

// Test data columns keep their values through Qt's meta type system, so the type must be known
// there before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(zoom::Screen)

class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void steps_data();
    void steps();
    void largest_data();
    void largest();
    void fitInside_data();
    void fitInside();
    void keepInside_data();
    void keepInside();
};

void ZoomTest::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");
    QTest::newRow("a step") << u"150"_s << 150;
    QTest::newRow("blanks around") << u" 175 "_s << 175;
    QTest::newRow("largest") << u"200"_s << 200;
    QTest::newRow("missing") << QString() << 100;
    QTest::newRow("empty") << u""_s << 100;
    // A window resized by its edges keeps its own size.
    QTest::newRow("between steps") << u"130"_s << 130;
    QTest::newRow("past the last step") << u"250"_s << 250;
    QTest::newRow("largest kept") << u"400"_s << 400;
    // A number outside 100 to 400 gives 100 and not the nearest bound, so 401 does not become 400.
    QTest::newRow("past the largest") << u"401"_s << 100;
    QTest::newRow("below the first") << u"50"_s << 100;
    QTest::newRow("zero") << u"0"_s << 100;
    QTest::newRow("negative") << u"-150"_s << 100;
    QTest::newRow("words") << u"big"_s << 100;
    QTest::newRow("a fraction") << u"1.5"_s << 100;
    QTest::newRow("with a percent sign") << u"150%"_s << 100;
    // 0x96 is 150, so a parser that took the base from the prefix would accept it; only plain
    // decimal numbers count.
    QTest::newRow("hexadecimal") << u"0x96"_s << 100;
}

void ZoomTest::parse() {
    QFETCH(QString, text);
    QFETCH(int, percent);
    QCOMPARE(zoom::parsePercent(text), percent);
}

void ZoomTest::steps_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<zoom::Screen>("screen");
    QTest::addColumn<int>("up");   // 0: no step up
    QTest::addColumn<int>("down"); // 0: no step down
    const zoom::Screen full = screenOf(1920, 1080);
    QTest::newRow("100 on 1080p") << 100 << full << 125 << 0;
    QTest::newRow("125 on 1080p") << 125 << full << 150 << 100;
    QTest::newRow("175 on 1080p") << 175 << full << 200 << 150;
    QTest::newRow("200 is the last") << 200 << full << 0 << 175;
    // 1280 × 800: 200 % would be 1328 wide.
    QTest::newRow("175 on 1280x800") << 175 << screenOf(1280, 800) << 0 << 150;
    QTest::newRow("150 on 1280x800") << 150 << screenOf(1280, 800) << 175 << 125;
    // Exactly the screen's width is still a fit.
    QTest::newRow("exact fit") << 175 << screenOf(1328, 810) << 200 << 150;
    QTest::newRow("a pixel short") << 175 << screenOf(1327, 810) << 0 << 150;
    // The frame does not scale but counts: 810 + 30 > 830.
    QTest::newRow("frame counts") << 175 << screenOf(1920, 830, 30) << 0 << 150;
    QTest::newRow("tiny screen") << 100 << screenOf(640, 400) << 0 << 0;
    // From a size of the window's own: the steps on either side.
    QTest::newRow("137 between steps") << 137 << full << 150 << 125;
    QTest::newRow("101 just past 100") << 101 << full << 125 << 100;
    // 200 is the last step, so from 260 there is no way up, and the way down leads to 200 itself
    // and not to 175.
    QTest::newRow("260 maximised large") << 260 << full << 0 << 200;
}

void ZoomTest::steps() {
    QFETCH(int, from);
    QFETCH(zoom::Screen, screen);
    QFETCH(int, up);
    QFETCH(int, down);
    // An empty optional becomes 0, which is no step and so can stand for none in the table.
    // stepDown is given no screen, as a smaller window needs no check for room.
    QCOMPARE(zoom::stepUp(from, screen).value_or(0), up);
    QCOMPARE(zoom::stepDown(from).value_or(0), down);
}

void ZoomTest::largest_data() {
    QTest::addColumn<zoom::Screen>("screen");
    QTest::addColumn<int>("percent");
    QTest::newRow("1920x1080") << screenOf(1920, 1080) << 200;
    QTest::newRow("1280x800") << screenOf(1280, 800) << 175;
    QTest::newRow("1366x768 with a panel") << screenOf(1366, 740) << 175;
    QTest::newRow("1024x768") << screenOf(1024, 768) << 150;
    // 125 % needs 830 across, more than 800. In the next row even 100 % does not fit, and 100 is
    // still the answer, as there is no smaller step.
    QTest::newRow("800x600") << screenOf(800, 600) << 100;
    QTest::newRow("smaller than the window") << screenOf(600, 300) << 100;
    // A 2× screen: everything in its own pixels, the client too.
    QTest::newRow("3840x2160 at 2x")
        << zoom::Screen{QSizeF(1328, 810), {}, QSizeF(3840, 2160)} << 200;
    QTest::newRow("2560x1440 at 2x")
        << zoom::Screen{QSizeF(1328, 810), {}, QSizeF(2560, 1440)} << 175;
}

void ZoomTest::largest() {
    QFETCH(zoom::Screen, screen);
    QFETCH(int, percent);
    QCOMPARE(zoom::largestFitting(screen), percent);
}

void ZoomTest::fitInside_data() {
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("100 %") << QSizeF(664, 405) << 1.0 << QPoint(0, 0);
    // A step's own size gives the step, not a hair under it: 506 is 405 × 1.25 rounded.
    QTest::newRow("a step's size") << QSizeF(830, 506) << 1.25 << QPoint(0, 0);
    QTest::newRow("175 %") << QSizeF(1162, 709) << 1.75 << QPoint(0, 0);
    // Maximised on 1366 × 768 less a title bar: the height decides, centred across.
    QTest::newRow("wide: height decides") << QSizeF(1366, 738) << 1.82 << QPoint(79, 0);
    // 996 / 664 = 1.5 is less than 900 / 405 = 2.22. At 1.5 the height is 607.5, drawn as 608, and
    // half of the 292 left over is 146.
    QTest::newRow("tall: width decides") << QSizeF(996, 900) << 1.5 << QPoint(0, 146);
    // The factor does not go below 1 and the offset does not turn negative, so content too large
    // for the area starts at its corner.
    QTest::newRow("smaller than at 100 %") << QSizeF(500, 300) << 1.0 << QPoint(0, 0);
    QTest::newRow("empty") << QSizeF() << 1.0 << QPoint(0, 0);
}

void ZoomTest::fitInside() {
    QFETCH(QSizeF, area);
    QFETCH(double, factor);
    QFETCH(QPoint, offset);
    const zoom::Fit fit = zoom::fitInside(QSizeF(664, 405), area);
    QCOMPARE(fit.factor, factor);
    QCOMPARE(fit.offset, offset);
    // What is drawn never spills out of the area.
    if (!area.isEmpty() && area.width() >= 664 && area.height() >= 405) {
        // Areas smaller than the content at 100 % are left out, as the factor stays at 1 there.
        // For 1366 × 738 the sum is 1208 + 2 × 79 = 1366, exactly the width.
        QVERIFY(std::lround(664 * fit.factor) + 2 * fit.offset.x() <= area.width());
        QVERIFY(std::lround(405 * fit.factor) + 2 * fit.offset.y() <= area.height());
    }
}

void ZoomTest::keepInside_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("at");
    // A window here may reach down to 32 + 736 = 768. The projector begins at x = 1366, so places
    // on it count from there and not from 0.
    const QRect laptop(0, 32, 1366, 736); // a 32-px panel at the top
    const QRect projector(1366, 0, 1920, 1080);
    QTest::newRow("room to grow: stays")
        << QRect(100, 100, 664, 435) << QSize(830, 536) << laptop << QPoint(100, 100);
    QTest::newRow("past the bottom: up as far as needed")
        << QRect(100, 300, 830, 536) << QSize(996, 638) << laptop << QPoint(100, 32 + 736 - 638);
    QTest::newRow("past the right: left as far as needed")
        << QRect(600, 40, 664, 435) << QSize(996, 638) << laptop << QPoint(1366 - 996, 40);
    QTest::newRow("on the second monitor: stays on it")
        << QRect(1500, 50, 830, 536) << QSize(1328, 840) << projector << QPoint(1500, 50);
    // 2800 + 1328 = 4128 is past the right edge at 3286, so the window moves left to 1958, still
    // on the projector.
    QTest::newRow("second monitor, past its right edge")
        << QRect(2800, 50, 830, 536) << QSize(1328, 840) << projector
        << QPoint(1366 + 1920 - 1328, 50);
    QTest::newRow("larger than the area: its corner")
        << QRect(100, 100, 664, 435) << QSize(1400, 800) << laptop << QPoint(0, 32);
    QTest::newRow("no area known")
        << QRect(5, 6, 664, 435) << QSize(830, 536) << QRect() << QPoint(5, 6);
}

void ZoomTest::keepInside() {
    QFETCH(QRect, frame);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QPoint, at);
    QCOMPARE(zoom::keepInside(frame, size, available), at);
}

// The functions take plain sizes and points, so a QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(ZoomTest)
#include "tst_zoom.moc"
