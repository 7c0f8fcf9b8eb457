// The x87 precision the module's code runs at. A simulator's 3D layer may leave the panel thread's
// FPU at single precision (24-bit mantissa; Direct3D does so unless told otherwise), and a module
// built for x87 arithmetic then rounds every intermediate result to it. The Windows host can set
// the same precision before every call into the module, so decisions that break there show. The
// host's own code keeps the precision it started with: every service the module calls (and the
// FSUIPC stand-in's window) switches back for its length. Header-only: the host and its model
// library both use it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orva::host::fpu {

enum class Precision { unchanged, single, double_precision, extended };

namespace detail {

inline Precision g_precision = Precision::unchanged;
inline uint16_t g_module_word = 0;
inline uint16_t g_host_word = 0;

#if defined(__i386__)
inline uint16_t control_word() {
    uint16_t w;
    __asm__ __volatile__("fnstcw %0" : "=m"(w));
    return w;
}
inline void load_control_word(uint16_t w) { __asm__ __volatile__("fldcw %0" : : "m"(w)); }
#else
inline uint16_t control_word() { return 0; }
inline void load_control_word(uint16_t) {}
#endif

// For its length, the FPU at `word`; what it had before comes back after.
class Switch {
  public:
    explicit Switch(const uint16_t& word) {
        if (g_precision == Precision::unchanged) return;
        saved_ = control_word();
        load_control_word(word);
        switched_ = true;
    }
    ~Switch() {
        if (switched_) load_control_word(saved_);
    }
    Switch(const Switch&) = delete;
    Switch& operator=(const Switch&) = delete;

  private:
    uint16_t saved_ = 0;
    bool switched_ = false;
};

}  // namespace detail

// Whether this build runs x87 code at all (32-bit x86): elsewhere the module's doubles are SSE.
inline bool available() {
#if defined(__i386__)
    return true;
#else
    return false;
#endif
}

// "single", "double", "extended"; false for anything else.
inline bool parse(std::string_view text, Precision* out) {
    if (text == "single") *out = Precision::single;
    else if (text == "double") *out = Precision::double_precision;
    else if (text == "extended") *out = Precision::extended;
    else return false;
    return true;
}

inline const char* name(Precision p) {
    switch (p) {
        case Precision::single: return "single";
        case Precision::double_precision: return "double";
        case Precision::extended: return "extended";
        case Precision::unchanged: break;
    }
    return "unchanged";
}

// From now on every call into the module runs at `p` (unchanged: as the process has it). The
// host's own precision is the one the FPU has now.
inline void set_module_precision(Precision p) {
    using namespace detail;
    g_precision = available() ? p : Precision::unchanged;
    g_host_word = control_word();
    // Precision control: bits 8 and 9 of the control word (00 single, 10 double, 11 extended).
    const uint16_t bits = p == Precision::single ? 0x0000 : p == Precision::double_precision ? 0x0200 : 0x0300;
    g_module_word = static_cast<uint16_t>((g_host_word & ~0x0300) | bits);
}

inline Precision module_precision() { return detail::g_precision; }

// Around a call into the module.
struct ModuleCall : detail::Switch {
    ModuleCall() : Switch(detail::g_module_word) {}
};

// Around host code the module called: the host's own precision for its length.
struct HostCall : detail::Switch {
    HostCall() : Switch(detail::g_host_word) {}
};

}  // namespace orva::host::fpu
