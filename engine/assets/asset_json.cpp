/*
 * Typed readers for the keys of a JSON object. The readers of optional keys look the key up, hand
 * back the fallback unchecked when it is absent, and otherwise test type and range before
 * converting. Failures inside a value go through the child context of its key, so the message
 * points at the value and not at the object around it. The code after a Fail call relies on that
 * call not returning.
 */
#include "engine/assets/asset_json.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

namespace cv::asset_json {

namespace {
std::string Range(float lo, float hi) {
    return fmt::format("a number from {} to {}", lo, hi);
}
// The separator goes in front of a name, and the last one gets " or ": three names a, b, c become
// "a", "b" or "c".
std::string Join(const std::vector<std::string_view>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) s += i + 1 == names.size() ? " or " : ", ";
        s += '"';
        s.append(names[i]);
        s += '"';
    }
    return s;
}
}  // namespace

void RequireObject(const Json& j, const LoadContext& ctx,
                   std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) ctx.Fail("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == it.key();
        if (!known) {
            std::string list;
            for (std::string_view a : allowed) {
                if (!list.empty()) list += ", ";
                list.append(a);
            }
            ctx.Child(it.key()).Fail("no key \"" + it.key() + "\" (known keys: " + list + ")");
        }
    }
}

float Number(const Json& j, std::string_view key, const LoadContext& ctx, float fallback, float lo,
             float hi) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    LoadContext at = ctx.Child(key);
    if (!it->is_number()) at.Fail(Range(lo, hi), *it);
    // Compared as a double before narrowing: with hi at 1, the value 1.00000001 is refused,
    // although as a float it would round to exactly 1.
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) at.Fail(Range(lo, hi), *it);
    return static_cast<float>(v);
}

float RequiredNumber(const Json& j, std::string_view key, const LoadContext& ctx, float lo,
                     float hi) {
    if (!j.contains(key)) ctx.Fail("a key \"" + std::string(key) + "\" (" + Range(lo, hi) + ")");
    // The fallback 0 cannot come back, since the key is known to be present.
    return Number(j, key, ctx, 0, lo, hi);
}

int Integer(const Json& j, std::string_view key, const LoadContext& ctx, int fallback, int lo,
            int hi) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    LoadContext at = ctx.Child(key);
    std::string what = fmt::format("an integer from {} to {}", lo, hi);
    if (!it->is_number_integer()) at.Fail(what, *it);
    // Read wide, then compared, so 3000000000 is refused instead of wrapping in the cast to int.
    long long v = it->get<long long>();
    if (v < lo || v > hi) at.Fail(what, *it);
    return static_cast<int>(v);
}

std::string String(const Json& j, std::string_view key, const LoadContext& ctx,
                   std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) ctx.Child(key).Fail("a string", *it);
    return it->get<std::string>();
}

int OneOf(const Json& j, std::string_view key, const LoadContext& ctx,
          const std::vector<std::string_view>& names, int fallback) {
    auto it = j.find(key);
    if (it == j.end()) {
        // A negative fallback makes the key required, as no index can be negative.
        if (fallback < 0) ctx.Fail("a key \"" + std::string(key) + "\" (" + Join(names) + ")");
        return fallback;
    }
    if (it->is_string()) {
        std::string s = it->get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
    }
    // Reached by a value that is not a string and by a string that matches no name exactly, case
    // included.
    ctx.Child(key).Fail(Join(names), *it);
}

std::string StemOf(const LoadContext& ctx) {
    return std::filesystem::path(ctx.file()).stem().string();
}

std::string ResourcePathOf(const LoadContext& ctx) {
    namespace fs = std::filesystem;
    fs::path file = fs::path(ctx.file()).lexically_normal();
    fs::path rel = file.lexically_relative(Resources::root().lexically_normal());
    // The relative path is empty when the two cannot be related, such as one absolute and one not,
    // and starts with ".." when the file lies outside the root.
    if (rel.empty() || *rel.begin() == "..") return StemOf(ctx);
    return rel.replace_extension().generic_string();
}

}  // namespace cv::asset_json
