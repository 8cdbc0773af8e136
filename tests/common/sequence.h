#pragma once

#include "facts/RandomSource.h"

#include <vector>

namespace testing {

// Hands out a fixed sequence, over and over, and counts what was drawn.
class SequenceRandom final : public facts::RandomSource {
public:
    explicit SequenceRandom(std::vector<int> values)
        : values_(std::move(values)) {}
    int draw100() override { return values_.at(drawn_++ % values_.size()); }
    std::size_t drawn() const { return drawn_; }

private:
    std::vector<int> values_;
    std::size_t drawn_ = 0;
};

} // namespace testing
