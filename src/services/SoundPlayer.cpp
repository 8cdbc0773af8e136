#include "SoundPlayer.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace services {

namespace {

constexpr int Channel = 0;

[[noreturn]] void cannotOpen(const QString& fileName, QString reason)
{
    if (reason.isEmpty())
        reason = QStringLiteral("原因不明のエラー");
    throw Error(QStringLiteral("サウンドファイル「%1」を開けません: %2").arg(fileName, reason));
}

bool looksLikeWav(const QByteArray& data)
{
    return data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

} // namespace

SoundPlayer::SoundPlayer(QString fallbackDir) : fallbackDir_(std::move(fallbackDir)) {}

SoundPlayer::~SoundPlayer()
{
    close();
    if (deviceOpen_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundPlayer::close()
{
    if (!chunk_)
        return;
    Mix_HaltChannel(Channel);
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    openPath_.clear();
}

void SoundPlayer::openDevice(const QString& fileName)
{
    if (deviceOpen_)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        cannotOpen(fileName, QString::fromUtf8(SDL_GetError()));
    // A small buffer keeps the voice close to the click.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        const QString reason = QString::fromUtf8(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        cannotOpen(fileName, reason);
    }
    Mix_AllocateChannels(1);
    deviceOpen_ = true;
}

QString SoundPlayer::resolve(const QString& fileName) const
{
    const QFileInfo here(QDir::current(), fileName);
    if (here.exists() || fallbackDir_.isEmpty())
        return here.absoluteFilePath();
    return QFileInfo(QDir(fallbackDir_), fileName).absoluteFilePath();
}

void SoundPlayer::play(const QString& fileName)
{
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
    SDL_RWops* rw = SDL_RWFromConstMem(data.constData(), static_cast<int>(data.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_)
        cannotOpen(fileName, QString::fromUtf8(Mix_GetError()));
    openPath_ = path;

    Mix_PlayChannel(Channel, chunk_, 0); // a failure to start is not reported
}

bool SoundPlayer::isPlaying() const
{
    return chunk_ && Mix_Playing(Channel) != 0;
}

} // namespace services
