/*
 * Answers whether a span of memory is writable from a cached list of the process's mappings, and
 * allocates buffers that end right against an inaccessible page. The list comes from
 * /proc/self/maps and is read again when it does not fully cover a queried span.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "host/memory.h"

namespace orva::host {

void MemoryProtection::read_mappings() {
    ranges_.clear();
    std::FILE* f = std::fopen("/proc/self/maps", "r");
    if (f == nullptr) return;
    char line[512];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%llx-%llx %4s", &begin, &end, perms) == 3)
            ranges_.push_back({static_cast<uintptr_t>(begin), static_cast<uintptr_t>(end), perms[1] == 'w'});
    }
    std::fclose(f);
}

// Mappings follow one another in address order; a record may span two of them.
bool MemoryProtection::covers(uintptr_t begin, uintptr_t end, bool* writable) const {
    // `at` is the first address not yet accounted for; a mapping that starts beyond it leaves a
    // hole, so the span is not covered.
    uintptr_t at = begin;
    bool all = true;
    for (const Range& r : ranges_) {
        if (r.end <= at) continue;
        if (r.begin > at) return false;
        all &= r.writable;
        at = r.end;
        if (at >= end) {
            *writable = all;
            return true;
        }
    }
    return false;
}

bool MemoryProtection::writable(const void* p, size_t size) {
    const auto begin = reinterpret_cast<uintptr_t>(p);
    // The sum comparison catches a span that wraps past the top of the address space.
    if (p == nullptr || size == 0 || begin + size < begin) return false;
    bool ok = false;
    if (covers(begin, begin + size, &ok)) return ok;
    read_mappings();
    return covers(begin, begin + size, &ok) && ok;
}

// With size 100 and 4096-byte pages, 8192 bytes are mapped and data_ starts at offset 3996, so
// data_[100] is the first guard byte and touching it faults.
GuardedBytes::GuardedBytes(size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t data_pages = (size + page - 1) / page;
    length_ = (data_pages + 1) * page;
    void* p = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    auto* guard = static_cast<char*>(p) + data_pages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        munmap(p, length_);
        return;
    }
    pages_ = p;
    data_ = guard - size;
    size_ = size;
}

GuardedBytes::~GuardedBytes() {
    if (pages_ != nullptr) munmap(pages_, length_);
}

}  // namespace orva::host
