// The news and help links, each case in a process of its own: the desktop's
// handler lookup reads its folders once.
#include "fixture.h"

#include "ui/kit/Application.h"

#include <QPushButton>
#include <QToolButton>
#include <QUrl>

using namespace testing;
using namespace Qt::Literals::StringLiterals;

class WebLinksTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void withBrowser();
    void withoutBrowser();
    void helpMissing();

private:
    QString opened() const { return QString::fromUtf8(readAll(xdg_.filePath(u"opened.txt"_s))); }
    QTemporaryDir xdg_;
};

void WebLinksTest::init() {
    // Nothing of the machine's own desktop set-up may answer.
    for (const char* name : {"data", "data-dirs", "config", "config-dirs"})
        QDir(xdg_.path()).mkpath(QString::fromLatin1(name) + u"/applications"_s);
    qputenv("XDG_DATA_HOME", xdg_.filePath(u"data"_s).toUtf8());
    qputenv("XDG_DATA_DIRS", xdg_.filePath(u"data-dirs"_s).toUtf8());
    // The file types are the machine's; only its applications are kept out.
    QFile::link(u"/usr/share/mime"_s, xdg_.filePath(u"data-dirs/mime"_s));
    qputenv("XDG_CONFIG_HOME", xdg_.filePath(u"config"_s).toUtf8());
    qputenv("XDG_CONFIG_DIRS", xdg_.filePath(u"config-dirs"_s).toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void WebLinksTest::withBrowser() {
    // A browser that notes each address it is asked to open.
    const QString browser = xdg_.filePath(u"browser"_s);
    QVERIFY(writeFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" +
                                   xdg_.filePath(u"opened.txt"_s).toUtf8() + "\"\n"));
    QVERIFY(QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeFile(xdg_.filePath(u"data/applications/fake-browser.desktop"_s),
                      "[Desktop Entry]\nType=Application\nName=Fake browser\nExec=" +
                          browser.toUtf8() + " %u\nMimeType=x-scheme-handler/https;text/html;\n"));
    QVERIFY(writeFile(xdg_.filePath(u"config/mimeapps.list"_s),
                      "[Default Applications]\nx-scheme-handler/https=fake-browser.desktop\n"
                      "text/html=fake-browser.desktop\n"));

    ProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.path(u"help"_s)));
    QVERIFY(writeFile(folder.path(u"help/index.html"_s), "<html><body>help</body></html>"));
    const QString help = QUrl::fromLocalFile(folder.path(u"help/index.html"_s)).toString();
    QCOMPARE(ui::helpPage(folder.path({})), help);
    ui::TForm1& form = folder.open();
    // No site in this build: the news are the help's, its folder the caption's address.
    const QString helpFolder = help.left(help.lastIndexOf(u'/') + 1);
    QCOMPARE(ui::webFolder(folder.path({})), helpFolder);
    QCOMPARE(form.Button1->text(), helpFolder + u"のお知らせをたしかめる"_s);
    QCOMPARE(form.Panel1->text(), form.Button1->text());
    QCOMPARE(form.Button1->geometry(), QRect(0, 2, 663, 21));
    QCOMPARE(form.Button1->font().pixelSize(), 13);

    // The help that ships, no network; the desktop may pass it on as a path.
    const auto openedFile = [this](int line) {
        return QUrl::fromUserInput(opened().split(u'\n')[line]).toLocalFile();
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTRY_COMPARE(opened().count(u'\n'), 1);
    QCOMPARE(openedFile(0), QUrl(help).toLocalFile());
    QTest::mouseClick(form.ToolButton2, Qt::LeftButton);
    QTRY_COMPARE(opened().count(u'\n'), 2);
    QCOMPARE(openedFile(1), QUrl(help).toLocalFile());
    QTest::keyClick(&form, Qt::Key_F1);
    QTRY_COMPARE(opened().count(u'\n'), 3);
    QCOMPARE(openedFile(2), QUrl(help).toLocalFile());
    QVERIFY(folder.dialogs.shown.empty());
}

void WebLinksTest::withoutBrowser() {
    ProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.path(u"help"_s)));
    QVERIFY(writeFile(folder.path(u"help/index.html"_s), "<html></html>"));
    ui::TForm1& form = folder.open();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.ToolButton2, Qt::LeftButton);
    QCOMPARE(
        folder.dialogs.texts(Shown::Message),
        (QStringList{
            u"エラーです。もし繰り返し発生するようでしたら、\r\n作者のホームページを確認して下さい"_s,
            u"エラー：繰り返し発生する場合作者へご連絡下さい"_s}));
    QVERIFY(folder.dialogs.texts(Shown::Error).isEmpty());
}

void WebLinksTest::helpMissing() {
    // Installed as a package, the help sits under share/doc of the prefix.
    QTemporaryDir prefix;
    QVERIFY(QDir().mkpath(prefix.filePath(u"lib/kazukko"_s)));
    QCOMPARE(ui::helpPage(prefix.filePath(u"lib/kazukko"_s)), QString());
    QVERIFY(QDir().mkpath(prefix.filePath(u"share/doc/kazukko/help"_s)));
    QVERIFY(writeFile(prefix.filePath(u"share/doc/kazukko/help/index.html"_s), "<html></html>"));
    QCOMPARE(
        ui::helpPage(prefix.filePath(u"lib/kazukko"_s)),
        QUrl::fromLocalFile(
            QFileInfo(prefix.filePath(u"share/doc/kazukko/help/index.html"_s)).canonicalFilePath())
            .toString());

    // No help anywhere: the same honest error as a missing browser, and the
    // news button names where the help is installed.
    ProgramFolder folder;
    ui::TForm1& form = folder.open();
    QVERIFY(ui::webFolder(folder.path({})).startsWith(u"file:///"_s));
    QVERIFY(ui::webFolder(folder.path({})).endsWith(u"/share/doc/kazukko/help/"_s));
    QTest::keyClick(&form, Qt::Key_F1);
    QTRY_COMPARE(folder.dialogs.texts(Shown::Message),
                 QStringList{u"エラー：繰り返し発生する場合作者へご連絡下さい"_s});
}

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    WebLinksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_weblinks.moc"
