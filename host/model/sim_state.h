// The host's simulator state: every variable token the gauges read, by token number, in the
// units the gauges expect. Integer tokens (flags, BCD, counters) live in the low word of the
// record's value; text tokens hand out a host-owned string.
//   integers: 16, 18, 23, 24, 27, 38, 617, 870, 871, 872, 873 (BCD, var_type 25) and 307, 743
//             (codes, var_type 20);
//   texts:    19, 47, 56, 839, 861 (var_type 38);
//   numbers:  every other token, flags as 0.0 / 1.0 (var_type 33).
// docs/host-model.md has the table with units and initial values.
#pragma once

#include <cstdint>
#include <cstddef>
#include <map>
#include <string>

#include "module/panel_interface.h"

namespace orva::host {

enum class TokenKind : uint8_t { number, integer, text };

// One row of the host's token table: the kind, the value of an airliner ready on a runway and a
// short note of the role and unit.
struct TokenInfo {
    panel::Token token;
    TokenKind kind;
    double initial;       // numbers and integers (BCD as its hex digits, e.g. 0x1090)
    const char* text;     // initial text of text tokens, else null
    const char* role;
};

// Every token the gauges read. Tokens not listed read as numbers with the value 0.
const TokenInfo* token_table(size_t* count);

class SimState {
  public:
    SimState();

    double number(panel::Token token) const;
    int32_t integer(panel::Token token) const;
    const std::string& text(panel::Token token) const;

    void set_number(panel::Token token, double value);
    void set_integer(panel::Token token, int32_t value);
    void set_text(panel::Token token, std::string value);
    // Sets a token by its own kind (numbers as given, integers truncated, texts unchanged).
    void set(panel::Token token, double value);

    TokenKind kind(panel::Token token) const;

    // Fills a module-variable record as the simulator would: var_type, var_value, var_old.
    void fill(panel::ModuleVar& record) const;

    // The address of the token's storage, for initialize_var's var_ptr (stable until reset();
    // a token not in the table gets a number entry 0). Read-only for the module.
    const void* address(panel::Token token);

    double time_seconds() const;  // variable 604
    void advance_time(double dt_seconds);
    void set_time(double seconds);

    // Back to the table's initial values (time included).
    void reset();

  private:
    std::map<panel::Token, double> numbers_;
    std::map<panel::Token, int32_t> integers_;
    std::map<panel::Token, std::string> texts_;
};

}  // namespace orva::host
