// contains_text and trim_trailing_spaces on any bytes, checked against plain string operations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "module/nav_math.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte splits the rest into text and pattern.
    if (size == 0) return 0;
    const size_t split = data[0] % size;
    const std::string text(reinterpret_cast<const char*>(data + 1), split > 0 ? split - 1 : 0);
    const std::string pattern(reinterpret_cast<const char*>(data + (split > 0 ? split : 1)),
                              size - (split > 0 ? split : 1));
    const std::string_view t(text.c_str());  // as C texts: up to the first NUL
    const std::string_view p(pattern.c_str());
    const int expected = t.find(p) != std::string_view::npos ? 1 : 0;
    if (orva::contains_text(text.c_str(), pattern.c_str()) != expected) {
        std::fprintf(stderr, "contains_text disagrees\n");
        std::abort();
    }

    // Exactly sized buffer so that any overrun is seen by the address sanitizer.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    orva::trim_trailing_spaces(buf.data());
    std::string_view want = t;
    while (!want.empty() && want.back() == ' ') want.remove_suffix(1);
    if (std::string_view(buf.data()) != want) {
        std::fprintf(stderr, "trim_trailing_spaces disagrees\n");
        std::abort();
    }
    return 0;
}
