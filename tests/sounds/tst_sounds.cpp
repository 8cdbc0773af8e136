// The 164 sound files the build makes beside the program.
#include "drill/Drill.h"
#include "facts/Facts.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <cstdlib>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Filled by readWav from the format and data chunks; peak runs from 0 to 1.
struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    double peak = 0; // of full scale
};

// Walks the RIFF chunks; nullopt when the file is not a WAV we can read.
std::optional<Wav> readWav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray d = f.readAll();
    // A RIFF file opens with 12 bytes: the tag, a length that is not checked here, and the form
    // type.
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wav wav;
    // The data chunk can be measured only after the format chunk has given channels, bits and
    // rate.
    bool haveFormat = false;
    qsizetype p = 12;
    while (p + 8 <= d.size()) {
        const QByteArray id = d.mid(p, 4);
        const auto size = qsizetype(qFromLittleEndian<quint32>(d.constData() + p + 4));
        const char* body = d.constData() + p + 8;
        // A chunk that claims more bytes than the file has left makes the whole file unreadable,
        // so the reads below stay inside the array.
        if (p + 8 + size > d.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wav.format = qFromLittleEndian<quint16>(body);
            wav.channels = qFromLittleEndian<quint16>(body + 2);
            wav.rate = int(qFromLittleEndian<quint32>(body + 4));
            wav.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat && wav.bits == 16 && wav.channels > 0) {
            // A frame is one 2-byte sample for each channel. For example, 88200 bytes of mono are
            // 44100 frames, which last 1 second at 44100 Hz.
            const qsizetype frames = size / (2 * wav.channels);
            wav.seconds = double(frames) / wav.rate;
            int peak = 0;
            // Samples of all channels are scanned alike, and an odd last byte is left out.
            // Widening to int first matters for -32768, whose absolute value does not fit in 16
            // bits.
            for (qsizetype n = 0; n + 1 < size; n += 2)
                peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(body + n))));
            wav.peak = peak / 32768.0;
            return wav;
        }
        // RIFF pads a chunk of odd length with one byte that its size does not count: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        p += 8 + size + (size & 1);
    }
    // Reached when no usable data chunk was found, which includes sound that is not 16-bit.
    return std::nullopt;
}

} // namespace

class SoundFilesTest : public QObject {
    Q_OBJECT
private slots:
    void soundFile_data();
    void soundFile();
};

// Two sets of 81 names and two single files make 164 rows. Each row carries its own limits in
// seconds, so a clip cut off or run together with another fails under its own name.
void SoundFilesTest::soundFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("shortest");
    QTest::addColumn<double>("longest");
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            QTest::addRow("%d×%d", i, j) << facts::voiceFileName(i, j) << 0.5 << 4.0;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            QTest::addRow("question %d×%d", i, j)
                << drill::questionVoiceFileName(i, j) << 0.3 << 2.5;
    QTest::newRow("opening chord") << u"Chorus1.wav"_s << 1.5 << 3.0;
    QTest::newRow("fanfare") << u"Fan1.wav"_s << 2.0 << 3.5;
}

void SoundFilesTest::soundFile() {
    QFETCH(QString, name);
    QFETCH(double, shortest);
    QFETCH(double, longest);

    const QString path = QDir(QStringLiteral(KAZUKKO_APP_DIR)).filePath(name);
    // Checked apart from reading, so that a file which was not built is reported by its path.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::optional<Wav> wav = readWav(path);
    QVERIFY2(wav, "not a readable WAV file");
    QCOMPARE(wav->format, 1); // PCM
    QCOMPARE(wav->bits, 16);
    // The limit of 0.1 needs at least one sample of 3277 or more out of 32768.
    QVERIFY2(wav->peak > 0.1, qPrintable(u"nearly silent, peak %1"_s.arg(wav->peak)));
    QVERIFY2(wav->seconds >= shortest && wav->seconds <= longest,
             qPrintable(u"lasts %1 s"_s.arg(wav->seconds)));
}

QTEST_GUILESS_MAIN(SoundFilesTest)
#include "tst_sounds.moc"
