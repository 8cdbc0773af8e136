/*
 * Builds a 16-bit mono sine tone as a complete WAV file in memory, for writeFile() to put on disk.
 */
#pragma once
// Writes small PCM WAV files for the tests that need real sound files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>

namespace testing {

inline QByteArray sineWav(double seconds, int rate = 22050, double hz = 440.0) {
    const int samples = int(seconds * rate);
    QByteArray pcm(samples * 2, '\0');
    for (int n = 0; n < samples; ++n) {
        // The amplitude of 8000 stays well inside the 16-bit range, so no sample overflows.
        const auto v = qint16(8000 * std::sin(2 * M_PI * hz * n / rate));
        qToLittleEndian<qint16>(v, pcm.data() + 2 * n);
    }
    QByteArray wav("RIFF");
    auto le32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto le16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the samples. One second at 22050 Hz gives 44100 + 36 = 44136.
    le32(quint32(36 + pcm.size()));
    wav += "WAVEfmt ";
    le32(16);
    le16(1); // PCM
    le16(1); // mono
    le32(quint32(rate));
    le32(quint32(rate * 2));
    le16(2);
    le16(16);
    wav += "data";
    le32(quint32(pcm.size()));
    return wav + pcm;
}

// A short write counts as failure too.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace testing
