/*
 * Checks the ini file functions in services: where the file lies, how its values are read, and
 * which bytes a write leaves behind. Slots ending in _data feed rows to the slot of the same name,
 * which calls the service and compares the outcome. After a write both the raw bytes and the value
 * read back are compared, because the file may hold other sections and comments that have to
 * survive. The slots share one temporary folder and use distinct names in it, while the location
 * tests make folders of their own.
 */
#include "services/Error.h"
#include "services/OptionFile.h"
#include "testmain.h"

#include "wavfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace services;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class OptionFileTest : public QObject {
    Q_OBJECT
private slots:
    void path_data();
    void path();
    void location_data();
    void location();
    void configFolderIsMadeOnWrite();
    void userConfigHomeFollowsXdg_data();
    void userConfigHomeFollowsXdg();
    void read_data();
    void read();
    void missingFileReadsOff();
    void newFileHasExactlyTwoLines_data();
    void newFileHasExactlyTwoLines();
    void writeKeepsTheRest_data();
    void writeKeepsTheRest();
    void unwritablePlaceRaises_data();
    void unwritablePlaceRaises();
    void readZoom_data();
    void readZoom();
    void writeZoomLeavesOptionAlone_data();
    void writeZoomLeavesOptionAlone();
    void maximised_data();
    void maximised();

private:
    // Lives as long as the test object, so files from one row are still there for the next. A slot
    // that needs a missing file has to pick a fresh name or remove the old one first.
    QTemporaryDir dir_;
};

void OptionFileTest::path_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("ini");
    QTest::newRow("no extension") << u"/opt/k/kazukko"_s << u"/opt/k/kazukko.ini"_s;
    QTest::newRow("extension replaced") << u"/opt/k/kazukko.exe"_s << u"/opt/k/kazukko.ini"_s;
    // Only the last suffix of the file name is replaced. The dot in k.d below belongs to the
    // folder, so kazukko there has no suffix and .ini is simply appended.
    QTest::newRow("only the last extension") << u"/opt/k/a.b.exe"_s << u"/opt/k/a.b.ini"_s;
    QTest::newRow("dot in the folder") << u"/opt/k.d/kazukko"_s << u"/opt/k.d/kazukko.ini"_s;
}

void OptionFileTest::path() {
    QFETCH(QString, executable);
    QFETCH(QString, ini);
    QCOMPARE(optionFilePath(executable), ini);
}

void OptionFileTest::location_data() {
    QTest::addColumn<bool>("fileBeside");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("expectBeside");
    // An ini beside the program wins even when the folder is read-only, so the second row expects
    // it although the probe says false. The config folder is chosen just in the last row, where
    // neither condition holds.
    QTest::newRow("writable program folder") << false << true << true;
    QTest::newRow("file already beside, folder read-only") << true << false << true;
    QTest::newRow("both") << true << true << true;
    QTest::newRow("installed system-wide") << false << false << false;
}

void OptionFileTest::location() {
    QFETCH(bool, fileBeside);
    QFETCH(bool, folderWritable);
    QFETCH(bool, expectBeside);
    QTemporaryDir program;
    const QString executable = QDir(program.path()).filePath(u"kazukko"_s);
    if (fileBeside)
        QVERIFY(testing::writeFile(program.filePath(u"kazukko.ini"_s), "[Option]\neffect=1\n"));
    QString asked;
    const QString chosen =
        optionFileLocation(executable, u"/home/child/.config"_s, [&](const QString& folder) {
            asked = folder;
            return folderWritable;
        });
    QCOMPARE(chosen, expectBeside ? program.filePath(u"kazukko.ini"_s)
                                  : u"/home/child/.config/kazukko/kazukko.ini"_s);
    // With an ini already beside the program the answer needs no probe, so the asked folder is
    // checked just for the rows without one.
    if (!fileBeside)
        QCOMPARE(asked, QDir(program.path()).absolutePath());
}

void OptionFileTest::configFolderIsMadeOnWrite() {
    QTemporaryDir home;
    // The program folder does not exist, so the default check finds it not writable and the path
    // falls to the config home given as second argument.
    const QString ini =
        optionFileLocation(home.filePath(u"no-such-folder/kazukko"_s), home.filePath(u"config"_s));
    QCOMPARE(ini, home.filePath(u"config/kazukko/kazukko.ini"_s));
    QVERIFY(!readEffect(ini));
    writeEffect(ini, true, MissingFolder::Make);
    QCOMPARE(readAll(ini), QByteArray("[Option]\neffect=1\n"));
    QVERIFY(readEffect(ini));

    // A file where the folder should be: the usual error, nothing else written.
    QVERIFY(testing::writeFile(home.filePath(u"blocked"_s), "x"));
    const QString blocked = home.filePath(u"blocked/kazukko/kazukko.ini"_s);
    try {
        writeEffect(blocked, true, MissingFolder::Make);
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.message(), blocked + u" に書き込めません"_s);
    }
}

void OptionFileTest::userConfigHomeFollowsXdg_data() {
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/tmp/cfg") << u"/tmp/cfg"_s;
    // A null array marks the unset case. The XDG rules accept absolute paths only, so cfg falls
    // back to .config in the home folder, as an unset variable does.
    QTest::newRow("unset") << QByteArray() << QDir::home().filePath(u".config"_s);
    QTest::newRow("relative is ignored")
        << QByteArray("cfg") << QDir::home().filePath(u".config"_s);
}

void OptionFileTest::userConfigHomeFollowsXdg() {
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // Asked separately because an empty value and an unset variable can look alike in the bytes,
    // and the two are restored differently.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
    // The variable belongs to the whole process, so the result is taken first and the old state
    // put back before comparing. A failing QCOMPARE returns at once and would otherwise leave the
    // changed value to later tests.
    const QString home = userConfigHome();
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", old);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(home, expected);
}

void OptionFileTest::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("on");
    QTest::newRow("one") << "[Option]\neffect=1\n"_ba << true;
    QTest::newRow("zero") << "[Option]\neffect=0\n"_ba << false;
    // The value is a number and anything but zero means on, so 2 and -1 count as on. Hex is
    // accepted with 0x or 0X, while text that is no number, like an empty value, reads as off.
    QTest::newRow("two") << "[Option]\neffect=2\n"_ba << true;
    QTest::newRow("negative") << "[Option]\neffect=-1\n"_ba << true;
    QTest::newRow("hex one") << "[Option]\neffect=0x1\n"_ba << true;
    QTest::newRow("hex zero") << "[Option]\neffect=0X0\n"_ba << false;
    QTest::newRow("yes is not a number") << "[Option]\neffect=yes\n"_ba << false;
    QTest::newRow("empty value") << "[Option]\neffect=\n"_ba << false;
    QTest::newRow("blanks around") << "[Option]\n  effect =  1  \n"_ba << true;
    QTest::newRow("names ignore case") << "[OPTION]\nEFFECT=1\n"_ba << true;
    QTest::newRow("crlf and bom") << "\xEF\xBB\xBF[Option]\r\neffect=1\r\n"_ba << true;
    QTest::newRow("no final newline") << "[Option]\neffect=1"_ba << true;
    QTest::newRow("key in another section") << "[Other]\neffect=1\n[Option]\n"_ba << false;
    QTest::newRow("after other keys") << "[Option]\na=0\n;c\neffect=1\n[B]\neffect=0\n"_ba << true;
    QTest::newRow("commented out") << "[Option]\n;effect=1\n"_ba << false;
    QTest::newRow("no section") << "effect=1\n"_ba << false;
}

void OptionFileTest::read() {
    QFETCH(QByteArray, content);
    QFETCH(bool, on);
    const QString ini = dir_.filePath(u"read.ini"_s);
    QVERIFY(testing::writeFile(ini, content));
    QCOMPARE(readEffect(ini), on);
}

void OptionFileTest::missingFileReadsOff() {
    QCOMPARE(readEffect(dir_.filePath(u"none.ini"_s)), false);
    QCOMPARE(readEffect(dir_.path()), false); // a folder where the file should be
}

void OptionFileTest::newFileHasExactlyTwoLines_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("on") << true << "[Option]\neffect=1\n"_ba;
    QTest::newRow("off") << false << "[Option]\neffect=0\n"_ba;
}

void OptionFileTest::newFileHasExactlyTwoLines() {
    QFETCH(bool, on);
    QFETCH(QByteArray, content);
    // The bool formats as 1 or 0, giving new-1.ini and new-0.ini. The rows share dir_, so one name
    // for both would trip the check that the file does not exist yet.
    const QString ini = dir_.filePath(u"new-%1.ini"_s.arg(on));
    QVERIFY(!QFile::exists(ini));
    writeEffect(ini, on);
    QCOMPARE(readAll(ini), content);
    QCOMPARE(readEffect(ini), on);
}

void OptionFileTest::writeKeepsTheRest_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("after");

    // The last line has no newline and must not gain one, since the write touches nothing beyond
    // the value in [Option].
    QTest::newRow("crlf, comments, other sections")
        << "; settings\r\n[Window]\r\nleft=3\r\n\r\n[Option]\r\neffect=0\r\nmore=2\r\n\r\n[Last]\r\nx=1"_ba
        << true
        << "; settings\r\n[Window]\r\nleft=3\r\n\r\n[Option]\r\neffect=1\r\nmore=2\r\n\r\n[Last]\r\nx=1"_ba;
    QTest::newRow("byte-order mark kept")
        << "\xEF\xBB\xBF[Option]\neffect=1\n"_ba << false << "\xEF\xBB\xBF[Option]\neffect=0\n"_ba;
    QTest::newRow("same value rewritten unchanged")
        << "[Option]\neffect=1\n"_ba << true << "[Option]\neffect=1\n"_ba;
    QTest::newRow("names ignore case, spelling kept")
        << "[option]\nEffect = 0\n"_ba << true << "[option]\nEffect = 1\n"_ba;
    // The new line goes after other=1 and before the blank line, so the gap between the sections
    // stays where it was.
    QTest::newRow("key added after the section's last line")
        << "[Option]\nother=1\n\n[B]\nb=2\n"_ba << true
        << "[Option]\nother=1\neffect=1\n\n[B]\nb=2\n"_ba;
    // x=1 lacks a line end, so one is added first; without it the header would run on as
    // x=1[Option]. The new lines take CRLF from the existing text.
    QTest::newRow("section appended, crlf followed")
        << "[A]\r\nx=1"_ba << false << "[A]\r\nx=1\r\n[Option]\r\neffect=0\r\n"_ba;
    // Everything after the equals sign is the value, so the trailing remark goes with it. The key
    // note is no match although its value contains effect=1.
    QTest::newRow("only the key's own line changes")
        << "[Option]\neffect=yes ; old\nnote=effect=1\n"_ba << true
        << "[Option]\neffect=1\nnote=effect=1\n"_ba;
}

void OptionFileTest::writeKeepsTheRest() {
    QFETCH(QByteArray, before);
    QFETCH(bool, on);
    QFETCH(QByteArray, after);
    const QString ini = dir_.filePath(u"keep.ini"_s);
    QVERIFY(testing::writeFile(ini, before));
    writeEffect(ini, on);
    QCOMPARE(readAll(ini), after);
    QCOMPARE(readEffect(ini), on);
}

void OptionFileTest::unwritablePlaceRaises_data() {
    QTest::addColumn<QString>("ini");
    // As root permissions stop nothing, so use places no file can be.
    const QString folder = dir_.filePath(u"folder.ini"_s);
    QDir().mkpath(folder);
    const QString plainFile = dir_.filePath(u"plain"_s);
    testing::writeFile(plainFile, "x");
    QTest::newRow("the path is a folder") << folder;
    QTest::newRow("under a plain file") << plainFile + u"/kazukko.ini"_s;
    QTest::newRow("missing folder is not created") << dir_.filePath(u"no/such/kazukko.ini"_s);
}

void OptionFileTest::unwritablePlaceRaises() {
    QFETCH(QString, ini);
    try {
        // Without MissingFolder::Make a missing parent folder is an error. The last check makes
        // sure that not even the topmost missing folder, the one named no, was created on the way.
        writeEffect(ini, true);
        QFAIL("no error raised");
    } catch (const Error& e) {
        QCOMPARE(e.message(), QDir::toNativeSeparators(ini) + u" に書き込めません"_s);
    }
    QVERIFY(!QFileInfo(ini).isFile());
    QVERIFY(!QDir(dir_.filePath(u"no"_s)).exists());
}

void OptionFileTest::readZoom_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("percent");
    QTest::newRow("a step") << "[Option]\neffect=1\n[View]\nzoom=150\n"_ba << 150;
    QTest::newRow("section first, names ignore case") << "[view]\r\nZOOM = 200\r\n"_ba << 200;
    QTest::newRow("no file section") << "[Option]\neffect=1\n"_ba << 100;
    QTest::newRow("empty") << "[View]\nzoom=\n"_ba << 100;
    QTest::newRow("nonsense") << "[View]\nzoom=huge\n"_ba << 100;
    // A value need not be a round step: 160 is kept. Values out of range are not pulled to the
    // nearest limit but drop to the default, so 1000 gives 100.
    QTest::newRow("a window's own size") << "[View]\nzoom=160\n"_ba << 160;
    QTest::newRow("smaller than 100") << "[View]\nzoom=90\n"_ba << 100;
    QTest::newRow("too large") << "[View]\nzoom=1000\n"_ba << 100;
    QTest::newRow("in the wrong section") << "[Option]\nzoom=150\n"_ba << 100;
}

void OptionFileTest::readZoom() {
    QFETCH(QByteArray, content);
    QFETCH(int, percent);
    const QString ini = dir_.filePath(u"zoom-read.ini"_s);
    QVERIFY(testing::writeFile(ini, content));
    // The qualifier is needed: inside this class the bare name readZoom finds the slot, which
    // takes no arguments, before the function in services.
    QCOMPARE(services::readZoom(ini), percent);
    QCOMPARE(services::readZoom(dir_.filePath(u"none.ini"_s)), 100);
}

void OptionFileTest::writeZoomLeavesOptionAlone_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << 150 << "[View]\nzoom=150\n"_ba;
    QTest::newRow("after the option")
        << "[Option]\neffect=1\n"_ba << 175 << "[Option]\neffect=1\n[View]\nzoom=175\n"_ba;
    QTest::newRow("crlf kept, value replaced")
        << "[Option]\r\neffect=0\r\n[View]\r\nzoom=junk\r\n"_ba << 125
        << "[Option]\r\neffect=0\r\n[View]\r\nzoom=125\r\n"_ba;
    QTest::newRow("view before option") << "[View]\nzoom=200\n\n[Option]\neffect=1\n"_ba << 100
                                        << "[View]\nzoom=100\n\n[Option]\neffect=1\n"_ba;
}

void OptionFileTest::writeZoomLeavesOptionAlone() {
    QFETCH(QByteArray, before);
    QFETCH(int, percent);
    QFETCH(QByteArray, after);
    const QString ini = dir_.filePath(u"zoom-write.ini"_s);
    // Rows share this file name, so the one from the previous row has to go; the "new file" row
    // depends on starting with none.
    QFile::remove(ini);
    if (!before.isEmpty())
        QVERIFY(testing::writeFile(ini, before));
    // The option is read before the zoom is written, so the test can tell whether writing one
    // section disturbed the other, whatever value the row began with.
    const bool effect = readEffect(ini);
    services::writeZoom(ini, percent);
    QCOMPARE(readAll(ini), after);
    QCOMPARE(services::readZoom(ini), percent);
    QCOMPARE(readEffect(ini), effect);
    // And the effect written afterwards leaves the zoom alone.
    writeEffect(ini, !effect);
    QCOMPARE(services::readZoom(ini), percent);
    QCOMPARE(readEffect(ini), !effect);
}

void OptionFileTest::maximised_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QByteArray>("after");
    // Never maximised: no line for it.
    QTest::newRow("not maximised")
        << "[Option]\neffect=1\n"_ba << false << "[Option]\neffect=1\n[View]\nzoom=150\n"_ba;
    QTest::newRow("maximised") << "[Option]\neffect=1\n"_ba << true
                               << "[Option]\neffect=1\n[View]\nzoom=150\nmaximized=1\n"_ba;
    // An existing line is set to 0 rather than dropped, whereas false with no line writes none.
    // Reading treats both as not maximised.
    QTest::newRow("no longer maximised")
        << "[View]\nzoom=100\nmaximized=1\n"_ba << false << "[View]\nzoom=150\nmaximized=0\n"_ba;
}

void OptionFileTest::maximised() {
    QFETCH(QByteArray, before);
    QFETCH(bool, maximized);
    QFETCH(QByteArray, after);
    const QString ini = dir_.filePath(u"view-write.ini"_s);
    QVERIFY(testing::writeFile(ini, before));
    services::writeView(ini, 150, maximized);
    QCOMPARE(readAll(ini), after);
    QCOMPARE(services::readMaximized(ini), maximized);
    QCOMPARE(services::readZoom(ini), 150);
}

int runOptionFileTests(int argc, char** argv) {
    OptionFileTest test;
    return testing::run(test, argc, argv);
}

#include "tst_optionfile.moc"
