/*
 * Counts the pens and fonts a module creates through GDI and how many are still live. The
 * constructor points the module's import slots for CreatePen, CreateFontA and DeleteObject at
 * wrappers, which call the real functions and record handles in a shared set. count() checks that
 * set against GDI, and the destructor puts the slots back. The state is global and unlocked, so
 * there is one watch at a time, used from the thread that draws.
 */
#include <windows.h>

#include <cstring>
#include <set>

#include "host/draw_objects.h"

namespace orva::host {
namespace {

// The handles the watched module got from GDI and has not deleted. The module draws on the
// panel thread, the one that counts.
std::set<HGDIOBJ>* g_made = nullptr;
// Handles made since the watch began. Deletes don't lower it, and a handle value GDI hands out
// again counts again.
uint64_t g_made_count = 0;

// The real functions, taken from the import slots. The wrappers call through these, so they must
// stay set for as long as a slot points at a wrapper.
decltype(&CreatePen) g_create_pen = nullptr;
decltype(&CreateFontA) g_create_font = nullptr;
decltype(&DeleteObject) g_delete_object = nullptr;

// A null handle is a failed creation. The set is null until all three redirects have succeeded and
// again once the watch ends, and calls in those times go uncounted.
void note(HGDIOBJ h) {
    if (h == nullptr) return;
    if (g_made == nullptr) return;
    g_made->insert(h);
    ++g_made_count;
}

HPEN WINAPI counting_create_pen(int style, int width, COLORREF colour) {
    HPEN h = g_create_pen(style, width, colour);
    note(h);
    return h;
}

HFONT WINAPI counting_create_font(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    HFONT h = g_create_font(height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
                            out_precision, clip_precision, quality, pitch_and_family, face);
    note(h);
    return h;
}

BOOL WINAPI counting_delete_object(HGDIOBJ h) {
    const BOOL ok = g_delete_object(h);
    // Erased only when GDI agrees: after a refused delete the object still exists and must stay
    // counted. Handles of other kinds pass through, as erasing an absent one does nothing.
    if (ok) {
        if (g_made != nullptr) g_made->erase(h);
    }
    return ok;
}

// Points the module's import of GDI32!name at `replacement`; the GDI function it pointed at, or
// null when the module does not import it.
void* redirect_import(HMODULE module, const char* name, void* replacement) {
    // A module handle is the address its image is mapped at, so the image's relative addresses are
    // simply added to it.
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return nullptr;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name != 0; ++d) {
        // The loader overwrites FirstThunk with function addresses; the names remain only in
        // OriginalFirstThunk, so a descriptor without it can't be searched.
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), "gdi32.dll") != 0 || d->OriginalFirstThunk == 0) continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        // The two tables run in parallel: the name at index 3 belongs to the address at index 3,
        // so both pointers must advance together, also past skipped entries.
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal holds a number here, not the address of a name.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) != 0) continue;
            DWORD old = 0;
            // The page holding the slot may be read-only once the module is loaded. It is opened
            // for this one write, then given its old protection back.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) return nullptr;
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return previous;
        }
    }
    return nullptr;
}

}  // namespace

DrawObjectWatch::DrawObjectWatch(const std::string& module_path) {
    // If the module is already loaded, this only adds a reference and returns the same image, so
    // the slots changed are the ones the running module uses. The reference is held until the
    // destructor, keeping the image mapped.
    HMODULE m = LoadLibraryA(module_path.c_str());
    if (m == nullptr) return;
    if (g_made != nullptr) {  // one watch at a time
        FreeLibrary(m);
        return;
    }
    g_create_pen = reinterpret_cast<decltype(&CreatePen)>(
        redirect_import(m, "CreatePen", reinterpret_cast<void*>(&counting_create_pen)));
    g_create_font = reinterpret_cast<decltype(&CreateFontA)>(
        redirect_import(m, "CreateFontA", reinterpret_cast<void*>(&counting_create_font)));
    g_delete_object = reinterpret_cast<decltype(&DeleteObject)>(
        redirect_import(m, "DeleteObject", reinterpret_cast<void*>(&counting_delete_object)));
    if (g_create_pen == nullptr || g_create_font == nullptr || g_delete_object == nullptr) {
        // All or none: a count of one half would mislead.
        if (g_create_pen != nullptr) redirect_import(m, "CreatePen", reinterpret_cast<void*>(g_create_pen));
        if (g_create_font != nullptr) redirect_import(m, "CreateFontA", reinterpret_cast<void*>(g_create_font));
        if (g_delete_object != nullptr) redirect_import(m, "DeleteObject", reinterpret_cast<void*>(g_delete_object));
        FreeLibrary(m);
        return;
    }
    g_made = new std::set<HGDIOBJ>();
    g_made_count = 0;
    // Set last, as the mark of a working watch: count() and the destructor do nothing without it.
    library_ = m;
}

DrawObjectWatch::~DrawObjectWatch() {
    if (library_ == nullptr) return;
    auto* m = static_cast<HMODULE>(library_);
    // The slots go back before the set is deleted and the library released, since the module may
    // stay loaded through other references and keep drawing.
    redirect_import(m, "CreatePen", reinterpret_cast<void*>(g_create_pen));
    redirect_import(m, "CreateFontA", reinterpret_cast<void*>(g_create_font));
    redirect_import(m, "DeleteObject", reinterpret_cast<void*>(g_delete_object));
    {
        delete g_made;
        g_made = nullptr;
    }
    FreeLibrary(m);
}

DrawObjectCount DrawObjectWatch::count() const {
    DrawObjectCount c;
    if (library_ == nullptr) return c;
    c.known = true;
    c.made = g_made_count;
    // Asked of GDI: a handle the module lost track of without deleting it is still live, one
    // deleted some other way is not.
    for (auto it = g_made->begin(); it != g_made->end();) {
        // GetObjectType gives 0 for a handle that is no longer valid. Such entries leave the set
        // here, so after 5 made and 3 gone the result is made 5, live 2.
        if (GetObjectType(*it) != 0) {
            ++c.live;
            ++it;
        } else {
            it = g_made->erase(it);
        }
    }
    return c;
}

}  // namespace orva::host
