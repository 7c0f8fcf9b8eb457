// Windows test program, run under wine with the cross-built test module: the host's x87
// precision switch. Every call into the module (gauge callback, element callback, mouse handler)
// runs at the precision set, while the host's own code in a service the module calls keeps the
// host's. Also on this build: the angles written at install, and a read-only table refused by
// name (found through the page protection) instead of faulting.
#include <cmath>
#include <cstdio>
#include <string>

#include "host/fpu.h"
#include "host/host.h"

using namespace orva;
using namespace orva::host;

namespace {

int g_failures = 0;
void check(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
        ++g_failures;
    }
}

uint16_t control_word() { return fpu::detail::control_word(); }

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%04x", v);
    return b;
}

// One run of the probe at `p`: the words the module saw, and the host's in the key service.
void probe(const char* path, fpu::Precision p, uint16_t want_bits, uint16_t host_word) {
    fpu::set_module_precision(p);
    const std::string at = std::string("precision ") + fpu::name(p) + ": ";
    SimState state;
    Host host(state);
    uint16_t in_service = 0;
    uint32_t sent = 0;
    host.on_key = [&](uint32_t id, uint32_t value) {
        if (id != 0x11006) return;
        in_service = control_word();
        sent = value;
    };
    std::string error;
    LoadedModule* m = host.load_module(path, &error);
    check(m != nullptr, at + "loads: " + error);
    if (m == nullptr) return;
    auto word = reinterpret_cast<uint32_t (*)(int)>(platform::library_symbol(m->library, "test_module_fpu_word"));
    check(word != nullptr, at + "the probe's words are exported");
    PanelWindow& w = host.add_window("Main", 0);
    GaugeInstance* g = host.place(*m, "FPU Probe", w, 0, 0, std::nullopt, std::nullopt, {}, &error);
    check(g != nullptr, at + "the probe is placed: " + error);
    if (g == nullptr || word == nullptr) return;
    host.open_window(w);
    host.frame();
    host.click(*g, 10, 10, panel::kMouseLeftSingle);
    const char* where[] = {"gauge callback", "element callback", "mouse handler"};
    for (int i = 0; i < 3; ++i)
        check((word(i) & 0x0300) == want_bits, at + where[i] + " ran with control word " + hex(word(i)));
    check((sent & 0x0300) == want_bits, at + "the key event carries the module's word " + hex(sent));
    check(in_service == host_word, at + "the key service ran with " + hex(in_service) + ", the host's is " + hex(host_word));
    check(control_word() == host_word, at + "the host's word is back after the frame: " + hex(control_word()));
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "TestGauges.dll";
    const uint16_t host_word = control_word();
    check(fpu::available(), "the 32-bit build has the x87 switch");
    probe(path, fpu::Precision::unchanged, host_word & 0x0300, host_word);
    probe(path, fpu::Precision::single, 0x0000, host_word);
    probe(path, fpu::Precision::double_precision, 0x0200, host_word);
    fpu::set_module_precision(fpu::Precision::unchanged);

    SimState state;
    Host host(state);
    std::string error;
    LoadedModule* m = host.load_module(path, &error);
    check(m != nullptr, "loads: " + error);
    if (m != nullptr) {
        PanelWindow& w = host.add_window("Main", 0);
        check(host.place(*m, "Read-only Needle", w, 0, 0, std::nullopt, std::nullopt, {}, &error) == nullptr,
              "the read-only table is refused");
        check(error.find("gauge \"Read-only Needle\" element 1 (needle at 30,30): its non-linearity table is in "
                         "read-only memory") != std::string::npos,
              "the refusal names the gauge and the element: " + error);
        GaugeInstance* g = host.place(*m, "Needle Rate", w, 0, 0);
        check(g != nullptr, "the writable one is placed");
        if (g != nullptr) {
            host.open_window(w);
            auto* n = reinterpret_cast<panel::ElementNeedle*>(g->elements.at(1));
            const double want[] = {180.0, 270.0, 360.0};
            for (int i = 0; i < 3; ++i)
                check(std::fabs(n->nonlinearity_table[i].degrees - want[i]) < 1e-9,
                      "entry " + std::to_string(i) + " angle written at install");
        }
    }
    std::printf("%s\n", g_failures == 0 ? "fpu precision and needle tables: all checks passed" : "failed");
    return g_failures == 0 ? 0 : 1;
}
