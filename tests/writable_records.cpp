/*
 * Loads a module by path and reduces its mapped image to address ranges marked writable or
 * read-only. It then follows pointers from the exported ImportTable and Linkage through the gauges
 * and their element trees, testing the records it reaches against those ranges. image_pieces has
 * one body for PE headers and one for ELF program headers; the walk after it is shared. The
 * library stays loaded until the walk ends, because ranges and records are raw addresses inside
 * it.
 */
#include "tests/writable_records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "module/panel_interface.h"
#include "platform/platform.h"

#if !defined(_WIN32)
#include <link.h>
#endif

namespace orva::check {
namespace {

using namespace orva::panel;

// One piece of the module image as the loader maps it.
struct Piece {
    // The range is half-open, [begin, end), in absolute addresses of this process, so record
    // pointers compare with it directly.
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool writable = false;
    std::string name;
};

#if defined(_WIN32)
// The section table of the mapped image (the module handle is its base address): a section is
// writable when its characteristics carry IMAGE_SCN_MEM_WRITE.
uint32_t u32_at(const uint8_t* p) {
    // memcpy reads the field without requiring p to be aligned for the type.
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
uint16_t u16_at(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// An image without the MZ and PE signatures gives an empty list, which check_writable_records
// reports as a failure.
std::vector<Piece> image_pieces(platform::Library lib, const void*) {
    constexpr uint32_t kMemWrite = 0x80000000u;
    std::vector<Piece> out;
    const auto* base = static_cast<const uint8_t*>(lib);
    if (base == nullptr || base[0] != 'M' || base[1] != 'Z') return out;
    // The DOS header keeps the offset of the PE signature at 0x3C.
    const uint8_t* nt = base + u32_at(base + 0x3C);
    if (std::memcmp(nt, "PE\0\0", 4) != 0) return out;
    // The section table follows the 4-byte signature, the 20-byte file header and the optional
    // header. The last differs in size between 32-bit and 64-bit images, so its size is read from
    // the file header.
    const uint16_t sections = u16_at(nt + 4 + 2);
    const uint16_t optional_size = u16_at(nt + 4 + 16);
    const uint8_t* table = nt + 4 + 20 + optional_size;
    for (uint16_t i = 0; i < sections; ++i) {
        const uint8_t* s = table + 40u * i;
        Piece p;
        // A section name of eight characters has no NUL of its own; the ninth byte supplies it.
        char name[9] = {};
        std::memcpy(name, s, 8);
        p.name = std::string("section ") + name;
        // Section addresses are relative to the base: base 0x10000000 with address 0x3000 and size
        // 0x200 gives 0x10003000 to 0x10003200. The size at offset 8 is the one in memory, so
        // zero-filled data missing from the file is covered too.
        p.begin = reinterpret_cast<uintptr_t>(base) + u32_at(s + 12);
        p.end = p.begin + u32_at(s + 8);
        p.writable = (u32_at(s + 36) & kMemWrite) != 0;
        out.push_back(p);
    }
    return out;
}
#else
// The loadable segments of the shared object holding `inside`. A writable segment's RELRO part
// is made read-only once relocated (const records holding pointers land there), so it counts as
// read-only.
struct Search {
    uintptr_t inside;
    std::vector<Piece> pieces;
};

// dl_iterate_phdr calls this for the loaded objects in turn; returning 0 goes on to the next one
// and 1 stops the search.
int visit(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    std::vector<Piece> loads, relro;
    bool holds = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        Piece p;
        // p_vaddr is relative to where the object was loaded, so dlpi_addr is added to get a real
        // address.
        p.begin = info->dlpi_addr + ph.p_vaddr;
        p.end = p.begin + ph.p_memsz;
        if (ph.p_type == PT_LOAD) {
            p.writable = (ph.p_flags & PF_W) != 0;
            p.name = p.writable ? "writable segment" : "read-only segment";
            holds |= search->inside >= p.begin && search->inside < p.end;
            loads.push_back(p);
        } else if (ph.p_type == PT_GNU_RELRO) {
            p.name = "RELRO segment (read-only once relocated)";
            relro.push_back(p);
        }
    }
    if (!holds) return 0;
    // RELRO first: it lies inside a writable segment and wins there.
    search->pieces = relro;
    search->pieces.insert(search->pieces.end(), loads.begin(), loads.end());
    return 1;
}

// If no loaded object holds `inside`, the list stays empty and the caller reports it.
std::vector<Piece> image_pieces(platform::Library, const void* inside) {
    Search search{reinterpret_cast<uintptr_t>(inside), {}};
    dl_iterate_phdr(visit, &search);
    return search.pieces;
}
#endif

// Limits for data that should end at a marker or a null: a missing terminator stops the loop at
// the limit.
constexpr size_t kMaxElements = 4096;
constexpr size_t kMaxChildren = 1024;
constexpr size_t kMaxMouseRecords = 1024;
constexpr size_t kMaxFailures = 64;

// Keeps references to the result and the counts, so both must outlive it.
class Walk {
  public:
    Walk(Result& r, RecordCounts& n, std::vector<Piece> pieces) : r_(r), n_(n), pieces_(std::move(pieces)) {}

    // The first piece that overlaps the record decides, which is why the order of the pieces
    // matters. The record must also fit inside that piece: 0x20 bytes at 0x31F0 in a piece ending
    // at 0x3200 reach 0x3210 and are a failure even if the piece is writable.
    void record(const void* p, size_t size, const std::string& what) {
        ++r_.checks;
        const auto begin = reinterpret_cast<uintptr_t>(p);
        const uintptr_t end = begin + size;
        for (const Piece& piece : pieces_) {
            // Ranges that merely touch do not overlap.
            if (begin >= piece.end || end <= piece.begin) continue;
            if (!piece.writable || begin < piece.begin || end > piece.end)
                r_.failures.push_back(what + " lies in the " + piece.name + ": the simulator writes into it");
            return;
        }
        r_.failures.push_back(what + " lies outside the module image");
    }

    void gauge(const GaugeHeader* g, const std::string& at) {
        ++n_.headers;
        record(g, sizeof(GaugeHeader), at + " header");
        if (const MouseRect* m = g->mouse_rect) {
            size_t count = 0;
            while (count < kMaxMouseRecords && m[count].rect_type != MouseRectKind::end_of_list) ++count;
            ++n_.mouse_tables;
            // count leaves out the end marker; the added one makes the marker part of the range
            // checked.
            record(m, (count + 1) * sizeof(MouseRect), at + " mouse table");
        }
        // Drawing order, as the host walks it: root first, depth-first, children in list order.
        std::vector<const ElementHeader*> stack;
        // An element reachable by two paths, or by a cycle, is checked and counted once.
        std::set<const ElementHeader*> seen;
        // elements_list points to the root pointer, so either level may be null; such a gauge has
        // its header and mouse table checked and no elements.
        if (g->elements_list != nullptr && *g->elements_list != nullptr) stack.push_back(*g->elements_list);
        size_t index = 0;
        while (!stack.empty() && seen.size() < kMaxElements) {
            const ElementHeader* e = stack.back();
            stack.pop_back();
            if (!seen.insert(e).second) continue;
            element(e, at + " element " + std::to_string(index++) + " (" + element_kind_name(e->element_type) + " at " +
                           std::to_string(e->position.x) + "," + std::to_string(e->position.y) + ")");
            if (e->next_element == nullptr) continue;
            size_t n = 0;
            while (n < kMaxChildren && e->next_element[n] != nullptr) ++n;
            // Pushed last to first, so that the stack gives them back in list order: for A, B, C
            // the pushes are C, B, A and A is popped first.
            for (size_t i = n; i-- > 0;) stack.push_back(e->next_element[i]);
        }
    }

  private:
    void element(const ElementHeader* e, const std::string& at) {
        ++n_.elements;
        // The header is just the start of a larger record, so the size to check comes from the
        // element type.
        record(e, element_record_size(e->element_type), at + " record");
        if (e->element_type == ElementKind::needle) {
            const auto* needle = reinterpret_cast<const ElementNeedle*>(e);
            if (needle->nonlinearity_table != nullptr && needle->nonlinearity_table_size > 0) {
                ++n_.tables;
                record(needle->nonlinearity_table, needle->nonlinearity_table_size * sizeof(Nonlinearity),
                       at + " non-linearity table");
            }
        }
        if (const FailureRecord* f = e->failure_systems) {
            // A key of 0 ends the list; as with the mouse table, the ending record is checked too.
            size_t count = 0;
            while (count < kMaxFailures && f[count].key != 0) ++count;
            ++n_.failure_lists;
            record(f, (count + 1) * sizeof(FailureRecord), at + " failure list");
        }
    }

    Result& r_;
    RecordCounts& n_;
    std::vector<Piece> pieces_;
};

}  // namespace

// Counts are added to what the caller passes in, not reset; without a caller's counts a local one
// takes them.
Result check_writable_records(const char* path, RecordCounts* counts) {
    Result result;
    RecordCounts local;
    RecordCounts& n = counts != nullptr ? *counts : local;
    platform::Library lib = platform::load_library(path);
    if (lib == nullptr) {
        result.failures.push_back(std::string("module does not load: ") + path);
        return result;
    }
    auto* import_table = static_cast<ImportTableRecord*>(platform::library_symbol(lib, "ImportTable"));
    auto* linkage = static_cast<LinkageRecord<1>*>(platform::library_symbol(lib, "Linkage"));
    if (import_table == nullptr || linkage == nullptr) {
        result.failures.push_back(std::string("no ImportTable and Linkage in ") + path);
        platform::free_library(lib);
        return result;
    }
    // linkage doubles as the address known to lie in the module, which the ELF search needs to
    // find the right object.
    std::vector<Piece> pieces = image_pieces(lib, linkage);
    // Stops here because with no pieces the walk would report each record as outside the image.
    if (pieces.empty()) {
        result.failures.push_back(std::string("cannot read the sections of ") + path);
        platform::free_library(lib);
        return result;
    }
    Walk walk(result, n, std::move(pieces));
    walk.record(import_table, sizeof(ImportTableRecord), "ImportTable");
    // The gauge list runs past the declared record up to its null pointer: read it as raw words.
    const auto* list = reinterpret_cast<const unsigned char*>(linkage) + offsetof(LinkageRecord<1>, gauges);
    for (size_t i = 0; i < 1024; ++i) {
        const GaugeHeader* g = nullptr;
        std::memcpy(&g, list + i * sizeof g, sizeof g);
        if (g == nullptr) break;
        std::string name;
        // Reads at most 64 characters of the name; a null name gives an empty one.
        for (size_t k = 0; g->gauge_name != nullptr && k < 64 && g->gauge_name[k] != '\0'; ++k) name += g->gauge_name[k];
        walk.gauge(g, "gauge \"" + name + "\"");
    }
    // Must come after the walk; the result keeps its own strings and no pointers into the module.
    platform::free_library(lib);
    return result;
}

}  // namespace orva::check
