#pragma once
// What the けんてい page and its rounds touch, handed in so tests can stand
// in for each.

#include <QString>

#include <functional>

namespace drill {
class Clock;
}
namespace facts {
class RandomSource;
}

namespace ui {

struct KenteiServices {
    std::function<void(const QString& fileName)> play; // may throw services::Error
    std::function<bool()> isPlaying;
    std::function<bool()> effectsOn;
    std::function<void()> beep;
    facts::RandomSource* random = nullptr;
    const drill::Clock* clock = nullptr;
    // A screen reader is running: feedback is then read whole, and the
    // round goes on only when the child presses Enter or Space.
    std::function<bool()> screenReader;
};

} // namespace ui
