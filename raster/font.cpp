/*
 * Measures and draws text from an embedded atlas of 4-bit coverage glyphs. find_font turns a face,
 * height and weight into a FontRef that points at one glyph table; text_width and draw_text_line
 * look characters up through it, and draw_text_box splits, measures and places lines on top of
 * those two. The atlas is checked once, on first use, and a failed check leaves the table null,
 * with which text measures 0 and no glyphs are drawn.
 */
#include "raster/font.h"

#include <cstring>

extern "C" const unsigned char orva_font_atlas[];
extern "C" const unsigned char orva_font_atlas_end[];

namespace orva::raster {

namespace {

constexpr int32_t kMinCell = 6;
constexpr int32_t kMaxCell = 40;
constexpr int32_t kCells = kMaxCell - kMinCell + 1;
constexpr uint32_t kFontRecord = 16;
constexpr uint32_t kGlyphRecord = 12;

// Assembled byte by byte, low byte first, so neither the alignment of the record nor the host's
// byte order matters.
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

const uint8_t* atlas() { return orva_font_atlas; }
size_t atlas_size() { return static_cast<size_t>(orva_font_atlas_end - orva_font_atlas); }

uint32_t glyph_count() { return u32(atlas() + 12); }

bool atlas_ok() {
    // A function-local static: the scan over the tables runs on the first call and later calls
    // reuse its result.
    static const bool ok = [] {
        const size_t n = atlas_size();
        if (n < 16 || std::memcmp(atlas(), "ORVF", 4) != 0 || u32(atlas() + 4) != 1) return false;
        const uint32_t fonts = u32(atlas() + 8);
        // 4 faces, 2 weights and 35 heights (6..40) make 280 fonts; the 98 glyphs are slots 0..97
        // of slot_of. Changing either set means changing the atlas too.
        if (fonts != 4u * 2u * kCells || glyph_count() != 98) return false;
        // Every glyph table and coverage block inside the atlas.
        for (uint32_t i = 0; i < fonts; ++i) {
            const uint8_t* fr = atlas() + 16 + kFontRecord * i;
            const uint32_t table = u32(fr + 8);
            if (table + kGlyphRecord * glyph_count() > n) return false;
            for (uint32_t g = 0; g < glyph_count(); ++g) {
                const uint8_t* gr = atlas() + table + kGlyphRecord * g;
                // Two pixels share a byte and each row starts on a new one, so a row 5 pixels wide
                // takes 3 bytes. draw_text_line must round the same way.
                const uint32_t bytes = ((gr[2] + 1u) / 2u) * gr[3];
                if (u32(gr + 8) + bytes > n) return false;
            }
        }
        return true;
    }();
    return ok;
}

// Atlas slot of a character: 32..126, then degree, plus-minus, middle dot; -1 for none.
int32_t slot_of(unsigned char ch) {
    if (ch >= 32 && ch <= 126) return ch - 32;
    if (ch == 176) return 95;
    if (ch == 177) return 96;
    if (ch == 183) return 97;
    return -1;
}

// Offsets are signed (0xFF is -1), and data_offset counts from the start of the atlas, not of the
// table. Bytes 6 and 7 are not read.
Glyph glyph_at(const uint8_t* table, int32_t slot) {
    const uint8_t* p = table + kGlyphRecord * static_cast<uint32_t>(slot);
    Glyph g{};
    g.x_offset = static_cast<int8_t>(p[0]);
    g.y_offset = static_cast<int8_t>(p[1]);
    g.width = p[2];
    g.height = p[3];
    g.advance = p[4];
    g.present = p[5];
    g.data_offset = u32(p + 8);
    return g;
}

const uint8_t* table_for(Face face, bool bold, int32_t cell) {
    // Fonts are ordered by face, then weight, then height: glass_gauge bold at cell 16 is (1 * 2 +
    // 1) * 35 + 10 = 115. The cell must already be clamped to 6..40, as find_font leaves it.
    const uint32_t index = (static_cast<uint32_t>(face) * 2u + (bold ? 1u : 0u)) * kCells + (cell - kMinCell);
    return atlas() + u32(atlas() + 16 + kFontRecord * index + 8);
}

// The glyph that a character is drawn with: its own, else the condensed face's (the
// seven-segment face has few letters), else '?'.
bool resolve(const FontRef& f, unsigned char ch, Glyph* out) {
    if (ch < 32) return false;  // control characters draw nothing
    int32_t slot = slot_of(ch);
    // Replaced before the lookup, so a character without a slot tries this font's own '?' first
    // and then the condensed face's.
    if (slot < 0) slot = '?' - 32;
    Glyph g = glyph_at(f.table, slot);
    if (g.present) {
        *out = g;
        return true;
    }
    if (f.face == Face::quartz) {
        g = glyph_at(table_for(Face::glass_gauge, f.bold, f.cell_height), slot);
        if (g.present) {
            *out = g;
            return true;
        }
    }
    // Reached when the character has a slot but no glyph was found for it. `out` is filled even if
    // '?' is absent too, so callers must go by the return value.
    g = glyph_at(f.table, '?' - 32);
    *out = g;
    return g.present != 0;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const char* a, const char* b) {
    // Ends at the first difference or shared terminator, so neither string is read past its end;
    // names alike in their first 32 characters count as equal.
    for (size_t i = 0; i < 32; ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

}  // namespace

bool font_atlas_available() { return atlas_ok(); }

Face face_by_name(const char* name) {
    if (name == nullptr) return Face::tahoma;
    if (same_name(name, "Quartz")) return Face::quartz;
    if (same_name(name, "Glass Gauge")) return Face::glass_gauge;
    if (same_name(name, "Lucida Console")) return Face::lucida_console;
    return Face::tahoma;
}

FontRef find_font(Face face, int32_t height, int32_t weight) {
    FontRef f;
    f.face = face;
    f.bold = weight >= 600;
    int32_t cell = height;
    if (height == 0) cell = 16;
    // Character height to cell height, rounded up: -12 gives (96 + 6) / 7 = 14. The cap keeps the
    // negation and the multiplication by 8 from overflowing.
    if (height < 0) cell = height < -(1 << 20) ? (1 << 20) : (-height * 8 + 6) / 7;
    if (cell < kMinCell) cell = kMinCell;
    if (cell > kMaxCell) cell = kMaxCell;
    f.cell_height = cell;
    // cell_height is already set here, so draw_text_box can still lay out line heights without an
    // atlas.
    if (!atlas_ok()) return f;
    const uint32_t index = (static_cast<uint32_t>(face) * 2u + (f.bold ? 1u : 0u)) * kCells + (cell - kMinCell);
    const uint8_t* fr = atlas() + 16 + kFontRecord * index;
    f.ascent = u16(fr + 4);
    f.table = atlas() + u32(fr + 8);
    return f;
}

int32_t text_width(const FontRef& f, const char* text, int32_t length) {
    if (f.table == nullptr || text == nullptr) return 0;
    int32_t w = 0;
    // `length` is an upper bound: a terminator ends the text earlier.
    for (int32_t i = 0; i < length && text[i] != '\0'; ++i) {
        Glyph g;
        if (resolve(f, static_cast<unsigned char>(text[i]), &g)) w += g.advance;
    }
    return w;
}

int32_t draw_text_line(const Canvas& c, const FontRef& f, const char* text, int32_t length, int32_t x, int32_t y,
                       uint32_t colour, const ClipRect& clip) {
    if (f.table == nullptr || text == nullptr) return 0;
    // The clip is cut to the canvas once, so the pixel loops test against a single box.
    const int32_t cl = clip.left < 0 ? 0 : clip.left;
    const int32_t ct = clip.top < 0 ? 0 : clip.top;
    const int32_t cr = clip.right > c.width ? c.width : clip.right;
    const int32_t cb = clip.bottom > c.height ? c.height : clip.bottom;
    int32_t pen = x;
    for (int32_t i = 0; i < length && text[i] != '\0'; ++i) {
        Glyph g;
        if (!resolve(f, static_cast<unsigned char>(text[i]), &g)) continue;
        const uint8_t* data = atlas() + g.data_offset;
        const int32_t row_bytes = (g.width + 1) / 2;
        for (int32_t gy = 0; gy < g.height; ++gy) {
            const int32_t py = y + g.y_offset + gy;
            if (py < ct || py >= cb) continue;
            for (int32_t gx = 0; gx < g.width; ++gx) {
                const int32_t px = pen + g.x_offset + gx;
                if (px < cl || px >= cr) continue;
                const uint8_t byte = data[gy * row_bytes + gx / 2];
                // The high half of a byte is the left pixel. Multiplying by 17 spreads 0..15 over
                // 0..255: 8 becomes 136 and 15 becomes 255, which blend treats as solid.
                const uint32_t nib = (gx % 2 == 0) ? (byte >> 4) : (byte & 0xF);
                if (nib != 0) blend(c, px, py, colour, nib * 17);
            }
        }
        // Moves on even when the whole glyph was clipped, so the returned advance matches
        // text_width for the same text.
        pen += g.advance;
    }
    return pen - x;
}

int32_t draw_text_box(const Canvas& c, const FontRef& font, const char* text, int32_t length, ClipRect* r,
                      uint32_t flags, uint32_t colour, bool opaque, uint32_t background) {
    // Here -1 does not mean "up to the terminator" as it does for DrawText; the caller passes the
    // real count, and the loops below read that many characters.
    if (text == nullptr || r == nullptr || length <= 0) return 0;
    constexpr uint32_t kCenter = 0x1, kRight = 0x2, kVCenter = 0x4, kBottom = 0x8, kSingle = 0x20, kNoClip = 0x100,
                       kCalcRect = 0x400, kNoPrefix = 0x800;
    // As DrawText: unless no-prefix, "&" marks the next character (shown without its underline
    // here) and "&&" shows one "&".
    constexpr int32_t kMaxText = 4096;
    char plain[kMaxText];
    if ((flags & kNoPrefix) == 0) {
        int32_t n = 0;
        for (int32_t i = 0; i < length && n < kMaxText; ++i) {
            // Stepping over the "&" copies whatever follows it: "A&B" becomes "AB" and "A&&B"
            // becomes "A&B". An "&" at the very end is dropped.
            if (text[i] == '&' && i + 1 < length) ++i;
            else if (text[i] == '&') continue;
            plain[n++] = text[i];
        }
        text = plain;
        // The copy carries no terminator, so from here on the length alone bounds it.
        length = n;
    }
    const int32_t cell = font.cell_height;
    const bool single = (flags & kSingle) != 0;
    auto is_break = [](char ch) { return ch == '\n' || ch == '\r'; };

    constexpr int32_t kMaxLines = 64;
    int32_t starts[kMaxLines], lengths[kMaxLines], widths[kMaxLines];
    int32_t lines = 0, widest = 0;
    // `<=` lets a closing break start one more, empty line: "A\n" counts as two. Lines past the
    // 64th are dropped.
    for (int32_t i = 0; i <= length && lines < kMaxLines;) {
        int32_t j = i;
        // Breaks stay inside a single line; resolve then skips them as control characters, without
        // width.
        if (single)
            j = length;
        else
            while (j < length && !is_break(text[j])) ++j;
        starts[lines] = i;
        lengths[lines] = j - i;
        widths[lines] = text_width(font, text + i, j - i);
        if (widths[lines] > widest) widest = widths[lines];
        ++lines;
        if (j >= length) break;
        // CR LF counts as one break, while a lone CR or LF is a break by itself.
        i = j + ((text[j] == '\r' && j + 1 < length && text[j + 1] == '\n') ? 2 : 1);
    }
    const int32_t total = lines * cell;
    int32_t top = r->top;
    if (single && (flags & kVCenter) != 0)
        top = r->top + (r->bottom - r->top - cell) / 2;  // as GDI: the halving truncates toward zero
    else if (single && (flags & kBottom) != 0)
        top = r->bottom - cell;
    // Must come before any drawing: this mode only measures. It returns the plain text height even
    // when vertical centring was asked for.
    if ((flags & kCalcRect) != 0) {
        r->right = r->left + widest;
        r->bottom = r->top + total;
        return total;
    }
    // No-clip lifts only the box's limit; the canvas edges still apply.
    const ClipRect clip = (flags & kNoClip) != 0 ? ClipRect{0, 0, c.width, c.height} : *r;
    for (int32_t k = 0; k < lines; ++k) {
        int32_t x = r->left;
        // A line wider than the box gets a negative offset and sticks out on both sides: width 30
        // in a box of 20 starts 5 pixels to the left.
        if ((flags & kCenter) != 0)
            x = r->left + (r->right - r->left - widths[k]) / 2;
        else if ((flags & kRight) != 0)
            x = r->right - widths[k];
        const int32_t y = top + k * cell;
        if (opaque) {
            // The background covers the line's own width and one cell height, not the whole box,
            // and goes down before the glyphs blend over it.
            const int32_t l = x > clip.left ? x : clip.left, t = y > clip.top ? y : clip.top;
            const int32_t rr = x + widths[k] < clip.right ? x + widths[k] : clip.right;
            const int32_t bb = y + cell < clip.bottom ? y + cell : clip.bottom;
            fill_rect(c, l, t, rr, bb, background);
        }
        draw_text_line(c, font, text + starts[k], lengths[k], x, y, colour, clip);
    }
    // A 16-pixel cell centred in a box 20 high starts at 2, so the result is 18, not 16.
    return (single && (flags & (kVCenter | kBottom)) != 0) ? top - r->top + cell : total;
}

}  // namespace orva::raster
