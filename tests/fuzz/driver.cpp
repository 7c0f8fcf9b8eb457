// Runs a fuzz target without libFuzzer: a fixed number of inputs from a seeded generator (random
// bytes, INI-like fragments, and mutations of earlier inputs), so every run is the same and bounded.
// With a corpus folder its files go first, each as it is, and are the first earlier inputs.
// Usage: <target> [iterations] [seed] [corpus folder]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* const kFragments[] = {
    "[ORVA]", "[orva]", "[", "]", "[Other]", "\r\n", "\n", "\r", "=", " ", "\t", ";", "\"", "'", "NDmode",
    "ndmode", "NDrange", "StdbyAltiSettingHg", "ChronoMode", "-", "+", "0", "1", "6", "2147483647",
    "2147483648", "-2147483649", "99999999999999999999", "nan", "inf", "-inf", "1e999", "0x10", "29.92",
    "<UNDEFINED>",
    // navigation database lines
    "APT", "VOR", "NDB", "INT", "APT1", "VOR0", "; ", ";", "/", "\xb0", "'", " N47", " S33", " E008", " W070",
    "8.55", "47.45", "-179.99", "179.99", "180", "-180", "90", "-16.8", "0.000001", "1e308", "000.00", " ILS",
    "118.725", "ZZAA", "10L/28R", "100/280",
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "\xff", "   ", "[ORVA]\r\nNDmode=",
};

std::vector<uint8_t> generate(std::mt19937& rng, const std::vector<std::vector<uint8_t>>& earlier) {
    std::vector<uint8_t> out;
    const int kind = static_cast<int>(rng() % 3);
    if (kind == 0 || earlier.empty()) {  // random bytes
        const size_t n = rng() % 256;
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(rng()));
    } else if (kind == 1) {  // INI-like fragments
        const size_t n = rng() % 40;
        for (size_t i = 0; i < n; ++i) {
            const std::string f = kFragments[rng() % (sizeof kFragments / sizeof kFragments[0])];
            out.insert(out.end(), f.begin(), f.end());
            if (rng() % 8 == 0) out.push_back(0);
        }
    } else {  // a mutation of an earlier input
        out = earlier[rng() % earlier.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = out.empty() ? 0 : rng() % (out.size() + 1);
            switch (rng() % 3) {
                case 0: out.insert(out.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
                case 1: if (at < out.size()) out.erase(out.begin() + static_cast<long>(at)); break;
                default: if (at < out.size()) out[at] = static_cast<uint8_t>(rng()); break;
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 20261222u;
    std::mt19937 rng(seed);
    std::vector<std::vector<uint8_t>> earlier;
    if (argc > 3) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[3]))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // the same order on every machine
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(input.data(), input.size());
            earlier.push_back(std::move(input));
        }
    }
    for (long i = 0; i < iterations; ++i) {
        std::vector<uint8_t> input = generate(rng, earlier);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        if (earlier.size() < 64) earlier.push_back(std::move(input));
        else earlier[rng() % earlier.size()] = std::move(input);
    }
    std::printf("%ld inputs, no fault\n", iterations);
    return 0;
}
