#pragma once
// Plays one WAV file at a time; a new request cuts off the sound before it.

#include <QString>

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
    // returns while it plays. Throws Error when the file or the output device
    // cannot be opened; afterwards no sound is open.
    void play(const QString& fileName);

    // The full path of the open sound, empty when none is open.
    QString openFile() const { return openPath_; }
    bool isPlaying() const;

private:
    void close();
    void openDevice(const QString& fileName);
    QString resolve(const QString& fileName) const;

    QString fallbackDir_;
    QString openPath_;
    Mix_Chunk* chunk_ = nullptr;
    bool deviceOpen_ = false;
};

} // namespace services
