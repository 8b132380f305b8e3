/*
 * Reads a TrueType file into memory, lets stb_truetype answer metric and glyph questions from it,
 * and places lines of text in a rectangle. Load fills the Impl that the other members read, and
 * nothing here changes it afterwards. Text goes through DecodeUtf8 first; MeasureWidth and Layout
 * then add up Advance and Kerning, both scaled from font units to pixels on each call. Layout
 * returns only pens on the baseline with y up, while Rasterize makes the coverage of one glyph
 * with y down, so drawing has to combine the two.
 */
#include "engine/render/gl/font.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include <stb/stb_truetype.h>

#include "engine/core/log.h"

namespace cv {

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    // With 2048 units per em, size 32 scales by 1/64, and an advance of 1024 units becomes 16
    // pixels.
    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = b;
        if (b >= 0x80) {
            if ((b >> 5) == 0x6) {
                extra = 1, cp = b & 0x1F;
            } else if ((b >> 4) == 0xE) {
                extra = 2, cp = b & 0x0F;
            } else if ((b >> 3) == 0x1E) {
                extra = 3, cp = b & 0x07;
            } else {
                // So large that the bounds test below fails, which sends the byte to U+FFFD.
                extra = s.size();  // a stray continuation byte
            }
        }
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            // Six bits per byte: E2 82 AC starts as 0x02, becomes 0x82 and then 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so E2 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be read";
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    f->impl_->data.assign(std::istreambuf_iterator<char>(in), {});
    const unsigned char* d = f->impl_->data.data();
    int offset = f->impl_->data.size() > 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, d, offset)) {
        if (error) *error = file.string() + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent,
                          &f->impl_->lineGap);
    return f;
}

std::shared_ptr<const Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<const Font> font;
    // A failed load is remembered as well: later calls return null without another try or log
    // line.
    std::call_once(once, [] {
        std::string err;
        font = Load(kDefaultPath, &err);
        if (!font) Log::Error("font: {} (install fonts-dejavu-core)", err);
    });
    return font;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

float Font::Ascent(float size) const {
    return float(impl_->ascent) * impl_->Scale(size);
}

float Font::LineHeight(float size) const {
    // The descent is negative below the baseline, so subtracting it adds to the height.
    return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(char32_t cp, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &adv, &lsb);
    return float(adv) * impl_->Scale(size);
}

float Font::Kerning(char32_t a, char32_t b, float size) const {
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b))) * impl_->Scale(size);
}

bool Font::HasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

GlyphBitmap Font::Rasterize(char32_t cp, float size) const {
    GlyphBitmap g;
    float s = impl_->Scale(size);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, int(cp), s, s, &x0, &y0, &x1, &y1);
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.xoff = x0;
    g.yoff = y0;
    // A space has an empty box and returns with no coverage.
    if (g.width == 0 || g.height == 0) return g;
    g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
    stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, s, s,
                              int(cp));
    return g;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float best = 0, w = 0;
    char32_t prev = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\n') {
            best = std::max(best, w);
            w = 0;
            // No kerning across a line break.
            prev = 0;
            continue;
        }
        if (prev) w += Kerning(prev, cp, size);
        w += Advance(cp, size);
        prev = cp;
    }
    return std::max(best, w);
}

std::vector<PlacedGlyph> Font::Layout(std::string_view utf8, float size, Rect rect, TextHAlign h,
                                      TextVAlign v, bool wrap) const {
    struct Line {
        std::u32string text;
        float width = 0;
    };
    std::vector<Line> lines;
    auto widthOf = [&](const std::u32string& t) {
        float w = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (i) w += Kerning(t[i - 1], t[i], size);
            w += Advance(t[i], size);
        }
        return w;
    };
    std::u32string all = DecodeUtf8(utf8);
    size_t start = 0;
    // The <= lets empty text, or text ending in '\n', still produce a last empty line, which
    // counts in the block height.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        if (!wrap || rect.width <= 0 || widthOf(para) <= rect.width) {
            lines.push_back({para, widthOf(para)});
        } else {
            // Greedy word wrap; a word longer than the line stays whole.
            std::u32string cur;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(U' ', i);
                if (sp == std::u32string::npos) sp = para.size();
                std::u32string word = para.substr(i, sp - i);
                std::u32string trial = cur.empty() ? word : cur + U' ' + word;
                // With room for two words, "aa bb cc" gives "aa bb" here and leaves "cc" for the
                // push after the loop. An empty cur takes any word, however wide, so no empty line
                // comes before a long one.
                if (!cur.empty() && widthOf(trial) > rect.width) {
                    lines.push_back({cur, widthOf(cur)});
                    cur = word;
                } else {
                    cur = trial;
                }
                i = sp + 1;
            }
            lines.push_back({cur, widthOf(cur)});
        }
        start = end + 1;
    }
    float lh = LineHeight(size);
    float blockH = lh * float(lines.size());
    float top = rect.y + rect.height;  // y up
    // For a rectangle 100 pixels high at y 0 and a block of 40, top is 100, 70 or 40 for Top,
    // Middle and Bottom.
    if (v == TextVAlign::Middle) top = rect.y + rect.height * 0.5f + blockH * 0.5f;
    if (v == TextVAlign::Bottom) top = rect.y + blockH;
    std::vector<PlacedGlyph> out;
    float baseline = top - Ascent(size);
    for (const Line& line : lines) {
        float x = rect.x;
        if (h == TextHAlign::Center) x = rect.x + (rect.width - line.width) * 0.5f;
        if (h == TextHAlign::Right) x = rect.x + rect.width - line.width;
        for (size_t i = 0; i < line.text.size(); ++i) {
            if (i) x += Kerning(line.text[i - 1], line.text[i], size);
            out.push_back({line.text[i], {x, baseline}});
            x += Advance(line.text[i], size);
        }
        baseline -= lh;
    }
    return out;
}

}  // namespace cv
