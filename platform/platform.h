// The few operating-system services the module and the host need, behind one thin facade.
// Port win32 calls the real API; port posix is our own implementation of exactly this subset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orva::platform {

// ---- libraries --------------------------------------------------------------------------------
using Library = void*;
Library load_library(const char* path);  // null when it cannot be loaded
void* library_symbol(Library lib, const char* name);
void* library_ordinal(Library lib, int ordinal);  // posix: the symbol "ordinal_<n>"
void free_library(Library lib);
// The packed DIB (info header, palette, pixels) of the library's bitmap resource `id`, as
// LoadResource gives it for RT_BITMAP; null when there is none. `size` (may be null) gets its size.
const uint8_t* library_bitmap(Library lib, int id, size_t* size);

}  // namespace orva::platform

// ---- drawing: the GDI subset the display gauges use on their drawing surfaces ----------------
// A DrawContext is the device context that comes with a static element created as a
// device-independent bitmap (its hdc field). On win32 it is the real HDC. On posix it points at a
// posix::Surface that the host owns (platform/posix/surface.h): pixels plus a log of the calls.
namespace orva::platform {

using DrawContext = void*;
using DrawObject = void*;  // pen, brush or font

enum class PenStyle : int32_t { solid = 0, dash = 1, dot = 2 };
enum class StockObject : int32_t { white_brush = 0, black_brush = 4, hollow_brush = 5, white_pen = 6, black_pen = 7 };

// Win32 DrawText flags: the drawing facade's and those of string elements.
inline constexpr uint32_t kDrawTextLeft = 0x0;
inline constexpr uint32_t kDrawTextCenter = 0x1;
inline constexpr uint32_t kDrawTextRight = 0x2;
inline constexpr uint32_t kDrawTextVCenter = 0x4;
inline constexpr uint32_t kDrawTextSingleLine = 0x20;
inline constexpr int32_t kBackgroundTransparent = 1;
inline constexpr int32_t kBackgroundOpaque = 2;

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

DrawObject create_pen(PenStyle style, int32_t width, uint32_t colour);  // colour: 0x00BBGGRR
DrawObject create_font(int32_t height, int32_t weight, const char* face);
DrawObject stock_object(StockObject which);
DrawObject select_object(DrawContext dc, DrawObject object);  // returns the previous one
void delete_object(DrawObject object);  // stock objects are ignored

uint32_t set_text_colour(DrawContext dc, uint32_t colour);
int32_t set_background_mode(DrawContext dc, int32_t mode);

void move_to(DrawContext dc, int32_t x, int32_t y);
void line_to(DrawContext dc, int32_t x, int32_t y);                                 // end point excluded
void rectangle(DrawContext dc, int32_t left, int32_t top, int32_t right, int32_t bottom);  // pen + brush
void ellipse(DrawContext dc, int32_t left, int32_t top, int32_t right, int32_t bottom);    // pen + brush
void fill_rect(DrawContext dc, const Rect& r, DrawObject brush);
int32_t draw_text(DrawContext dc, const char* text, int32_t length, Rect* r, uint32_t flags);  // -1: whole text
// Size in pixels of the bitmap the context draws on (the DIB section); false when unknown.
bool surface_size(DrawContext dc, int32_t* width, int32_t* height);

#if !defined(_WIN32)
// posix: pens, brushes and fonts made and not yet deleted (a fixed pool of 128, as a process's
// GDI objects run out).
int32_t posix_live_draw_objects();
#endif

}  // namespace orva::platform

#if !defined(_WIN32)
// The same count, exported by the module's copy of the port under this name: a host asks the
// module it loaded what it holds (its own copy of the port has a pool of its own).
extern "C" __attribute__((visibility("default"))) int32_t orva_posix_live_draw_objects();
#endif

// ---- registry, private-profile (INI) files and plain files ----------------------------------
// Paths are Windows-style; the posix port maps every '\' to '/' before touching the file system.
namespace orva::platform {

// Reads the string value `value_name` of the key `subkey` under HKEY_LOCAL_MACHINE into out
// (terminated). False when it is missing, not a string, or does not fit (unterminated or over-long
// values count as missing). posix stand-in: the value "EXE Path" comes from the environment
// variable ORVA_REGISTRY_EXE_PATH (the host sets it; a user may export it); every other value is
// missing.
bool registry_read_string(const char* subkey, const char* value_name, char* out, size_t capacity);

// GetPrivateProfileString: the value of `key` in `section` (both case-insensitive), blanks around
// it removed and one pair of enclosing quotes stripped, else `fallback`; copied bounded into out
// (at most capacity - 1 characters, always terminated). Returns the number of characters copied.
size_t profile_read_string(const char* section, const char* key, const char* fallback, char* out, size_t capacity,
                           const char* path);

// WritePrivateProfileString for one key: replaces the key's value in place, or adds the key at the
// end of its section, or adds the section at the end of the file. Every other line is kept. The
// posix port never creates the file and replaces it atomically (temporary file + rename). False on
// failure.
bool profile_write_string(const char* section, const char* key, const char* value, const char* path);
// Several keys of one section written as one after the other would write them, in one pass: the
// posix port reads and replaces the file once (the module's periodic save writes three keys).
struct ProfileEntry {
    const char* key;
    const char* value;
};
bool profile_write_strings(const char* section, const ProfileEntry* entries, size_t count, const char* path);

bool file_readable(const char* path);  // the file exists and can be opened for reading

// The process's current directory, terminated; false when it does not fit into capacity.
bool current_directory(char* out, size_t capacity);

}  // namespace orva::platform

// ---- read-only data files (the navigation database) -------------------------------------------
// Opened in binary mode and read by byte offset, so record offsets are exact whatever the line ends
// and past 2 GB. Paths as above ('\' is a folder separator on posix too).
namespace orva::platform {

using DataFile = void*;
DataFile data_file_open(const char* path);  // null when it cannot be opened or is not a plain file
void data_file_close(DataFile file);        // null is ignored
int64_t data_file_size(DataFile file);      // bytes, -1 when unknown
// Reads up to `size` bytes from byte `offset`; returns how many were read (fewer at the end of the
// file, 0 past it or on a failure or a negative offset).
size_t data_file_read_at(DataFile file, int64_t offset, void* out, size_t size);

}  // namespace orva::platform

// ---- top-level windows and messages (FSUIPC's window) and the DirectInput keyboard ----------
// posix: the windows and the key state live in one table per process that the host creates and
// publishes in the environment variable ORVA_POSIX_SHARED ("<pid>:<address>"), because the module
// and the host executable each link their own copy of this port. A copy that finds no table for
// its own process id sees no windows and an idle keyboard; only the host side creates the table.
namespace orva::platform {

using Window = void*;

// FindWindow with a class name and no title: a top-level window of that class, or null.
Window find_window(const char* class_name);

// SendMessage: calls the window's procedure synchronously and returns its result (0 for null).
intptr_t send_message(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// RegisterWindowMessage: the same number (0xC000 and up) for the same name (case-insensitive)
// in every binary of the process; 0 on failure (posix: before the host created its table, or
// more than 64 names).
uint32_t register_window_message(const char* name);

// The DirectInput 8 system keyboard: creates the DirectInput object (version 0x0800, the process's
// module instance, ANSI interface) and the keyboard device, sets the standard keyboard data format
// and the cooperative level on `window` (non-exclusive, foreground) and acquires it. Null when the
// object or the device cannot be created; the results of the later steps are not checked.
using Keyboard = void*;
Keyboard keyboard_open(Window window);

// Reads the 256-byte state (one byte per scan code, bit 7 = down). 0 on success, else the device's
// error (kKeyboardInputLost when input was lost); on failure keys is left cleared.
int32_t keyboard_state(Keyboard keyboard, uint8_t keys[256]);
int32_t keyboard_acquire(Keyboard keyboard);  // 0 on success, else the device's error
inline constexpr int32_t kKeyboardInputLost = static_cast<int32_t>(0x8007001E);

#if !defined(_WIN32)
// posix, host side: creates (on first use) and publishes the process's table.
using WindowProc = intptr_t (*)(void* context, uint32_t message, uintptr_t wparam, intptr_t lparam);
Window posix_create_window(const char* class_name, WindowProc proc, void* context);  // null when full
void posix_destroy_window(Window window);
// Key state by scan code as the keyboard device reports it; `available` false makes
// keyboard_open fail (DirectInput missing); `lose_input` makes the next reads fail with
// kKeyboardInputLost until an acquire succeeds, and the next `failing_acquires` acquires report
// kKeyboardInputLost too.
void posix_set_key(uint8_t scan_code, bool down);
void posix_clear_keys();
void posix_set_keyboard_available(bool available);
void posix_keyboard_lose_input(int failing_acquires = 0);
#endif

}  // namespace orva::platform
