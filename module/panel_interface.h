// Our declarations of the simulator's published panel interface (FS2002/FS2004 generation).
// Written from the binary fact sheet; every record carries the later, longer layout with a zero
// tail, so a host that writes the full record never writes past our storage.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
// Mirrors the binary records that the simulator and this module exchange, so both sides find the
// same member at the same offset. A LinkageRecord points to GaugeHeaders; a header leads to its
// element tree through elements_list and to its mouse areas through mouse_rect, while PanelsTable
// holds the host functions the module can call. Readings arrive in ModuleVar records, which
// module_var_number turns into doubles by the declared type. Member order and width are therefore
// the contract, and the asserts at the end stop the 32-bit build when a checked one moves. The
// calling convention belongs to that contract too: under stdcall the called function removes its
// arguments from the stack, so both sides must agree on it.
#define ORVA_STDCALL __attribute__((stdcall))
#else
#define ORVA_STDCALL
#endif

namespace orva::panel {

// The simulator's records are laid out with 4-byte packing (a double inside them is aligned to 4).
// That matters where the simulator loads us, the 32-bit build; a 64-bit build (tests, the Linux
// host) keeps natural alignment, since module and host there share these declarations anyway.
#if defined(__i386__) || defined(_M_IX86)
#define ORVA_PANEL_PACKED 1
#pragma pack(push, 4)
#endif

using Token = int32_t;  // GAUGE_TOKEN: simulator variable number, 0 = none

struct PixPoint {
    int32_t x;
    int32_t y;
};

struct PixBox {
    int32_t x;
    int32_t y;
    int32_t size_x;
    int32_t size_y;
};

// UNIVERSAL_VAR: a double for most tokens, integer members in the low 4 bytes.
union UniversalVar {
    // The members share the same eight bytes, so the reader has to know which one was written. On
    // x86 the 32-bit members see the low half of the double: 1.0 is 0x3FF0000000000000, so reading
    // it through b gives 0, not 1.
    double n;
    int32_t b;
    uint32_t d;  // BCD frequencies, transponder octal
    uint32_t f;
    int32_t e;
    const void* p;
    uint64_t raw;
};

// In the 32-bit build this takes 28 bytes: three 4-byte members, then two 8-byte unions at offsets
// 12 and 20. Neither offset is a multiple of 8, so the layout depends on the 4-byte packing, and
// so does the offset of whatever follows a ModuleVar inside an element record.
struct ModuleVar {
    Token id;
    void* var_ptr;     // host
    // Decides which union member module_var_number reads, so a wrong type gives a wrong number
    // rather than an error.
    int32_t var_type;  // host, VAR_TYPE
    UniversalVar var_value;
    UniversalVar var_old;
};

// These are the codes module_var_number tells apart, plus kVarSint32, which it handles through its
// default branch. A code not listed here is read the same way, as a signed 32-bit integer.
enum VarType : int32_t {
    kVarNone = 0,
    kVarUint32 = 19,
    kVarSint32 = 20,
    kVarFlags32 = 23,
    kVarVar32 = 25,  // BCD and other unsigned words
    kVarUint64 = 30,
    kVarSint64 = 31,
    kVarSif64 = 32,
    kVarFloat64 = 33,
    kVarPVoid = 38,
};

// The number a refreshed record holds, read by the type the host declared: a double as it is,
// 64-bit integers and fixed point converted, unsigned words unsigned, a pointer as 0, anything
// else from the signed low word. A host that leaves the type unset: an integer leaves the high
// word zero, a double other than 0 never does.
inline double module_var_number(const ModuleVar& v) {
    const UniversalVar& u = v.var_value;
    switch (v.var_type) {
        case kVarFloat64: return u.n;
        case kVarSint64: return static_cast<double>(static_cast<int64_t>(u.raw));
        case kVarUint64: return static_cast<double>(u.raw);
        // Signed fixed point with 32 fraction bits, hence the division by 2^32: raw 0x180000000 is
        // 6442450944 and gives 1.5. The cast to signed comes first so that negatives survive:
        // 0xFFFFFFFF80000000 becomes -2147483648 and gives -0.5.
        case kVarSif64: return static_cast<double>(static_cast<int64_t>(u.raw)) / 4294967296.0;
        // These three share the unsigned read: a low word of 0xFFFFFFFF gives 4294967295, where
        // the default branch would give -1.
        case kVarUint32:
        case kVarFlags32:
        case kVarVar32: return static_cast<double>(u.d);
        // Without this case a pointer would reach the default branch, and the low word of an
        // address would pass for a reading.
        case kVarPVoid: return 0.0;
        // An integer 5 leaves raw at 5 with a zero high word and is read through b. The double 1.0
        // has the high word 0x3FF00000 and is read through n. A double of 0 passes the integer
        // test but yields 0 either way.
        case kVarNone: return (u.raw >> 32) == 0 ? static_cast<double>(u.b) : u.n;
        default: return static_cast<double>(u.b);
    }
}

struct Image {
    uint32_t format_and_flags;
    PixPoint dim;
    uint32_t pitch;
    void* palette;
    uint32_t len;
    uint8_t* image;
    void* pdx;
};

// Holds pointers only, so copying a set shares the images instead of duplicating them.
struct ImageSet {
    Image* final_image;
    Image* source;
    Image* reserved1;
    Image* reserved2;
};

// Has no pointer, and its doubles already fall on multiples of 8, so it is 24 bytes with or
// without packing and its size is checked in every build.
struct Nonlinearity {
    PixPoint pt;
    double value;
    double degrees;  // written by the host at install: the direction of `pt` from the pivot
};

struct FailureRecord {
    int32_t key;
    int32_t action;
    void* reserved;
};

struct SeqRec {
    int32_t seq_id;
    int32_t sel_str;
    int32_t sel_end;
};

// The value sits in the first word of every element record and tells which struct the record
// really is. A new kind needs a case in both element_record_size and element_kind_name. With a
// fixed underlying type, a number outside this list is still a valid value to hold, and both
// functions have an answer for it.
enum class ElementKind : int32_t {
    static_image = 0,
    needle = 1,
    string = 2,
    slider = 3,
    icon = 4,
    moving_image = 5,
    sprite = 6,
};

// Declared ahead because the two headers point at each other: an element to its gauge, a gauge to
// its root element.
struct GaugeHeader;
struct ElementHeader;

// Image flag bits the module reads or writes.
inline constexpr uint32_t kImageTransparent = 0x00000001;
inline constexpr uint32_t kImageErase = 0x00000002;
inline constexpr uint32_t kImageBright = 0x00000004;
inline constexpr uint32_t kImageDibSection = 0x00000020;
inline constexpr uint32_t kImageNoMask = 0x00000200;
inline constexpr uint32_t kImageHiddenTree = 0x02000000;
inline constexpr uint32_t kImageHidden = 0x40000000;
// The top bit of the word, so flags must stay in unsigned 32-bit variables; in an int32_t this bit
// is the sign.
inline constexpr uint32_t kImageOnScreen = 0x80000000;

// Must stay the first member of every element struct. That is what lets one child list mix kinds:
// a pointer to any element record is also a pointer to its header, and element_type says what to
// convert it back to. In the 32-bit build it is 60 bytes long, so the kind's own members start at
// offset 60.
struct ElementHeader {
    // Has to match the struct that really holds this header, since element_record_size derives the
    // record's length from it alone.
    ElementKind element_type;
    int32_t resource_id;
    PixPoint position;
    PixPoint previous_position;  // host
    PixPoint ofs;
    GaugeHeader* gauge_header;
    ElementHeader* previous_element;  // host
    // Points to an array of element pointers, so one element can have several children. A walk
    // checks this pointer for null first, then follows entries until it meets a null one.
    ElementHeader** next_element;     // null-terminated child list, or null
    FailureRecord* failure_systems;
    uint32_t image_flags;
    uint32_t aircraft_special_instrumentation;
    uint32_t reserved;
};

// Named ahead of their definitions because the callback types below take pointers to them, while
// the structs in turn hold members of those callback types.
struct ElementStatic;
struct ElementNeedle;
struct ElementString;
struct ElementSlider;
struct ElementIcon;
struct ElementMovingImage;
struct ElementSprite;

using ModuleVarCallback = double(ORVA_STDCALL*)(ModuleVar*);
using ValueFunction = double(ORVA_STDCALL*)(double);
using NeedleCallback = double(ORVA_STDCALL*)(ElementNeedle*);
using StringCallback = double(ORVA_STDCALL*)(ElementString*);
using SliderCallback = double(ORVA_STDCALL*)(ElementSlider*);
using IconCallback = double(ORVA_STDCALL*)(ElementIcon*);
using MovingImageCallback = double(ORVA_STDCALL*)(ElementMovingImage*);
using SpriteCallback = double(ORVA_STDCALL*)(ElementSprite*);

struct ElementStatic {
    ElementHeader header;
    ImageSet image_data;
    Image* save_buffer;
    // Windows handles are kept as void*, which has the size of a handle, so this header compiles
    // without the Windows headers.
    void* hdc;   // HDC of the host-created DIB section (image flag 0x20)
    void* hbmp;  // HBITMAP of that section
    void* reserved1;
    Image* reserved2;
};

// The 32-bit offsets rest on packing: readout_goal lies at 124, which is not a multiple of 8.
// Aligned to 8 it would move to 128 and push theta from 140 to 144, away from where the host looks
// for it.
struct ElementNeedle {
    ElementHeader header;
    ModuleVar source_var;
    ModuleVarCallback source_var_cb;
    ValueFunction display_value_fn;
    ValueFunction angle_fn;
    ValueFunction lag_fn;
    PixPoint reference;
    // The angles written here depend on the needle's pivot, so two needles with different pivots
    // cannot share one table: the later install would overwrite the angles of the earlier one.
    Nonlinearity* nonlinearity_table;  // writable: the host writes each entry's angle at install
    uint32_t nonlinearity_table_size;
    int32_t max_degrees_per_tick;
    double readout_goal;
    double theta_goal;
    double theta;
    PixPoint reference_old;
    PixPoint o0, o1, o2, o3;
    ImageSet needle_data;
    Image* texture_data;
    uint32_t texture_handle;
    Image* save_buffer;
    PixPoint save_position;
    NeedleCallback update_cb;
    PixPoint save_size;
};

struct ElementString {
    ElementHeader header;
    // The three slots here are matched by three in save_var and three in source_var_cb, so a
    // change to one array's length has to be made in the others, and it moves every member behind
    // them.
    ModuleVar source_var[3];
    double save_var[3];
    ModuleVarCallback source_var_cb[3];
    ValueFunction source_fn;
    // A function filling this must count the terminator: with max_string_length 8 the buffer holds
    // 9 characters, so format_bounded would be given a capacity of 9 and write at most 8
    // characters of text.
    char* string;  // host-provided buffer of max_string_length + 1 characters
    char* string_old;
    PixPoint img_size;
    Image* string_data;
    Image* save_buffer;
    uint32_t fg_color;
    uint32_t bg_color;
    uint32_t hilite_color;
    void* hdc;
    void* hfont;
    void* reserved1;
    void* hbmp;
    void* reserved2;
    void* hbrush;
    void* reserved3;
    // Stored inside the record, not pointed to: 31 characters and a terminator at most.
    char font_name[32];
    int32_t font_weight;
    // A single byte at offset 284 in the 32-bit build; three bytes of padding follow, which puts
    // draw_text_flags at 288.
    uint8_t font_charset;
    uint32_t draw_text_flags;
    uint16_t max_string_length;
    uint16_t char_width;
    // Sixteen bits wide here but 32 in SeqRec, so a value copied from there can be cut off.
    int16_t sel_str;
    int16_t sel_end;
    SeqRec* seq;
    int32_t save_global_seq;
    int32_t char_height;
    StringCallback update_cb;
    int32_t use_user_color;
    uint32_t user_color;
};

// The x and y groups have the same shape, so in the 32-bit build a y member lies 44 bytes after
// its x twin: source_var at 60 and 104, scale at 92 and 136. A member added to one group alone
// breaks that and shifts the rest.
struct ElementSlider {
    ElementHeader header;
    ModuleVar source_var_x;
    ModuleVarCallback source_var_x_cb;
    double scale_x;
    ValueFunction lag_fn_x;
    ModuleVar source_var_y;
    ModuleVarCallback source_var_y_cb;
    double scale_y;
    ValueFunction lag_fn_y;
    ImageSet slider_data;
    Image* save_buffer;
    // Receives the whole element, unlike source_var_x_cb, which is handed just the ModuleVar and
    // cannot reach the header or the images from it.
    SliderCallback update_x_cb;
    SliderCallback update_y_cb;
    double previous_x;
    double previous_y;
};

struct ElementIcon {
    ElementHeader header;
    ModuleVar source_var;
    ModuleVarCallback source_var_cb;
    int32_t switch_type;
    int32_t switch_count;
    double scale;
    int32_t offset;
    int32_t num_icons;
    int32_t cur_icon;
    int32_t dst_icon;
    // A pointer, where the static, needle, slider, moving image and sprite records embed their
    // ImageSet. The record therefore keeps its length whatever num_icons is.
    ImageSet* picon_data;
    Image* save_buffer;
    IconCallback update_cb;
    int32_t reserved1;
};

// Its axis groups also carry a minimum and a maximum, so they are not interchangeable with the
// slider's: in the 32-bit build source_var_y is at 112 here and at 104 there.
struct ElementMovingImage {
    ElementHeader header;
    ModuleVar source_var_x;
    ModuleVarCallback source_var_x_cb;
    double min_x;
    double max_x;
    ValueFunction lag_x;
    ModuleVar source_var_y;
    ModuleVarCallback source_var_y_cb;
    double min_y;
    double max_y;
    ValueFunction lag_y;
    double scale_x;
    double scale_y;
    double offset_x;
    double offset_y;
    PixPoint save_position;
    ImageSet image_data;
    ImageSet local_mask_data;
    Image* mask_data;
    Image* save_buffer;
    MovingImageCallback update_x_cb;
    MovingImageCallback update_y_cb;
    double previous_x;
    double previous_y;
};

// Three groups of variable, callback and scale follow one another, 40 bytes each in the 32-bit
// build (28 + 4 + 8): the variables lie at 60, 100 and 140, the scales at 92, 132 and 172.
struct ElementSprite {
    ElementHeader header;
    ModuleVar source_var_x;
    ModuleVarCallback source_var_x_cb;
    double scale_x;
    ModuleVar source_var_y;
    ModuleVarCallback source_var_y_cb;
    double scale_y;
    ModuleVar source_var_0;
    ModuleVarCallback source_var_0_cb;
    double scale_0;
    // Four-byte floats between doubles: widening this pair would move everything from reference
    // onward by 8 bytes.
    float texture_scale_x;
    float texture_scale_y;
    PixPoint reference;
    PixPoint reference_old;
    PixPoint o0, o1, o2, o3;
    PixPoint os0, os1, os2, os3;
    ImageSet sprite_data;
    Image* texture_data;
    uint32_t texture_handle;
    ImageSet local_mask_data;
    Image* mask_data;
    Image* save_buffer;
    SpriteCallback update_x_cb;
    SpriteCallback update_y_cb;
    SpriteCallback update_0_cb;
    double previous_x;
    double previous_y;
    double previous_0;
};

// The length of an element's record by its kind (the common header for a kind we do not know).
inline size_t element_record_size(ElementKind kind) {
    // Has no default, so a compiler with switch warnings on can point out a kind that was added
    // without a case.
    switch (kind) {
        case ElementKind::static_image: return sizeof(ElementStatic);
        case ElementKind::needle: return sizeof(ElementNeedle);
        case ElementKind::string: return sizeof(ElementString);
        case ElementKind::slider: return sizeof(ElementSlider);
        case ElementKind::icon: return sizeof(ElementIcon);
        case ElementKind::moving_image: return sizeof(ElementMovingImage);
        case ElementKind::sprite: return sizeof(ElementSprite);
    }
    // Reached when element_type holds a number outside the enum. The header is the part common to
    // every kind, so code that copies this many bytes stays within the record.
    return sizeof(ElementHeader);
}

// Returns string literals, also for an unknown kind: the result is never null, lives as long as
// the program and must not be freed.
inline const char* element_kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::static_image: return "static image";
        case ElementKind::needle: return "needle";
        case ElementKind::string: return "string";
        case ElementKind::slider: return "slider";
        case ElementKind::icon: return "icon";
        case ElementKind::moving_image: return "moving image";
        case ElementKind::sprite: return "sprite";
    }
    return "element of unknown kind";
}

// Mouse tables.
enum class MouseRectKind : int32_t { end_of_list = 0, parent = 1, child = 2, end_of_parent = 3 };

// Because none is -1, a zero-filled MouseRect asks for the normal cursor; having no cursor must be
// set explicitly.
enum class Cursor : int32_t { none = -1, normal = 0, up = 1, down = 2, left = 3, right = 4, hand = 5, crosshair = 6 };

inline constexpr uint32_t kMouseRightSingle = 0x80000000;
inline constexpr uint32_t kMouseMiddleSingle = 0x40000000;
inline constexpr uint32_t kMouseLeftSingle = 0x20000000;
inline constexpr uint32_t kMouseDownRepeat = 0x00200000;
// Two bits together, so a plain non-zero test against it also matches a single left click. To
// recognise a repeat, compare the masked value with the whole constant.
inline constexpr uint32_t kMouseLeftRepeat = kMouseLeftSingle | kMouseDownRepeat;                 // 0x20200000
// Here the non-zero test is the right one: one button sets one of the three bits, so comparing for
// equality would miss it.
inline constexpr uint32_t kMouseAnySingle = kMouseLeftSingle | kMouseMiddleSingle | kMouseRightSingle;  // 0xE0000000

// First argument of a mouse function: only the relative point is relied on.
struct MouseEvent {
    PixPoint relative_point;
};

using MouseFunction = int32_t(ORVA_STDCALL*)(MouseEvent*, uint32_t mouse_flags);

// An entry of zeros has the rect_type end_of_list, so a zeroed last entry closes a table. Entries
// lie back to back, 44 bytes each in the 32-bit build, and a size error would misplace every entry
// after the first.
struct MouseRect {
    MouseRectKind rect_type;
    PixBox relative_box;
    Cursor cursor;
    int32_t help_id;
    uint32_t mouse_flags;
    uint32_t event_id;
    MouseFunction mouse_function;
    void* api_data;
};

// Gauge header and the routines it carries.
using GaugeCallback = void(ORVA_STDCALL*)(GaugeHeader*, int32_t service_id, uint32_t extra_data);
using VoidRoutine = void(ORVA_STDCALL*)();
using HandleRoutine = void(ORVA_STDCALL*)(void* resource_handle);
using PhaseRoutine = void(ORVA_STDCALL*)(uint32_t phase);

inline constexpr uint32_t kGaugeHeaderVersion800 = 800;  // 0x320

// The routine slots run from query to kill in the same order as the ServiceCode pairs. Those
// routines receive no gauge pointer; gauge_callback does, so code shared by several gauges can
// tell there which one it serves. In the 32-bit build the record is 252 bytes, of which the tail
// from guid takes 48.
struct GaugeHeader {
    uint32_t gauge_header_version;
    const char* gauge_name;
    // The same type as next_element but with another meaning: this points to one variable, not to
    // an array, so it must not be walked to a null entry.
    ElementHeader** elements_list;  // address of a variable holding the root element
    VoidRoutine query_routine;
    HandleRoutine install_routine;
    VoidRoutine initialize_routine;
    VoidRoutine update_routine;
    PhaseRoutine generate_routine;
    VoidRoutine draw_routine;
    VoidRoutine kill_routine;
    void* reserved1;  // host
    uint32_t size_x_mm;
    uint32_t size_y_mm;  // host
    float x_adjust;
    float y_adjust;
    void* reserved2;
    void* reserved3;
    PixPoint position;  // host
    void* reserved4;
    MouseRect* mouse_rect;
    GaugeCallback gauge_callback;
    uint32_t user_data;
    // Can be missing or hold no number; parameter_number copes with both by returning its
    // fallback.
    const char* parameters;  // host: the panel.cfg parameter text
    const char* usage;
    int32_t reserved5;
    void* reserved6;
    PixPoint size;  // host: gauge size in pixels
    double user_area[10];
    uint32_t flags;
    void* reserved7;
    // Later-generation tail, left zero so a longer host write stays inside our record.
    uint8_t guid[16];
    uint32_t key_id;
    void* serialize_size_callback;
    void* serialize_callback;
    void* deserialize_callback;
    void* event_size_callback;
    void* process_event_callback;
    PixPoint original_position;
};

// Service codes of the gauge callback.
enum ServiceCode : int32_t {
    // Up to kPostKill the codes come in pairs, even before a step and odd after it, so code / 2
    // numbers the step: kPostUpdate is 7, giving step 3, update, counted from query as 0.
    kPreQuery = 0,
    kPostQuery = 1,
    kPreInstall = 2,
    kPostInstall = 3,
    kPreInitialize = 4,
    kPostInitialize = 5,
    kPreUpdate = 6,
    kPostUpdate = 7,
    kPreGenerate = 8,
    kPostGenerate = 9,
    kPreDraw = 10,
    kPostDraw = 11,
    kPreKill = 12,
    kPostKill = 13,
    // The pairing ends here: 14 is even but does not announce a step that 15 completes, so a test
    // on odd and even must exclude these two.
    kConnectWindow = 14,
    kDisconnectWindow = 15,
};

// The host's PANELS service table (FS2004 length: 76 slots after the six-word header).
struct PanelsTable {
    // A function is found by its position alone. In the 32-bit build slot n lies at 24 + 4 * n:
    // slot 18 at 96, slot 30 at 144. A slot inserted, dropped or reordered would make the calls
    // after it reach a different host function.
    int32_t module_id;
    void* module_init;
    void* module_deinit;
    uint32_t module_flags;
    uint32_t module_priority;
    uint32_t module_version;
    // Placeholder arrays keep the named slots in place: 5 here, two functions, then 11 more make
    // 18, the number of the first element_list slot.
    void* reserved1_5[5];                                                         // slots 0-4
    int32_t(ORVA_STDCALL* is_panel_window_visible_ident)(uint32_t);             // 5
    int32_t(ORVA_STDCALL* tooltip_units_getset)(int32_t, int32_t);              // 6
    void* reserved7_17[11];                                                       // 7-17
    void(ORVA_STDCALL* element_list_query)(ElementHeader*);                      // 18
    void(ORVA_STDCALL* element_list_install)(ElementHeader*, void*);             // 19
    void(ORVA_STDCALL* element_list_initialize)(ElementHeader*);                 // 20
    void(ORVA_STDCALL* element_list_update)(ElementHeader*);                     // 21
    void(ORVA_STDCALL* element_list_generate)(ElementHeader*, uint32_t);         // 22
    void(ORVA_STDCALL* element_list_plot)(ElementHeader*);                       // 23
    void(ORVA_STDCALL* element_list_erase)(ElementHeader*);                      // 24
    void(ORVA_STDCALL* element_list_kill)(ElementHeader*);                       // 25
    void(ORVA_STDCALL* mouse_list_install)(MouseRect*, GaugeHeader*, PixPoint*); // 26
    void(ORVA_STDCALL* mouse_list_register)(MouseRect*, GaugeHeader*);           // 27
    void(ORVA_STDCALL* mouse_list_unregister)(MouseRect*, GaugeHeader*);         // 28
    int32_t(ORVA_STDCALL* panel_window_toggle)(uint32_t);                        // 29
    uint32_t(ORVA_STDCALL* trigger_key_event)(uint32_t event_id, uint32_t value);  // 30
    void(ORVA_STDCALL* register_var_by_name)(void*, int32_t, const char*);       // 31
    void(ORVA_STDCALL* initialize_var)(ModuleVar*);                              // 32
    void(ORVA_STDCALL* initialize_var_by_name)(ModuleVar*, const char*);         // 33
    // module_var_number calls no host function; it reads what the record holds, so a record has to
    // be refreshed before it is converted.
    void(ORVA_STDCALL* lookup_var)(ModuleVar*);                                  // 34
    void(ORVA_STDCALL* unregister_var_by_name)(const char*);                     // 35
    void(ORVA_STDCALL* unregister_all_named_vars)();                             // 36
    // Keeps the table at its full length: 37 slots before it and 39 here make 76, or 328 bytes
    // with the header in the 32-bit build.
    void* later_slots[39];                                                        // 37-75: never called
};

struct ImportEntry {
    int32_t id;
    PanelsTable* table;
};

struct ImportTableRecord {
    // The table pointer is of no use until the host has filled it in, so no host function can be
    // called through it earlier, such as from a static constructor.
    ImportEntry panels;  // id 0x0F, table written by the host at load
    ImportEntry end;
};

inline constexpr int32_t kPanelsImportId = 0x0F;
inline constexpr int32_t kGaugeModuleId = 0x13;
inline constexpr uint32_t kLinkageVersion = 0x0800;

// N is the number of gauges and the array has one slot more. An initializer that lists N gauges
// leaves the last slot null, which ends the list; a null placed earlier would hide the gauges
// after it.
template <size_t N>
struct LinkageRecord {
    int32_t module_id;
    VoidRoutine module_init;
    VoidRoutine module_deinit;
    uint32_t module_flags;
    uint32_t module_priority;
    uint32_t module_version;
    GaugeHeader* gauges[N + 1];  // null-terminated
};

// The simulator's GPS data block ("FS2002 GPS DATA").
struct Sif48 {
    // Whole part and fraction are separate members: integer 5 with fraction 32768 stands for 5.5,
    // as the fraction counts 65536ths.
    uint16_t pad;
    uint16_t fraction;
    int32_t integer;
};

// Has the size of Sif48, but its high word is unsigned, so a conversion written for one does not
// fit the other.
struct Angl48 {
    uint16_t pad;
    uint16_t low;
    uint32_t high;
};

struct LatLonAlt {
    Sif48 lat;
    Angl48 lon;
    Sif48 alt;
};

struct GpsWpInfo {
    uint32_t dwSize;
    uint32_t lReserved1;
    LatLonAlt vPosition;
    double dHeading;
    double dSpeed;
    double dAltitude;
    // Eight bytes with no promise of a terminator. Read it with a bound: copy_bounded with src_max
    // 8 stops before a ninth byte.
    char szName[8];
};

struct GpsInfo {
    uint32_t dwSize;
    uint32_t dwUpdateRequest;
    LatLonAlt vPosition;
    double dMagvar;
    double dGroundSpeed;
    double dGroundHeading;
    double dGroundTrack;
    uint32_t bIsFlightPlanAvailable;
    uint32_t bIsActiveWaypoint;
    uint32_t bIsDirectTo;
    uint32_t lNextWp;
    LatLonAlt vWpNext;
    LatLonAlt vWpPrevious;
    double dWpDistance;
    double dWpBearing;
    double dWpCrossTrk;
    double dWpReqHeading;
    double dAPHeading;
    uint32_t lWpCounts;
    // The waypoints lie outside this record. lWpCounts bounds the index, so check it, and this
    // pointer, before reading an entry.
    GpsWpInfo* pWpData;
};

#if defined(ORVA_PANEL_PACKED)
#pragma pack(pop)
#endif

// Layout checks. Pointers are 4 bytes only in the 32-bit build, which is the one the simulator
// loads; sizes that hold no pointer are checked in every build.
static_assert(sizeof(PixPoint) == 8);
static_assert(sizeof(UniversalVar) == 8);
static_assert(sizeof(Nonlinearity) == 24);
static_assert(sizeof(LatLonAlt) == 24);
static_assert(sizeof(SeqRec) == 12);

#if defined(__i386__) || defined(_M_IX86)
// Fails if the packing is lost and doubles align to 8, as var_value would then start at 16 instead
// of 12. The element records embed this one, so their offsets depend on it.
static_assert(sizeof(ModuleVar) == 28);
static_assert(offsetof(ModuleVar, var_value) == 12);
static_assert(offsetof(ModuleVar, var_old) == 20);
static_assert(sizeof(Image) == 32);
static_assert(sizeof(ImageSet) == 16);
static_assert(sizeof(FailureRecord) == 12);
static_assert(sizeof(ImportTableRecord) == 16);
// 24 bytes of header and 42 pointers, for 41 gauges and the closing null: 192 bytes.
static_assert(sizeof(LinkageRecord<41>) == 24 + 4 * 42);
static_assert(sizeof(PanelsTable) == 328);
static_assert(offsetof(PanelsTable, element_list_query) == 96);
static_assert(offsetof(PanelsTable, element_list_kill) == 124);
static_assert(offsetof(PanelsTable, trigger_key_event) == 144);
static_assert(offsetof(PanelsTable, initialize_var) == 152);
static_assert(offsetof(PanelsTable, initialize_var_by_name) == 156);
static_assert(offsetof(PanelsTable, lookup_var) == 160);

static_assert(sizeof(GaugeHeader) == 252);
static_assert(offsetof(GaugeHeader, size_x_mm) == 44);
static_assert(offsetof(GaugeHeader, position) == 68);
static_assert(offsetof(GaugeHeader, mouse_rect) == 80);
static_assert(offsetof(GaugeHeader, gauge_callback) == 84);
static_assert(offsetof(GaugeHeader, parameters) == 92);
static_assert(offsetof(GaugeHeader, size) == 108);
static_assert(offsetof(GaugeHeader, user_area) == 116);
static_assert(offsetof(GaugeHeader, flags) == 196);
static_assert(offsetof(GaugeHeader, guid) == 204);

static_assert(sizeof(ElementHeader) == 60);
static_assert(offsetof(ElementHeader, gauge_header) == 32);
static_assert(offsetof(ElementHeader, next_element) == 40);
static_assert(offsetof(ElementHeader, image_flags) == 48);

static_assert(sizeof(ElementStatic) == 96);
static_assert(offsetof(ElementStatic, hdc) == 80);
static_assert(offsetof(ElementStatic, hbmp) == 84);

static_assert(sizeof(ElementNeedle) == 236);
static_assert(offsetof(ElementNeedle, source_var) == 60);
static_assert(offsetof(ElementNeedle, nonlinearity_table) == 112);
static_assert(offsetof(ElementNeedle, nonlinearity_table_size) == 116);
static_assert(offsetof(ElementNeedle, max_degrees_per_tick) == 120);
static_assert(offsetof(ElementNeedle, theta) == 140);
static_assert(offsetof(ElementNeedle, save_position) == 216);
static_assert(offsetof(ElementNeedle, update_cb) == 224);

static_assert(sizeof(ElementString) == 324);
static_assert(offsetof(ElementString, source_var) == 60);
static_assert(offsetof(ElementString, string) == 184);
static_assert(offsetof(ElementString, img_size) == 192);
static_assert(offsetof(ElementString, fg_color) == 208);
static_assert(offsetof(ElementString, bg_color) == 212);
static_assert(offsetof(ElementString, hilite_color) == 216);
static_assert(offsetof(ElementString, font_name) == 248);
static_assert(offsetof(ElementString, font_weight) == 280);
static_assert(offsetof(ElementString, font_charset) == 284);
static_assert(offsetof(ElementString, draw_text_flags) == 288);
static_assert(offsetof(ElementString, max_string_length) == 292);
static_assert(offsetof(ElementString, sel_str) == 296);
static_assert(offsetof(ElementString, char_height) == 308);
static_assert(offsetof(ElementString, update_cb) == 312);
static_assert(offsetof(ElementString, user_color) == 320);

static_assert(sizeof(ElementSlider) == 192);
static_assert(offsetof(ElementSlider, scale_x) == 92);
static_assert(offsetof(ElementSlider, source_var_y) == 104);
static_assert(offsetof(ElementSlider, scale_y) == 136);
static_assert(offsetof(ElementSlider, update_x_cb) == 168);
static_assert(offsetof(ElementSlider, update_y_cb) == 172);

static_assert(sizeof(ElementIcon) == 140);
static_assert(offsetof(ElementIcon, switch_type) == 92);
static_assert(offsetof(ElementIcon, scale) == 100);
static_assert(offsetof(ElementIcon, offset) == 108);
static_assert(offsetof(ElementIcon, num_icons) == 112);
static_assert(offsetof(ElementIcon, update_cb) == 132);

static_assert(sizeof(ElementMovingImage) == 268);
static_assert(offsetof(ElementMovingImage, min_x) == 92);
static_assert(offsetof(ElementMovingImage, source_var_y) == 112);
static_assert(offsetof(ElementMovingImage, min_y) == 144);
static_assert(offsetof(ElementMovingImage, scale_x) == 164);
static_assert(offsetof(ElementMovingImage, image_data) == 204);
static_assert(offsetof(ElementMovingImage, update_x_cb) == 244);
static_assert(offsetof(ElementMovingImage, update_y_cb) == 248);

static_assert(sizeof(ElementSprite) == 352);
static_assert(offsetof(ElementSprite, scale_x) == 92);
static_assert(offsetof(ElementSprite, source_var_y) == 100);
static_assert(offsetof(ElementSprite, source_var_0) == 140);
static_assert(offsetof(ElementSprite, scale_0) == 172);
static_assert(offsetof(ElementSprite, texture_scale_x) == 180);
static_assert(offsetof(ElementSprite, update_x_cb) == 316);
static_assert(offsetof(ElementSprite, update_0_cb) == 324);

static_assert(sizeof(MouseRect) == 44);
static_assert(offsetof(MouseRect, cursor) == 20);
static_assert(offsetof(MouseRect, help_id) == 24);
static_assert(offsetof(MouseRect, mouse_flags) == 28);
static_assert(offsetof(MouseRect, event_id) == 32);
static_assert(offsetof(MouseRect, mouse_function) == 36);

// Two words and a 24-byte position put dMagvar at 32; the count and the waypoint pointer fill the
// last 8 of the 176 bytes.
static_assert(sizeof(GpsInfo) == 176);
static_assert(offsetof(GpsInfo, dMagvar) == 32);
static_assert(offsetof(GpsInfo, lWpCounts) == 168);
static_assert(offsetof(GpsInfo, pWpData) == 172);
static_assert(sizeof(GpsWpInfo) == 64);
static_assert(offsetof(GpsWpInfo, szName) == 56);
#endif

}  // namespace orva::panel
