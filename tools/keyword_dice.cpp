/*
 * Hashes a keyword and a purpose into a seed and draws repeatable numbers from it.
 */
#include "keyword_dice.h"

namespace standin {
namespace {

// FNV-1a: stable across compilers and runs, unlike std::hash.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

// The keyword's hash starts the purpose's hash, so different purposes give one keyword separate
// sequences.
KeywordDice::KeywordDice(std::string_view keyword, std::string_view purpose)
    : state_(fnv1a(purpose, fnv1a(keyword, 0xcbf29ce484222325ULL))) {}

// splitmix64
std::uint64_t KeywordDice::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int KeywordDice::between(int low, int high) {
    // low must not exceed high. For 1 to 10 the span is 10, and the remainder 0 to 9 is added to
    // low.
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
}

} // namespace standin
