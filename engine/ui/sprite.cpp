/*
 * Builds a Sprite from a JSON object and refuses unknown, conflicting or out-of-range data. The
 * keys are checked first, then the choice of shape or glyph, and then the optional fields, because
 * corner and thickness are valid only for certain shapes. The steps after a Fail() count on it not
 * returning.
 */
#include "engine/ui/sprite.h"

#include <filesystem>

namespace cv {

namespace {

// One UTF-8 character, or 0 when `s` is not exactly one valid character.
char32_t SingleCodepoint(const std::string& s) {
    if (s.empty()) return 0;
    auto b = static_cast<unsigned char>(s[0]);
    // The high bits of the first byte give the length: 0 one byte, 110 two, 1110 three, 11110
    // four. A continuation byte in first place fits none of them.
    size_t len = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 0;
    if (len == 0 || s.size() != len) return 0;
    // Keeps the payload bits of the first byte; each further byte adds six. For ★, bytes E2 98 85,
    // this goes 0x2, 0x98, 0x2605.
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < len; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // Continuation bytes must start with the bits 10.
        if ((c >> 6) != 0x2) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromJson(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("a sprite object with \"shape\" or \"glyph\"", j);
    // Refusing unknown keys keeps a misspelt optional key from silently leaving its default in
    // place.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "shape" && k != "glyph" && k != "color" && k != "size" && k != "corner" &&
            k != "thickness")
            ctx.Child(k).Fail("unknown key \"" + k + "\" in a sprite");
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::filesystem::path(ctx.file()).stem().string();
    bool has_shape = j.contains("shape"), has_glyph = j.contains("glyph");
    // Equal flags mean that both keys are present or neither is.
    if (has_shape == has_glyph) ctx.Fail("exactly one of \"shape\" and \"glyph\"", j);
    if (has_shape) {
        const Json& sh = j["shape"];
        std::string n = sh.is_string() ? sh.get<std::string>() : "";
        if (n == "rect")
            s->shape = Shape::Rect;
        else if (n == "roundedRect")
            s->shape = Shape::RoundedRect;
        else if (n == "circle")
            s->shape = Shape::Circle;
        else if (n == "ring")
            s->shape = Shape::Ring;
        else if (n == "triangle")
            s->shape = Shape::Triangle;
        else if (n == "padlock")
            s->shape = Shape::Padlock;
        else
            ctx.Child("shape").Fail("rect, roundedRect, circle, ring, triangle or padlock", sh);
    } else {
        s->kind = Kind::Glyph;
        const Json& g = j["glyph"];
        s->codepoint = g.is_string() ? SingleCodepoint(g.get<std::string>()) : 0;
        // 0 marks an invalid character, so a string holding just the NUL character is refused too.
        if (!s->codepoint) ctx.Child("glyph").Fail("a string of one character", g);
        s->glyph = g.get<std::string>();
    }
    if (j.contains("color")) ReadField(j["color"], s->color, ctx.Child("color"));
    if (j.contains("size")) {
        ReadField(j["size"], s->size, ctx.Child("size"));
        // Written as a negation so that NaN fails as well.
        if (!(s->size.x > 0 && s->size.y > 0))
            ctx.Child("size").Fail("a positive width and height", j["size"]);
    }
    if (j.contains("corner")) {
        ReadField(j["corner"], s->corner, ctx.Child("corner"));
        if (s->shape != Shape::RoundedRect || s->kind != Kind::Shape)
            ctx.Child("corner").Fail("\"corner\" only with the shape roundedRect");
        if (!(s->corner >= 0)) ctx.Child("corner").Fail("a radius >= 0", j["corner"]);
    }
    if (s->shape == Shape::Ring && s->kind == Kind::Shape) {
        // The default is set only for rings, so a ring without the key passes the range check and
        // other sprites keep 0.
        s->thickness = 0.25f;
        if (j.contains("thickness"))
            ReadField(j["thickness"], s->thickness, ctx.Child("thickness"));
        if (!(s->thickness > 0 && s->thickness <= 1))
            ctx.Child("thickness")
                .Fail("a share of the radius in (0, 1]", j.value("thickness", Json()));
    } else if (j.contains("thickness")) {
        ctx.Child("thickness").Fail("\"thickness\" only with the shape ring");
    }
    return s;
}

}  // namespace cv
