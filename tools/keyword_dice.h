#pragma once

#include <cstdint>
#include <string_view>

namespace standin {

// A pseudo-random sequence seeded by a keyword, so that every reply for one keyword is the same on every run.
class KeywordDice {
public:
    explicit KeywordDice(std::string_view keyword, std::string_view purpose);

    std::uint64_t next();
    // A number in [low, high], both included.
    int between(int low, int high);

private:
    std::uint64_t state_;
};

} // namespace standin
