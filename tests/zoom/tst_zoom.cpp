#include "zoom/Handover.h"
#include "zoom/Zoom.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's client area at 100 % and a screen of the given size with no
// window manager frame.
zoom::Screen screenOf(double width, double height, double frameHeight = 0) {
    return {QSizeF(664, 405), QSizeF(0, frameHeight), QSizeF(width, height)};
}

} // namespace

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
    void scaleFactor_data();
    void scaleFactor();
    void handoverRoundTrip();
    void handoverRefused_data();
    void handoverRefused();
};

void ZoomTest::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");
    QTest::newRow("a step") << u"150"_s << 150;
    QTest::newRow("blanks around") << u" 175 "_s << 175;
    QTest::newRow("largest") << u"200"_s << 200;
    QTest::newRow("missing") << QString() << 100;
    QTest::newRow("empty") << u""_s << 100;
    QTest::newRow("between steps") << u"130"_s << 100;
    QTest::newRow("past the last") << u"250"_s << 100;
    QTest::newRow("below the first") << u"50"_s << 100;
    QTest::newRow("negative") << u"-150"_s << 100;
    QTest::newRow("words") << u"big"_s << 100;
    QTest::newRow("a fraction") << u"1.5"_s << 100;
    QTest::newRow("with a percent sign") << u"150%"_s << 100;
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
}

void ZoomTest::steps() {
    QFETCH(int, from);
    QFETCH(zoom::Screen, screen);
    QFETCH(int, up);
    QFETCH(int, down);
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

void ZoomTest::scaleFactor_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("user");
    QTest::addColumn<QByteArray>("factor");
    QTest::newRow("125") << 125 << 1.0 << QByteArray("1.25");
    QTest::newRow("200") << 200 << 1.0 << QByteArray("2");
    QTest::newRow("on top of the user's 2") << 150 << 2.0 << QByteArray("3");
    QTest::newRow("the user's 1.5") << 175 << 1.5 << QByteArray("2.625");
    QTest::newRow("nonsense user factor") << 150 << -1.0 << QByteArray("1.5");
    QTest::newRow("zero user factor") << 150 << 0.0 << QByteArray("1.5");
}

void ZoomTest::scaleFactor() {
    QFETCH(int, percent);
    QFETCH(double, user);
    QFETCH(QByteArray, factor);
    QCOMPARE(zoom::scaleFactor(percent, user), factor);
}

void ZoomTest::handoverRoundTrip() {
    zoom::Handover s;
    s.zoom = 175;
    s.page = 2;
    s.effect = true;
    s.cells[0][0] = u"1"_s;
    s.cells[3][2] = u" ○"_s;
    s.cells[8][8] = u"８１"_s;
    s.checkEnabled = false;
    s.result = u"ぜんぶ　○に　なりました！"_s;
    s.practiceLine = u"３×４＝１２　さざんが　じゅうに"_s;
    s.gridCol = 4;
    s.gridRow = 7;
    s.focus = u"StringGrid1"_s;
    s.kenteiMode = 2;
    s.kenteiRoundDan = 7;
    s.kenteiRoundMode = 2;
    const std::optional<zoom::Handover> back = zoom::fromJson(zoom::toJson(s));
    QVERIFY(back.has_value());
    QVERIFY(*back == s);

    const zoom::Handover fresh;
    QVERIFY(zoom::fromJson(zoom::toJson(fresh)) == fresh);

    // Only a zoom: a fresh start at that size, nothing to put back.
    zoom::Handover onlyZoom;
    onlyZoom.zoom = 150;
    onlyZoom.restore = false;
    const auto zoomOnly = zoom::fromJson(zoom::toJson(onlyZoom));
    QVERIFY(zoomOnly && !zoomOnly->restore);
    QCOMPARE(zoomOnly->zoom, 150);
    QVERIFY(!zoom::fromJson(R"({"zoom":130})").has_value());
}

void ZoomTest::handoverRefused_data() {
    QTest::addColumn<QByteArray>("json");
    zoom::Handover good;
    const QByteArray ok = zoom::toJson(good);
    const auto with = [&](const char* from, const char* to) {
        QByteArray j = ok;
        j.replace(from, to);
        return j;
    };
    QTest::newRow("not JSON") << QByteArray("page=2");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("page out of range") << with("\"page\":0", "\"page\":4");
    QTest::newRow("page a fraction") << with("\"page\":0", "\"page\":1.5");
    QTest::newRow("page text") << with("\"page\":0", "\"page\":\"1\"");
    QTest::newRow("zoom past 200") << with("\"zoom\":100", "\"zoom\":400");
    QTest::newRow("cell past the grid") << with("\"gridCol\":1", "\"gridCol\":10");
    QTest::newRow("effect a number") << with("\"effect\":false", "\"effect\":1");
    QTest::newRow("eight columns") << with("[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],", "");
    QTest::newRow("a cell a number") << with("[\"\",", "[5,");
    QTest::newRow("a cell far too long")
        << with("\"result\":\"\"", "\"result\":\"" + QByteArray(300, 'x') + "\"");
    QTest::newRow("round 段 10") << with("\"kenteiRoundDan\":-1", "\"kenteiRoundDan\":10");
    QTest::newRow("missing key") << with("\"focus\":\"\",", "");
}

void ZoomTest::handoverRefused() {
    QFETCH(QByteArray, json);
    QVERIFY(!zoom::fromJson(json).has_value());
}

QTEST_GUILESS_MAIN(ZoomTest)
#include "tst_zoom.moc"
