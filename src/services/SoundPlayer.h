#pragma once
// Plays one WAV file at a time; a new request cuts off the sound before it.

#include <QString>

#include <thread>

struct Mix_Chunk;

namespace services {

class SoundPlayer {
public:
    // Bare names are looked up in the current directory, then in fallbackDir
    // (the program's own folder, so the sounds are found however it is started).
    explicit SoundPlayer(QString fallbackDir);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Closes the open sound, loads the file completely and starts it, then
    // returns while it plays. An output device that was lost since the last
    // sound is opened again. Throws Error when the file or the output device
    // cannot be opened; afterwards no sound is open.
    void play(const QString& fileName);

    // Loads the sound library and opens the output device ahead of the first
    // sound, which a sound server is slow to start. Quiet on failure: the
    // next play tries again and reports why.
    bool prepare() noexcept;
    // The same on a thread of its own, so the window is not held up; every
    // other call waits for it to finish first.
    void prepareInBackground();

    // The full path of the open sound, empty when none is open.
    QString openFile() const {
        waitForPreparing();
        return openPath_;
    }
    bool isPlaying() const;

private:
    void close();
    void openDevice(const QString& fileName);
    void closeDevice();
    bool deviceLost() const;
    QString resolve(const QString& fileName) const;

    QString fallbackDir_;
    QString openPath_;
    Mix_Chunk* chunk_ = nullptr;
    bool deviceOpen_ = false;
    mutable std::thread preparing_; // joined by const readers too
    void waitForPreparing() const;
};

} // namespace services
