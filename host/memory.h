// Whether memory of the module may be written, from the page protection the loader left. The
// host checks each record it writes into (element records, non-linearity tables) before its
// first write, so a record in read-only memory is reported instead of faulting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orva::host {

class MemoryProtection {
  public:
    // True when every byte of [p, p + size) is mapped writable.
    bool writable(const void* p, size_t size);

  private:
    struct Range {
        uintptr_t begin;
        uintptr_t end;
        bool writable;
    };
    // posix: the process's mappings, read again when an address falls outside them.
    std::vector<Range> ranges_;
    bool covers(uintptr_t begin, uintptr_t end, bool* writable) const;
    void read_mappings();
};

}  // namespace orva::host
