// The drawing objects (pens, fonts, brushes) a loaded module holds, for a long flight's check
// that none pile up. Windows: every pen and font the module's own CreatePen and CreateFontA
// calls got from the real GDI (its import table is pointed at counting calls that pass on to
// GDI), each asked of GDI whether it is still an object. posix: the module's pool of the port.
#pragma once

#include <cstdint>
#include <string>

namespace orva::host {

struct DrawObjectCount {
    bool known = false;  // the module could be watched
    int64_t live = 0;    // objects that exist now
    uint64_t made = 0;   // objects made since the watch began (Windows; 0 on posix)
};

class DrawObjectWatch {
  public:
    // Loads the module (the host's load of the same file later gets the same one) and begins to
    // count before any of its code draws.
    explicit DrawObjectWatch(const std::string& module_path);
    ~DrawObjectWatch();
    DrawObjectWatch(const DrawObjectWatch&) = delete;
    DrawObjectWatch& operator=(const DrawObjectWatch&) = delete;

    DrawObjectCount count() const;

  private:
    void* library_ = nullptr;
};

}  // namespace orva::host
