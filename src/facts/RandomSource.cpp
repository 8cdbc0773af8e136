/*
 * Supplies random draws through a replaceable process-wide source, clockRandom by default.
 */
#include "RandomSource.h"

#include <chrono>

namespace facts {

void ClockRandom::seedFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the upper half of the tick count into the lower, as the engine uses 32 bits of seed.
    engine_.seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

int ClockRandom::draw100() {
    return std::uniform_int_distribution<int>(0, 99)(engine_);
}

namespace {
ClockRandom clockRandom;
RandomSource* current = &clockRandom;
} // namespace

RandomSource& processRandom() {
    return *current;
}

// Takes no ownership: the source must live until it is swapped out.
RandomSource* setProcessRandom(RandomSource* source) {
    RandomSource* previous = current;
    current = source ? source : &clockRandom;
    return previous;
}

} // namespace facts
