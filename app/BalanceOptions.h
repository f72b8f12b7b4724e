#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace magicshop::app {

// `magicshop balance [--runs N] [--seeds A-B] [--minutes M] [--out DIR] [--jobs J] [--level FILE]`
struct BalanceOptions {
    std::uint64_t firstSeed = 1;
    int runs = 8;
    double minutes = 60;  // game minutes a run may take at most; it ends earlier once all is built
    std::string out = "balance";
    int jobs = 0;  // 0: one per core
    std::string level;
};

// False with a one-line reason when the arguments are wrong.
bool ParseBalanceOptions(const std::vector<std::string>& arguments, BalanceOptions& options, std::string& error);

}  // namespace magicshop::app
