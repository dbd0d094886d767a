// Changes a seed the ways that break parsers: bytes flipped, inserted, deleted and repeated,
// numbers swapped for edge values, tokens of the format and of the seeds inserted, values replaced
// by values of other types, parts wrapped in deep nesting, texts cut and spliced, broken UTF-8.
// Deterministic for a given random seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
public:
    Mutator(std::uint64_t seed, const std::vector<std::string>& seeds, std::size_t maxLength);

    // One to a few changes of `text`.
    std::string Mutate(std::string text);

private:
    std::size_t Below(std::size_t n);
    std::size_t Position(const std::string& text);
    void MutateOnce(std::string& text);
    void Clip(std::string& text) const;

    std::mt19937_64 _random;
    const std::vector<std::string>& _seeds;
    std::vector<std::string> _dictionary;
    std::size_t _maxLength;
};

}  // namespace fuzz
