// Any bytes as a sound file: the player raises its error or plays, never crashes.
#include "services/Error.h"
#include "services/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static services::SoundPlayer player(dir.path());
    const QString path = dir.filePath(QStringLiteral("Fan1.wav"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    try {
        player.play(path);
    } catch (const services::Error&) {
        if (!player.openFile().isEmpty()) // a failed open leaves nothing open
            std::abort();
    }
    return 0;
}
