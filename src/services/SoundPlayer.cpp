#include "SoundPlayer.h"

#include "Error.h"
#include "LazyLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace services {

namespace {

constexpr int Channel = 0;

// The mixer, loaded with the first sound.
struct Mixer {
    LazyLibrary sdl{"libSDL2-2.0.so.0"};
    LazyLibrary mixer{"libSDL2_mixer-2.0.so.0"};
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;

    // Empty when everything was found, else why not.
    QString load() {
        initSubSystem = sdl.get<int(Uint32)>("SDL_InitSubSystem");
        quitSubSystem = sdl.get<void(Uint32)>("SDL_QuitSubSystem");
        getError = sdl.get<const char*()>("SDL_GetError");
        rwFromConstMem = sdl.get<SDL_RWops*(const void*, int)>("SDL_RWFromConstMem");
        if (!initSubSystem || !quitSubSystem || !getError || !rwFromConstMem)
            return sdl.error();
        openAudio = mixer.get<int(int, Uint16, int, int)>("Mix_OpenAudio");
        closeAudio = mixer.get<void()>("Mix_CloseAudio");
        allocateChannels = mixer.get<int(int)>("Mix_AllocateChannels");
        loadWav = mixer.get<Mix_Chunk*(SDL_RWops*, int)>("Mix_LoadWAV_RW");
        freeChunk = mixer.get<void(Mix_Chunk*)>("Mix_FreeChunk");
        playChannel = mixer.get<int(int, Mix_Chunk*, int, int)>("Mix_PlayChannelTimed");
        haltChannel = mixer.get<int(int)>("Mix_HaltChannel");
        playing = mixer.get<int(int)>("Mix_Playing");
        if (!openAudio || !closeAudio || !allocateChannels || !loadWav || !freeChunk ||
            !playChannel || !haltChannel || !playing)
            return mixer.error();
        return {};
    }
};

Mixer& mixer() {
    static Mixer m;
    return m;
}

[[noreturn]] void cannotOpen(const QString& fileName, QString reason) {
    if (reason.isEmpty())
        reason = QStringLiteral("原因不明のエラー");
    throw Error(QStringLiteral("サウンドファイル「%1」を開けません: %2").arg(fileName, reason));
}

bool looksLikeWav(const QByteArray& data) {
    return data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

} // namespace

SoundPlayer::SoundPlayer(QString fallbackDir)
    : fallbackDir_(std::move(fallbackDir)) {}

SoundPlayer::~SoundPlayer() {
    close();
    if (deviceOpen_) {
        mixer().closeAudio();
        mixer().quitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundPlayer::close() {
    if (!chunk_)
        return;
    mixer().haltChannel(Channel);
    mixer().freeChunk(chunk_);
    chunk_ = nullptr;
    openPath_.clear();
}

void SoundPlayer::openDevice(const QString& fileName) {
    if (deviceOpen_)
        return;
    Mixer& m = mixer();
    if (const QString missing = m.load(); !missing.isEmpty())
        cannotOpen(fileName, missing);
    if (m.initSubSystem(SDL_INIT_AUDIO) != 0)
        cannotOpen(fileName, QString::fromUtf8(m.getError()));
    // A small buffer keeps the voice close to the click.
    if (m.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        const QString reason = QString::fromUtf8(m.getError());
        m.quitSubSystem(SDL_INIT_AUDIO);
        cannotOpen(fileName, reason);
    }
    m.allocateChannels(1);
    deviceOpen_ = true;
}

QString SoundPlayer::resolve(const QString& fileName) const {
    const QFileInfo here(QDir::current(), fileName);
    if (here.exists() || fallbackDir_.isEmpty())
        return here.absoluteFilePath();
    return QFileInfo(QDir(fallbackDir_), fileName).absoluteFilePath();
}

void SoundPlayer::play(const QString& fileName) {
    close();

    // Read the file ourselves: the mixer alone gives no useful reason for a
    // missing or unreadable file.
    const QString path = resolve(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(fileName, file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        cannotOpen(fileName, file.errorString());
    if (!looksLikeWav(data))
        cannotOpen(fileName, QStringLiteral("WAV 形式のファイルではありません"));

    openDevice(fileName);
    Mixer& m = mixer();
    SDL_RWops* rw = m.rwFromConstMem(data.constData(), static_cast<int>(data.size()));
    chunk_ = rw ? m.loadWav(rw, 1) : nullptr;
    if (!chunk_)
        cannotOpen(fileName, QString::fromUtf8(m.getError()));
    openPath_ = path;

    m.playChannel(Channel, chunk_, 0, -1); // a failure to start is not reported
}

bool SoundPlayer::isPlaying() const {
    return chunk_ && mixer().playing(Channel) != 0;
}

} // namespace services
