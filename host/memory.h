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

// Bytes that end where a page nobody may touch begins: a text handed out without its
// terminator, so a reader that runs past its end faults at once instead of reading on.
class GuardedBytes {
  public:
    explicit GuardedBytes(size_t size);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    char* data() const { return data_; }  // null when the pages could not be had
    size_t size() const { return size_; }

  private:
    void* pages_ = nullptr;
    size_t length_ = 0;  // of the whole mapping, the guard page included
    char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace orva::host
