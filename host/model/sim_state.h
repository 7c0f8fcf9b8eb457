// The host's simulator state: every variable the gauges read, by token, in the units the gauges
// expect. The kind of each token comes from the names table (module/sim_names.h): reals and flags
// are doubles, integers and BCD values live in the low word of the record's value, texts hand out
// a host-owned string. Tokens without a name read as the number 0.
#pragma once

#include <cstdint>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "module/panel_interface.h"
#include "module/sim_names.h"

namespace orva::host {

// How the host stores and serves a token.
enum class TokenKind : uint8_t { number, integer, text };
TokenKind token_kind(VarKind kind);

// The value of a named token in an airliner ready on a runway (0 for the tokens it does not list).
struct Initial {
    panel::Token token;
    double initial;  // BCD as its hex digits, e.g. 0x1090
};

// A token as a scenario writes it: its name ("indicated_airspeed") or its number ("61"); 0 when
// it is neither (or out of 1..65535).
panel::Token token_from_text(std::string_view text);
// A key event by its name ("ap_approach_hold") or its number ("0x100bc", "65724"); false when it
// is neither.
bool key_event_from_text(std::string_view text, uint32_t* event);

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

    double time_seconds() const;  // var::simulation_time
    void advance_time(double dt_seconds);
    void set_time(double seconds);

    // Back to the table's initial values (time included).
    void reset();

    // What a simulator that misbehaves hands out. A text token served as this pointer (null, or
    // memory the caller keeps alive) instead of its text; any token served as this record type
    // and these eight bytes. Both stay until clear_served_as_is().
    void serve_text_pointer(panel::Token token, const char* text);
    void serve_raw(panel::Token token, int32_t var_type, uint64_t raw);
    void clear_served_as_is();

    // Every value of `other` written into this state's own entries (the addresses handed out stay
    // valid), with nothing served as is.
    void assign_values(const SimState& other);
    // Entries kept aside from the table of slots (other tokens, texts, what is served as is).
    size_t side_entries() const { return other_.size() + texts_.size() + text_pointers_.size() + raws_.size(); }

  private:
    // One slot per token, in place for every token the interface can name (a read is an index,
    // not a search: the gauges read hundreds per frame), aside for any other.
    struct Slot {
        double number = 0;
        int32_t integer = 0;
        TokenKind kind = TokenKind::number;
        bool used = false;  // named, or set since the last reset
        bool bcd = false;   // served as VAR32 (frequencies and codes), other integers as SINT32
    };
    static constexpr panel::Token kSlots = 65536;
    const Slot* find(panel::Token token) const;
    Slot& at(panel::Token token);

    struct Raw {
        int32_t var_type;
        uint64_t raw;
    };

    std::vector<Slot> slots_;
    std::map<panel::Token, Slot> other_;
    std::map<panel::Token, std::string> texts_;
    std::map<panel::Token, const char*> text_pointers_;
    std::map<panel::Token, Raw> raws_;
};

}  // namespace orva::host
