#include "SoundPlayer.h"

#include "Error.h"
#include "LazyLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <SDL.h>
#include <SDL_mixer.h>

#include <type_traits>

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
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_PeepEvents) peepEvents = nullptr;
    decltype(&SDL_FlushEvents) flushEvents = nullptr;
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
        const auto bind = [](LazyLibrary& library, auto*& function, const char* name) {
            function = library.get<std::remove_pointer_t<std::decay_t<decltype(function)>>>(name);
            return function != nullptr;
        };
        if (!bind(sdl, initSubSystem, "SDL_InitSubSystem") ||
            !bind(sdl, quitSubSystem, "SDL_QuitSubSystem") ||
            !bind(sdl, getError, "SDL_GetError") || !bind(sdl, setHint, "SDL_SetHint") ||
            !bind(sdl, peepEvents, "SDL_PeepEvents") ||
            !bind(sdl, flushEvents, "SDL_FlushEvents") ||
            !bind(sdl, rwFromConstMem, "SDL_RWFromConstMem"))
            return sdl.error();
        if (!bind(mixer, openAudio, "Mix_OpenAudio") ||
            !bind(mixer, closeAudio, "Mix_CloseAudio") ||
            !bind(mixer, allocateChannels, "Mix_AllocateChannels") ||
            !bind(mixer, loadWav, "Mix_LoadWAV_RW") || !bind(mixer, freeChunk, "Mix_FreeChunk") ||
            !bind(mixer, playChannel, "Mix_PlayChannelTimed") ||
            !bind(mixer, haltChannel, "Mix_HaltChannel") || !bind(mixer, playing, "Mix_Playing"))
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

// Why the bytes cannot be a sound we play, or empty. The mixer allocates what
// a chunk header claims before reading it, so a small broken file must not
// get that far.
QString wavProblem(const QByteArray& data) {
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return QStringLiteral("WAV 形式のファイルではありません");
    for (qsizetype p = 12; p + 8 <= data.size();) {
        const quint32 length = qFromLittleEndian<quint32>(data.constData() + p + 4);
        if (length > quint64(data.size() - p - 8))
            return QStringLiteral("WAV ファイルが途中で切れています");
        p += 8 + qsizetype(length) + (length & 1);
    }
    return {};
}

} // namespace

SoundPlayer::SoundPlayer(QString fallbackDir)
    : fallbackDir_(std::move(fallbackDir)) {}

// The audio subsystem brings SDL's event queue with it; the queue is where
// SDL reports an output device that went away.
constexpr Uint32 Subsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS;

SoundPlayer::~SoundPlayer() {
    waitForPreparing();
    close();
    closeDevice();
}

void SoundPlayer::closeDevice() {
    if (!deviceOpen_)
        return;
    mixer().closeAudio();
    mixer().quitSubSystem(Subsystems);
    deviceOpen_ = false;
}

bool SoundPlayer::deviceLost() const {
    if (!deviceOpen_)
        return false;
    Mixer& m = mixer();
    SDL_Event events[8];
    bool lost = false;
    int n;
    while ((n = m.peepEvents(events, 8, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED,
                             SDL_AUDIODEVICEREMOVED)) > 0) {
        for (int k = 0; k < n; ++k)
            lost = lost || events[k].adevice.iscapture == 0;
    }
    // Nobody else reads this queue: keep it from filling up.
    m.flushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return lost;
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
    // SDL would otherwise take SIGINT and SIGTERM for its own event queue,
    // which nobody reads, and the program could no longer be ended by them.
    m.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (m.initSubSystem(Subsystems) != 0) // undoes itself on failure
        cannotOpen(fileName, QString::fromUtf8(m.getError()));
    // A small buffer keeps the voice close to the click.
    if (m.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        const QString reason = QString::fromUtf8(m.getError());
        m.quitSubSystem(Subsystems);
        cannotOpen(fileName, reason);
    }
    m.allocateChannels(1);
    deviceOpen_ = true;
}

void SoundPlayer::waitForPreparing() const {
    if (preparing_.joinable())
        preparing_.join();
}

void SoundPlayer::prepareInBackground() {
    waitForPreparing();
    preparing_ = std::thread([this] { prepare(); });
}

bool SoundPlayer::prepare() noexcept {
    try {
        if (deviceLost())
            closeDevice();
        openDevice(QString());
        return true;
    } catch (const Error&) {
        return false;
    }
}

QString SoundPlayer::resolve(const QString& fileName) const {
    const QFileInfo here(QDir::current(), fileName);
    if (here.exists() || fallbackDir_.isEmpty())
        return here.absoluteFilePath();
    return QFileInfo(QDir(fallbackDir_), fileName).absoluteFilePath();
}

void SoundPlayer::play(const QString& fileName) {
    waitForPreparing();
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
    if (const QString problem = wavProblem(data); !problem.isEmpty())
        cannotOpen(fileName, problem);

    // A sound server that restarted, or a device that was unplugged, leaves
    // the open device playing into nothing: open it afresh.
    if (deviceLost())
        closeDevice();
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
    waitForPreparing();
    return chunk_ && mixer().playing(Channel) != 0;
}

} // namespace services
