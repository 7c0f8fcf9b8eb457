// Text utilities of the map labels and the database: no simulator behind them.
#pragma once

namespace orva {

void trim_trailing_spaces(char* text);
// 1 when the pattern occurs in the text (a pattern that ends the text included), else 0.
int contains_text(const char* text, const char* pattern);

}  // namespace orva
