// Any bytes as the option file: reading and writing never crash, a write is
// read back, and every other line of the file is kept.
#include "services/Error.h"
#include "services/OptionFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QList<QByteArray> linesOf(QByteArray data) {
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QList<QByteArray> lines = data.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("kazukko.ini"));
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(before) != before.size())
            std::abort();
    }
    (void)services::readEffect(ini);
    const bool on = size % 2 == 1;
    services::writeEffect(ini, on);
    if (services::readEffect(ini) != on)
        std::abort();

    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QList<QByteArray> in = linesOf(before);
    const QList<QByteArray> out = linesOf(f.readAll());
    // The input's lines stand in the output in order, but for at most one (the key's).
    const auto keptWithout = [&](qsizetype skipped) {
        qsizetype o = 0;
        for (qsizetype k = 0; k < in.size(); ++k) {
            if (k == skipped)
                continue;
            while (o < out.size() && out[o] != in[k])
                ++o;
            if (o++ == out.size())
                return false;
        }
        return true;
    };
    bool kept = false;
    for (qsizetype skipped = -1; skipped < in.size() && !kept; ++skipped)
        kept = keptWithout(skipped);
    if (!kept || out.size() > in.size() + 2)
        std::abort();
    return 0;
}
