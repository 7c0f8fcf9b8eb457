#include "module/text_utils.h"

#include <cstring>

namespace orva {

void trim_trailing_spaces(char* text) {
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

// Every start position is tried, the last one included, so a pattern that ends the text is found.
int contains_text(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr) return 0;
    const size_t tn = std::strlen(text);
    const size_t pn = std::strlen(pattern);
    if (pn > tn) return 0;
    for (size_t start = 0; start + pn <= tn; ++start) {
        if (std::memcmp(text + start, pattern, pn) == 0) return 1;
    }
    return 0;
}

}  // namespace orva
