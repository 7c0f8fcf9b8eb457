// The drawing facade on real GDI: the drawing surface's context is the host's HDC.
#include <windows.h>

#include "platform/platform.h"

namespace orva::platform {

namespace {

HDC hdc_of(DrawContext dc) { return static_cast<HDC>(dc); }

}  // namespace

// Styles other than dash and dot give a solid pen. The mask clears the top byte, which GDI reads
// as a palette selector rather than colour: 0xFF0000FF becomes 0x000000FF, plain red. GDI draws
// dashes and dots only for pens up to one unit wide; wider ones come out solid.
DrawObject create_pen(PenStyle style, int32_t width, uint32_t colour) {
    int gdi_style = PS_SOLID;
    if (style == PenStyle::dash) gdi_style = PS_DASH;
    if (style == PenStyle::dot) gdi_style = PS_DOT;
    return CreatePen(gdi_style, width, static_cast<COLORREF>(colour & 0x00FFFFFFu));
}

// A positive height is the cell height, a negative one the character height, as CreateFont defines
// it. A zero width lets GDI choose one that suits the height.
DrawObject create_font(int32_t height, int32_t weight, const char* face) {
    // Every attribute but height, weight and face zero, as the display gauges create their fonts.
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face != nullptr ? face : "");
}

DrawObject stock_object(StockObject which) {
    // The starting value covers a number outside the enumeration, which matches no case.
    int id = WHITE_BRUSH;
    switch (which) {
        case StockObject::white_brush: id = WHITE_BRUSH; break;
        case StockObject::black_brush: id = BLACK_BRUSH; break;
        case StockObject::hollow_brush: id = HOLLOW_BRUSH; break;
        case StockObject::white_pen: id = WHITE_PEN; break;
        case StockObject::black_pen: id = BLACK_PEN; break;
    }
    return GetStockObject(id);
}

// Returns the object that was selected before. The caller needs it to select back before deleting
// its own object, since GDI does not delete a pen, brush or font that is still selected.
DrawObject select_object(DrawContext dc, DrawObject object) {
    if (dc == nullptr || object == nullptr) return nullptr;
    return SelectObject(hdc_of(dc), static_cast<HGDIOBJ>(object));
}

void delete_object(DrawObject object) {
    if (object != nullptr) DeleteObject(static_cast<HGDIOBJ>(object));  // stock objects: no effect
}

uint32_t set_text_colour(DrawContext dc, uint32_t colour) {
    // The same value SetTextColor returns on failure, so callers have one error value to test.
    if (dc == nullptr) return CLR_INVALID;
    return SetTextColor(hdc_of(dc), static_cast<COLORREF>(colour & 0x00FFFFFFu));
}

int32_t set_background_mode(DrawContext dc, int32_t mode) {
    // 0 is also SetBkMode's failure result.
    if (dc == nullptr) return 0;
    return SetBkMode(hdc_of(dc), mode);
}

void move_to(DrawContext dc, int32_t x, int32_t y) {
    if (dc != nullptr) MoveToEx(hdc_of(dc), x, y, nullptr);
}

void line_to(DrawContext dc, int32_t x, int32_t y) {
    if (dc != nullptr) LineTo(hdc_of(dc), x, y);
}

// Outlined with the current pen and filled with the current brush. The right and bottom edges are
// excluded: (0, 0, 10, 10) covers pixels 0 to 9 each way.
void rectangle(DrawContext dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (dc != nullptr) Rectangle(hdc_of(dc), left, top, right, bottom);
}

void ellipse(DrawContext dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (dc != nullptr) Ellipse(hdc_of(dc), left, top, right, bottom);
}

// Uses the brush passed in and ignores the selected one. Right and bottom are excluded here too.
void fill_rect(DrawContext dc, const Rect& r, DrawObject brush) {
    if (dc == nullptr || brush == nullptr) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    FillRect(hdc_of(dc), &rc, static_cast<HBRUSH>(brush));
}

// The box is copied in and back out because DrawText changes it when flags contain DT_CALCRECT: it
// then measures the text and draws nothing. A length of -1 means the text is null-terminated.
int32_t draw_text(DrawContext dc, const char* text, int32_t length, Rect* r, uint32_t flags) {
    if (dc == nullptr || text == nullptr || r == nullptr) return 0;
    RECT rc{r->left, r->top, r->right, r->bottom};
    const int result = DrawTextA(hdc_of(dc), text, length, &rc, flags);
    r->left = rc.left;
    r->top = rc.top;
    r->right = rc.right;
    r->bottom = rc.bottom;
    return result;
}

// Takes the size from the bitmap selected into the context. The height is made positive, and the
// outputs stay untouched on failure.
bool surface_size(DrawContext dc, int32_t* width, int32_t* height) {
    if (dc == nullptr || width == nullptr || height == nullptr) return false;
    HGDIOBJ bitmap = GetCurrentObject(hdc_of(dc), OBJ_BITMAP);
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return false;
    *width = info.bmWidth;
    *height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    return true;
}

}  // namespace orva::platform
