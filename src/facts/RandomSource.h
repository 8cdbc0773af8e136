#pragma once
// The process-wide pseudo-random source: uniform draws in 0..99.

#include <random>

namespace facts {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() {}
    virtual int draw100() = 0; // uniform in 0..99
};

class ClockRandom final : public RandomSource {
public:
    void seedFromClock() override;
    void seed(unsigned value) { engine_.seed(value); }
    int draw100() override;

private:
    std::mt19937 engine_;
};

// The source every problem draws from; the program seeds it once at start-up.
RandomSource& processRandom();

// Swaps in another process-wide source (nullptr restores the clock-seeded one)
// and returns the previous one. Tests use it to feed a fixed sequence.
RandomSource* setProcessRandom(RandomSource* source);

} // namespace facts
