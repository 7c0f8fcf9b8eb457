// The posix drawing port: the GDI subset of platform.h on a posix::Surface, drawn by the shared
// software rasteriser and logged call by call. Pens, brushes and fonts come from a fixed pool, so
// nothing is allocated while a gauge draws.
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/surface.h"
#include "raster/font.h"
#include "raster/raster.h"

namespace orva::platform {

namespace {

using posix::DrawCall;
using posix::DrawOp;
using posix::Surface;

// free must stay 0: the zero-initialised pool then starts with every slot available. The other
// numbers also reach the log, as the first argument of a select_object entry.
enum class Kind : int32_t { free = 0, pen = 1, brush = 2, font = 3 };

constexpr uint32_t kObjectMagic = 0x4A424F44u;  // "DOBJ"

// One layout serves all three kinds; kind tells which fields have meaning, and the rest stay zero.
// A DrawObject handle is a plain pointer to one of these.
struct Object {
    uint32_t magic;
    Kind kind;
    bool stock;
    // pen
    int32_t pen_style;  // -1: null pen
    int32_t pen_width;
    uint32_t colour;  // pen or brush colour, COLORREF
    bool hollow;      // brush that fills nothing
    // font
    int32_t font_height;
    int32_t font_weight;
    char face[32];
};

// pen_style stays 0 from the cleared object, which makes the stock pens solid.
constexpr Object make_stock_pen(uint32_t colour) {
    Object o{};
    o.magic = kObjectMagic;
    o.kind = Kind::pen;
    o.stock = true;
    o.pen_width = 1;
    o.colour = colour;
    return o;
}
constexpr Object make_stock_brush(uint32_t colour, bool hollow) {
    Object o{};
    o.magic = kObjectMagic;
    o.kind = Kind::brush;
    o.stock = true;
    o.colour = colour;
    o.hollow = hollow;
    return o;
}

Object g_white_brush = make_stock_brush(0xFFFFFF, false);
Object g_black_brush = make_stock_brush(0x000000, false);
Object g_hollow_brush = make_stock_brush(0x000000, true);
Object g_white_pen = make_stock_pen(0xFFFFFF);
Object g_black_pen = make_stock_pen(0x000000);
// What a fresh context holds before anything is selected into it: the black pen, the white brush
// and this font (the defaults of `State`), so that putting the first selection back works.
constexpr Object make_stock_font() {
    Object o{};
    o.magic = kObjectMagic;
    o.kind = Kind::font;
    o.stock = true;
    o.font_height = 16;
    o.font_weight = 400;
    const char face[] = "Tahoma";
    // sizeof face counts the terminator, so seven bytes are copied for the six letters.
    for (size_t i = 0; i < sizeof face; ++i) o.face[i] = face[i];
    return o;
}
Object g_system_font = make_stock_font();

constexpr int kPoolSize = 128;
Object g_pool[kPoolSize];

// Takes the first free slot and clears it whole, so nothing of its former occupant shows through.
// A deleted handle's address can therefore come back as a different object, and handles must not
// be used after delete_object.
Object* new_object(Kind kind) {
    for (Object& o : g_pool) {
        if (o.kind == Kind::free) {
            o = Object{};
            o.magic = kObjectMagic;
            o.kind = kind;
            return &o;
        }
    }
    return nullptr;  // pool exhausted: the caller gets no object, as a failing CreatePen
}

// The kind check also turns away deleted objects: their magic stays, but their kind is free.
const Object* as_object(DrawObject p, Kind kind) {
    const auto* o = static_cast<const Object*>(p);
    if (o == nullptr || o->magic != kObjectMagic || o->kind != kind) return nullptr;
    return o;
}

// The drawing calls that take a context pass through this check and do nothing when it gives null.
// Pixels are required even for a surface whose no_pixels flag is set.
Surface* as_surface(DrawContext dc) {
    auto* s = static_cast<Surface*>(dc);
    if (s == nullptr || s->magic != posix::kSurfaceMagic || s->version != posix::kSurfaceVersion) return nullptr;
    if (s->pixels == nullptr || s->width <= 0 || s->height <= 0 || s->stride < s->width) return nullptr;
    return s;
}

raster::Canvas canvas_of(const Surface& s) { return {s.pixels, s.width, s.height, s.stride}; }

// The state of a surface with its defaults resolved.
struct State {
    int32_t pen_style = 0;
    int32_t pen_width = 1;
    uint32_t pen_colour = 0;
    bool brush_hollow = false;
    uint32_t brush_colour = 0xFFFFFF;
    int32_t font_height = 16;
    int32_t font_weight = 400;
    const char* face = "Tahoma";
};

// Worked out afresh for each call instead of being cached, so a selected object that has since
// been deleted falls back to the default while its slot is free. face may point into the font
// object, so a State should not outlive the call that made it.
State state_of(const Surface& s) {
    State st;
    if (const Object* p = as_object(s.pen, Kind::pen)) {
        st.pen_style = p->pen_style;
        st.pen_width = p->pen_width;
        st.pen_colour = p->colour;
    }
    if (const Object* b = as_object(s.brush, Kind::brush)) {
        st.brush_hollow = b->hollow;
        st.brush_colour = b->colour;
    }
    if (const Object* f = as_object(s.font, Kind::font)) {
        st.font_height = f->font_height;
        st.font_weight = f->font_weight;
        st.face = f->face;
    }
    return st;
}

raster::Pen pen_of(const Surface& s, const State& st) {
    raster::Pen pen;
    pen.none = st.pen_style < 0;
    pen.style = st.pen_style < 0 ? 0 : st.pen_style;
    // Limits only what is rasterised: a pen made 200 wide draws 64 wide, while its log entry still
    // says 200.
    pen.width = st.pen_width < 1 ? 1 : (st.pen_width > 64 ? 64 : st.pen_width);
    pen.colour = raster::from_colorref(st.pen_colour);
    pen.gap_opaque = s.background_mode == kBackgroundOpaque;
    pen.gap_colour = raster::from_colorref(s.background_colour);
    return pen;
}

// Records the call together with the state in force at that moment, so functions that change state
// call this after the change. A missing or full log only raises log_dropped, and drawing carries
// on. The entry is returned so that fill_rect and draw_text can add what the surface state does
// not hold; they must allow for null.
DrawCall* log_call(Surface& s, DrawOp op, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (s.log == nullptr || s.log_count >= s.log_capacity) {
        ++s.log_dropped;
        return nullptr;
    }
    DrawCall& call = s.log[s.log_count++];
    // Clearing first matters for font_face: strncpy below writes at most all but its last byte,
    // and that byte has to be zero already.
    call = DrawCall{};
    call.op = op;
    call.a = a;
    call.b = b;
    call.c = c;
    call.d = d;
    const State st = state_of(s);
    call.pen_colour = st.pen_colour;
    call.pen_style = st.pen_style;
    call.pen_width = st.pen_width;
    call.brush_colour = st.brush_colour;
    call.brush_hollow = st.brush_hollow ? 1 : 0;
    call.text_colour = s.text_colour;
    call.background_mode = s.background_mode;
    call.font_height = st.font_height;
    call.font_weight = st.font_weight;
    std::strncpy(call.font_face, st.face, sizeof call.font_face - 1);
    return &call;
}

}  // namespace

DrawObject create_pen(PenStyle style, int32_t width, uint32_t colour) {
    Object* o = new_object(Kind::pen);
    if (o == nullptr) return nullptr;
    const auto st = static_cast<int32_t>(style);
    // Any other style value becomes a solid pen.
    o->pen_style = (st == 0 || st == 1 || st == 2) ? st : 0;
    o->pen_width = width < 1 ? 1 : width;
    // Drops the top byte, keeping the 0x00BBGGRR form.
    o->colour = colour & 0x00FFFFFFu;
    return o;
}

DrawObject create_font(int32_t height, int32_t weight, const char* face) {
    Object* o = new_object(Kind::font);
    if (o == nullptr) return nullptr;
    o->font_height = height;
    o->font_weight = weight;
    if (face != nullptr) {
        size_t i = 0;
        // Leaves room for the terminator: a face name longer than 31 characters is cut to 31.
        for (; i + 1 < sizeof o->face && face[i] != '\0'; ++i) o->face[i] = face[i];
        o->face[i] = '\0';
    }
    return o;
}

DrawObject stock_object(StockObject which) {
    switch (which) {
        case StockObject::white_brush: return &g_white_brush;
        case StockObject::black_brush: return &g_black_brush;
        case StockObject::hollow_brush: return &g_hollow_brush;
        case StockObject::white_pen: return &g_white_pen;
        case StockObject::black_pen: return &g_black_pen;
    }
    return nullptr;
}

// The surface keeps just the pointer; the caller still owns the object and has to delete it. When
// nothing was selected yet, the matching default comes back instead of null, so null always means
// that the selection was refused.
DrawObject select_object(DrawContext dc, DrawObject object) {
    Surface* s = as_surface(dc);
    const auto* o = static_cast<const Object*>(object);
    if (s == nullptr || o == nullptr || o->magic != kObjectMagic) return nullptr;
    void* previous = nullptr;
    switch (o->kind) {
        case Kind::pen: previous = s->pen != nullptr ? s->pen : &g_black_pen; s->pen = object; break;
        case Kind::brush: previous = s->brush != nullptr ? s->brush : &g_white_brush; s->brush = object; break;
        case Kind::font: previous = s->font != nullptr ? s->font : &g_system_font; s->font = object; break;
        // A deleted object still carries the magic but has kind free, so it ends here and the
        // selection stays as it was.
        default: return nullptr;
    }
    log_call(*s, DrawOp::select_object, static_cast<int32_t>(o->kind), 0, 0, 0);
    return previous;
}

void delete_object(DrawObject object) {
    auto* o = static_cast<Object*>(object);
    if (o == nullptr || o->magic != kObjectMagic || o->stock) return;
    // Only pool slots can be released; the address range test comes on top of the stock flag.
    if (o < g_pool || o >= g_pool + kPoolSize) return;
    // Changing the kind is enough to release the slot, as new_object clears the remaining fields
    // on reuse.
    o->kind = Kind::free;
}

int32_t posix_live_draw_objects() {
    int32_t n = 0;
    for (const Object& o : g_pool) n += o.kind != Kind::free ? 1 : 0;
    return n;
}

uint32_t set_text_colour(DrawContext dc, uint32_t colour) {
    Surface* s = as_surface(dc);
    if (s == nullptr) return 0xFFFFFFFFu;  // CLR_INVALID
    const uint32_t previous = s->text_colour;
    s->text_colour = colour & 0x00FFFFFFu;
    log_call(*s, DrawOp::set_text_colour, 0, 0, 0, 0);
    return previous;
}

int32_t set_background_mode(DrawContext dc, int32_t mode) {
    Surface* s = as_surface(dc);
    // 0 is neither of the two modes, so a caller can tell a refusal from a previous mode.
    if (s == nullptr || (mode != kBackgroundTransparent && mode != kBackgroundOpaque)) return 0;
    const int32_t previous = s->background_mode;
    s->background_mode = mode;
    log_call(*s, DrawOp::set_background_mode, 0, 0, 0, 0);
    return previous;
}

void move_to(DrawContext dc, int32_t x, int32_t y) {
    Surface* s = as_surface(dc);
    if (s == nullptr) return;
    s->x = x;
    s->y = y;
    log_call(*s, DrawOp::move_to, x, y, 0, 0);
}

void line_to(DrawContext dc, int32_t x, int32_t y) {
    Surface* s = as_surface(dc);
    if (s == nullptr) return;
    // Logged before the position moves, since the entry holds both ends. After move_to(0,0), the
    // calls line_to(10,0) and line_to(10,5) log 0,0,10,0 and then 10,0,10,5.
    log_call(*s, DrawOp::line_to, s->x, s->y, x, y);
    if (s->no_pixels == 0) raster::line(canvas_of(*s), s->x, s->y, x, y, pen_of(*s, state_of(*s)));
    // The position advances even when no pixels are drawn, so the logged start points are the same
    // in both modes.
    s->x = x;
    s->y = y;
}

void rectangle(DrawContext dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Surface* s = as_surface(dc);
    if (s == nullptr) return;
    log_call(*s, DrawOp::rectangle, left, top, right, bottom);
    if (s->no_pixels != 0) return;
    const State st = state_of(*s);
    // A hollow brush turns the fill off, leaving the outline to the pen.
    raster::rectangle(canvas_of(*s), left, top, right, bottom, pen_of(*s, st), !st.brush_hollow,
                      raster::from_colorref(st.brush_colour));
}

void ellipse(DrawContext dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Surface* s = as_surface(dc);
    if (s == nullptr) return;
    log_call(*s, DrawOp::ellipse, left, top, right, bottom);
    if (s->no_pixels != 0) return;
    const State st = state_of(*s);
    raster::ellipse(canvas_of(*s), left, top, right, bottom, pen_of(*s, st), !st.brush_hollow,
                    raster::from_colorref(st.brush_colour));
}

void fill_rect(DrawContext dc, const Rect& r, DrawObject brush) {
    Surface* s = as_surface(dc);
    if (s == nullptr) return;
    // Logged before the brush is checked, so a call with an unusable brush leaves an entry but
    // paints nothing.
    DrawCall* call = log_call(*s, DrawOp::fill_rect, r.left, r.top, r.right, r.bottom);
    const Object* b = as_object(brush, Kind::brush);
    if (b == nullptr) return;
    if (call != nullptr) {
        // log_call filled in the selected brush, but this call paints with the one passed in,
        // which need not be selected.
        call->brush_colour = b->colour;
        call->brush_hollow = b->hollow ? 1 : 0;
    }
    if (!b->hollow && s->no_pixels == 0)
        raster::fill_rect(canvas_of(*s), r.left, r.top, r.right, r.bottom, raster::from_colorref(b->colour));
}

int32_t draw_text(DrawContext dc, const char* text, int32_t length, Rect* r, uint32_t flags) {
    Surface* s = as_surface(dc);
    if (s == nullptr || text == nullptr || r == nullptr) return 0;
    constexpr int32_t kMaxText = 4096;
    if (length < 0) {
        length = 0;
        while (length < kMaxText && text[length] != '\0') ++length;
    } else {
        // A given length is an upper limit: "ABC" with length 10 still counts 3. Both branches
        // stop at 4096 characters.
        int32_t n = 0;
        while (n < length && n < kMaxText && text[n] != '\0') ++n;
        length = n;
    }
    // Takes the rectangle as the caller passed it, before its right and bottom are updated below.
    DrawCall* call = log_call(*s, DrawOp::draw_text, r->left, r->top, r->right, r->bottom);
    if (call != nullptr) {
        call->flags = flags;
        // Only the log's copy is cut to 63 characters; the text drawn keeps its full length.
        const int32_t n = length < 63 ? length : 63;
        std::memcpy(call->text, text, static_cast<size_t>(n));
        call->text[n] = '\0';
    }
    // Without rasterising there is no measured result, so the rectangle's height stands in and r
    // is left unchanged: top 10 and bottom 30 return 20.
    if (s->no_pixels != 0) return r->bottom - r->top;
    const State st = state_of(*s);
    const raster::FontRef font = raster::find_font(raster::face_by_name(st.face), st.font_height, st.font_weight);
    raster::ClipRect box{r->left, r->top, r->right, r->bottom};
    const int32_t result =
        raster::draw_text_box(canvas_of(*s), font, text, length, &box, flags, raster::from_colorref(s->text_colour),
                              s->background_mode == kBackgroundOpaque, raster::from_colorref(s->background_colour));
    // draw_text_box gets the box by pointer and may alter it. Only right and bottom are handed
    // back; the caller's left and top stay as they were.
    r->right = box.right;
    r->bottom = box.bottom;
    return result;
}

bool surface_size(DrawContext dc, int32_t* width, int32_t* height) {
    Surface* s = as_surface(dc);
    // On failure neither output is written.
    if (s == nullptr || width == nullptr || height == nullptr) return false;
    *width = s->width;
    *height = s->height;
    return true;
}

}  // namespace orva::platform

extern "C" int32_t orva_posix_live_draw_objects() { return orva::platform::posix_live_draw_objects(); }
