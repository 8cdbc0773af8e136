/*
 * Plays real WAV files through SoundPlayer and checks which file it opens, whether it is playing
 * and what its Error says. initTestCase fills two temporary folders before the first test, and the
 * tests only read them afterwards. A test enters one folder with InFolder, gives the other to the
 * player as the program's folder, then compares openFile() and isPlaying() with what it asked for.
 * The last two tests also change the environment or the signal handlers, which belong to the whole
 * process.
 */
#include "services/Error.h"
#include "services/SoundPlayer.h"
#include "testmain.h"

#include "wavfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace services;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a test inside a folder and goes back afterwards.
class InFolder {
public:
    // The old folder is read in the initializer list, before the body changes it. Tests declare
    // this object ahead of the player, so the player is destroyed while the folder is still
    // current.
    explicit InFolder(const QString& path)
        : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~InFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// An empty result means play() returned normally. Only services::Error is caught; another
// exception would reach the test framework.
QString errorOf(SoundPlayer& player, const QString& name) {
    try {
        player.play(name);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace

class SoundPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsFromTheCurrentFolder();
    void fallsBackToTheProgramFolder();
    void newSoundCutsOffTheOld();
    void badFilesRaise_data();
    void badFilesRaise();
    void deviceThatCannotOpenRaises_data();
    void deviceThatCannotOpenRaises();
    void signalHandlersAreLeftAlone();

private:
    QTemporaryDir here_;
    QTemporaryDir program_;
};

void SoundPlayerTest::initTestCase() {
    // At 3 seconds the sound is still running when a test asks isPlaying() right after play(). The
    // same name exists in both folders, so the path in openFile() tells which one was chosen.
    QVERIFY(testing::writeFile(here_.filePath(u"#7_8.wav"_s), testing::sineWav(3.0)));
    QVERIFY(testing::writeFile(here_.filePath(u"Fan1.wav"_s), testing::sineWav(3.0, 44100, 880)));
    QVERIFY(testing::writeFile(program_.filePath(u"#7_8.wav"_s), testing::sineWav(0.5)));
    // Only the program's folder has this name, so finding it proves the fallback.
    QVERIFY(testing::writeFile(program_.filePath(u"Chorus1.wav"_s), testing::sineWav(0.5)));
    QVERIFY(testing::writeFile(here_.filePath(u"text.wav"_s), "just some words, no sound\n"));
    // Thirty bytes keep the RIFF start but end before the data length, which sits at byte 40.
    QVERIFY(testing::writeFile(here_.filePath(u"cut.wav"_s), testing::sineWav(0.5).left(30)));
    // A header that claims far more sound than the file holds.
    QByteArray huge = testing::sineWav(0.1);
    // With a 16-byte format chunk the data length is at 12 + 8 + 16 + 4 = 40. The value written is
    // 4294967125 bytes, just under 4 GB, while the file holds a tenth of a second.
    qToLittleEndian<quint32>(0xFFFFFF55u, huge.data() + 40);
    QVERIFY(testing::writeFile(here_.filePath(u"huge.wav"_s), huge));
    // A folder with a sound's name passes a plain check for existence, so the failure has to come
    // from opening or reading it.
    QVERIFY(QDir(here_.path()).mkdir(u"folder.wav"_s));
}

void SoundPlayerTest::playsFromTheCurrentFolder() {
    InFolder in(here_.path());
    SoundPlayer player(program_.path());
    QCOMPARE(player.openFile(), QString());
    player.play(u"#7_8.wav"_s); // the current folder wins over the program's
    QCOMPARE(player.openFile(), QDir(here_.path()).filePath(u"#7_8.wav"_s));
    QVERIFY(player.isPlaying());
}

void SoundPlayerTest::fallsBackToTheProgramFolder() {
    InFolder in(here_.path());
    SoundPlayer player(program_.path());
    player.play(u"Chorus1.wav"_s);
    QCOMPARE(player.openFile(), QDir(program_.path()).filePath(u"Chorus1.wav"_s));
    QVERIFY(player.isPlaying());
}

void SoundPlayerTest::newSoundCutsOffTheOld() {
    InFolder in(here_.path());
    SoundPlayer player(program_.path());
    player.play(u"#7_8.wav"_s);
    player.play(u"Fan1.wav"_s);
    QCOMPARE(player.openFile(), QDir(here_.path()).filePath(u"Fan1.wav"_s));
    QVERIFY(player.isPlaying());
    // A failed request leaves nothing open and nothing playing.
    QVERIFY(!errorOf(player, u"missing.wav"_s).isEmpty());
    // Fan1.wav lasts 3 seconds and would still be sounding here, so it is the failed request that
    // ended it.
    QCOMPARE(player.openFile(), QString());
    QVERIFY(!player.isPlaying());
    player.play(u"#7_8.wav"_s); // and the next one starts afresh
    QVERIFY(player.isPlaying());
}

void SoundPlayerTest::badFilesRaise_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << u"Chorus2.wav"_s;
    QTest::newRow("not a wave file") << u"text.wav"_s;
    QTest::newRow("cut short") << u"cut.wav"_s;
    QTest::newRow("claims 4 GB") << u"huge.wav"_s;
    QTest::newRow("a folder") << u"folder.wav"_s;
}

void SoundPlayerTest::badFilesRaise() {
    QFETCH(QString, name);
    InFolder in(here_.path());
    SoundPlayer player(program_.path());
    const QString message = errorOf(player, name);
    // The message quotes the name as it was asked for, not a full path, and a reason must follow
    // the prefix.
    const QString prefix = u"サウンドファイル「%1」を開けません: "_s.arg(name);
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    QVERIFY2(message.size() > prefix.size(), "the reason is missing");
    QCOMPARE(player.openFile(), QString());
}

void SoundPlayerTest::deviceThatCannotOpenRaises_data() {
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<QByteArray>("server");
    QTest::newRow("no such driver") << QByteArray("no-such-driver") << QByteArray();
    // The driver name is a real one here, but the socket path does not exist, so the failure comes
    // from connecting and not from the choice of driver.
    QTest::newRow("no sound server")
        << QByteArray("pulseaudio") << QByteArray("unix:/nonexistent/kazukko-test-socket");
}

void SoundPlayerTest::deviceThatCannotOpenRaises() {
    QFETCH(QByteArray, driver);
    QFETCH(QByteArray, server);
    const QByteArray oldDriver = qgetenv("SDL_AUDIODRIVER");
    const QByteArray oldServer = qgetenv("PULSE_SERVER");
    qputenv("SDL_AUDIODRIVER", driver);
    qputenv("PULSE_SERVER", server);
    QString message;
    QString second;
    {
        // The inner block makes and destroys the player while the changed variables are in force.
        InFolder in(here_.path());
        SoundPlayer player(program_.path());
        message = errorOf(player, u"#7_8.wav"_s);
        QCOMPARE(player.openFile(), QString());
        second = errorOf(player, u"#7_8.wav"_s); // each request tries again
    }
    qputenv("SDL_AUDIODRIVER", oldDriver);
    // qgetenv gives a null array for a variable that was not set, so that case removes it again
    // instead of leaving it set but empty.
    if (oldServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", oldServer);
    const QString prefix = u"サウンドファイル「#7_8.wav」を開けません: "_s;
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    QVERIFY2(message.size() > prefix.size(), "the reason is missing");
    // The same text twice shows that the first failure left nothing behind that changes the
    // second.
    QCOMPARE(second, message);
}

void SoundPlayerTest::signalHandlersAreLeftAlone() {
    // The sound library must not take the signals that end the program.
    const auto handlers = [] {
        QList<quintptr> out;
        for (int number : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction action = {};
            // With no new action given, sigaction only reports the current one. The addresses are
            // kept as numbers so that QCOMPARE can compare the lists.
            sigaction(number, nullptr, &action);
            out << reinterpret_cast<quintptr>(action.sa_handler);
        }
        return out;
    };
    // SDL takes only signals still at their default, as they are in the program.
    struct sigaction saved[3] = {};
    const int numbers[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int k = 0; k < 3; ++k) {
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        // Sets the default and keeps the handler found there in one call.
        sigaction(numbers[k], &byDefault, &saved[k]);
    }
    const QList<quintptr> before = handlers();
    QList<quintptr> after;
    {
        InFolder in(here_.path());
        SoundPlayer player(program_.path());
        player.play(u"#7_8.wav"_s);
        // Read while the player is alive and its sound has been started, since a handler taken by
        // the library could be gone once the player is destroyed.
        after = handlers();
    }
    // The handlers go back before the comparison, because a failing QCOMPARE returns from the
    // function at once.
    for (int k = 0; k < 3; ++k)
        sigaction(numbers[k], &saved[k], nullptr);
    QCOMPARE(after, before);
}

int runSoundPlayerTests(int argc, char** argv) {
    SoundPlayerTest test;
    return testing::run(test, argc, argv);
}

#include "tst_soundplayer.moc"
