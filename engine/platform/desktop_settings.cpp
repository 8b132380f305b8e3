/*
 * Keeps the player's desktop settings as one float each, reads them from a JSON file and writes
 * changed ones back. The table kRows gives each setting its place in the file, its kind and its
 * default, and Parse, Clamped and ToJson choose their rule by that kind. Load takes the values and
 * remembers the path, Set marks a changed value with a bit in dirty_, and Flush reads the file
 * again and replaces just the marked places. Load must come before a Flush that has something to
 * write, since Flush fails without a path.
 */
#include "engine/platform/desktop_settings.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/output_file.h"

namespace cv {

namespace {

enum class Kind { Level, Flag, Fps, Scale };

struct SettingRow {
    Setting setting;
    const char* pointer;
    Kind kind;
    float fallback;
};

// Rows stand in the order of the Setting enum, because Pointer, Set and Override index the table
// by the enum value. The assert below checks the count, not the order.
constexpr SettingRow kRows[] = {
    {Setting::Master, "/audio/master", Kind::Level, 1},
    {Setting::Music, "/audio/music", Kind::Level, 1},
    {Setting::Effects, "/audio/effects", Kind::Level, 1},
    {Setting::Fullscreen, "/display/fullscreen", Kind::Flag, 0},
    {Setting::MaxFps, "/display/maxFps", Kind::Fps, 0},
    {Setting::ShowFps, "/display/showFps", Kind::Flag, 0},
    {Setting::UiScale, "/input/desktop/uiScale", Kind::Scale, DesktopSettings::kAutoScale},
};
static_assert(std::size(kRows) == size_t(Setting::Count));

constexpr int kMinFps = 15, kMaxFps = 1000;
constexpr float kMinScale = 0.25f, kMaxScale = 8;

// Starts at 1 to step over the leading slash: "/audio/master" gives "audio" and "master". The
// escapes ~0 and ~1 are not decoded, so a pointer in the table must not need them.
std::vector<std::string> Split(std::string_view pointer) {
    std::vector<std::string> parts;
    size_t at = 1;
    while (at <= pointer.size()) {
        size_t end = pointer.find('/', at);
        if (end == std::string_view::npos) end = pointer.size();
        parts.emplace_back(pointer.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

float Clamped(Kind k, float v) {
    switch (k) {
        case Kind::Level:
            return std::clamp(v, 0.0f, 1.0f);
        case Kind::Flag:
            return v != 0 ? 1.0f : 0.0f;
        case Kind::Fps: {
            float n = std::round(v);
            // 14.6 rounds to 15 and is kept, 14.4 becomes 0, which is no cap, and 2000 becomes
            // 1000.
            return n < kMinFps ? 0.0f : std::min(n, float(kMaxFps));
        }
        case Kind::Scale:
            return v <= 0 ? DesktopSettings::kAutoScale : std::clamp(v, kMinScale, kMaxScale);
    }
    return v;
}

// The file's form of a value; nullopt (with what was expected) when it has none.
std::optional<float> Parse(Kind k, const Json& j, std::string& expected) {
    // Stricter than Clamped: a scale of 0.1 in the file is refused, so the default stays, while
    // Set would raise it to 0.25.
    switch (k) {
        case Kind::Level:
            expected = "a number from 0 to 1";
            if (j.is_number() && j.get<double>() >= 0 && j.get<double>() <= 1)
                return j.get<float>();
            return std::nullopt;
        case Kind::Flag:
            expected = "true or false";
            if (j.is_boolean()) return j.get<bool>() ? 1.0f : 0.0f;
            return std::nullopt;
        case Kind::Fps:
            expected = fmt::format("0 (no cap) or a whole number from {} to {}", kMinFps, kMaxFps);
            // A cap written as 60.0 is refused, because the parser holds it as a floating-point
            // number.
            if (j.is_number_integer() &&
                (j.get<long>() == 0 || (j.get<long>() >= kMinFps && j.get<long>() <= kMaxFps)))
                return float(j.get<long>());
            return std::nullopt;
        case Kind::Scale:
            expected = fmt::format("\"auto\" or a number from {} to {}", kMinScale, kMaxScale);
            if (j.is_string() && j.get<std::string>() == "auto") return DesktopSettings::kAutoScale;
            if (j.is_number() && j.get<double>() >= kMinScale && j.get<double>() <= kMaxScale)
                return j.get<float>();
            return std::nullopt;
    }
    return std::nullopt;
}

Json ToJson(Kind k, float v) {
    // Rounding in double keeps the file readable: 0.8f widens to about 0.800000012 and is written
    // as 0.8.
    auto two = [](float x) { return std::round(double(x) * 100) / 100; };
    switch (k) {
        case Kind::Level:
            return two(v);
        case Kind::Flag:
            return v != 0;
        case Kind::Fps:
            return int(v);
        case Kind::Scale:
            return v == DesktopSettings::kAutoScale ? Json("auto") : Json(two(v));
    }
    return Json();
}

std::string Shown(const Json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

}  // namespace

DesktopSettings& DesktopSettings::Current() {
    static DesktopSettings s;
    return s;
}

DesktopSettings::DesktopSettings() {
    for (const SettingRow& s : kRows) values_[size_t(s.setting)] = s.fallback;
}

std::string_view DesktopSettings::Pointer(Setting s) {
    return kRows[size_t(s)].pointer;
}

DesktopSettings DesktopSettings::FromJson(const Json& root, const std::string& file,
                                          std::vector<std::string>* warnings) {
    DesktopSettings out;
    std::set<std::string> said;  // a bad section is said once, not once per value in it
    auto warn = [&](const std::string& pointer, const std::string& expected, const Json& got) {
        if (!said.insert(pointer).second || !warnings) return;
        warnings->push_back(
            LoadError(file, pointer, "expected " + expected + ", got " + Shown(got)).what());
    };
    // The value at `pointer`, or null when absent or under something that is
    // not an object (said once).
    auto find = [&](std::string_view pointer) -> const Json* {
        const Json* at = &root;
        std::string walked;
        for (const std::string& part : Split(pointer)) {
            // With {"audio": 5} the second step meets a number where it needs an object and warns
            // at "/audio". The music and effects rows then warn at the same pointer, and the set
            // drops those repeats.
            if (!at->is_object()) {
                warn(walked.empty() ? "" : walked, "an object", *at);
                return nullptr;
            }
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            walked += "/" + part;
            at = &*it;
        }
        return at;
    };
    for (const SettingRow& s : kRows) {
        const Json* j = find(s.pointer);
        if (!j) continue;
        std::string expected;
        if (auto v = Parse(s.kind, *j, expected))
            out.values_[size_t(s.setting)] = *v;
        else
            warn(s.pointer, expected, *j);
    }
    // The size is a pair, so it has no row in the table and Flush does not write it. Both sides
    // must pass, or neither is taken.
    if (const Json* size = find("/display/size")) {
        auto side = [](const Json& v) {
            return v.is_number_integer() && v.get<long>() >= 64 && v.get<long>() <= 16384;
        };
        if (size->is_array() && size->size() == 2 && side((*size)[0]) && side((*size)[1])) {
            out.width_ = (*size)[0].get<int>();
            out.height_ = (*size)[1].get<int>();
        } else {
            warn("/display/size", "[width, height], each from 64 to 16384", *size);
        }
    }
    return out;
}

void DesktopSettings::Load(const std::filesystem::path& file) {
    // The reset below puts version_ back to 0, so the next number is worked out first; otherwise
    // code comparing versions could miss the change. The reset also drops marks not yet flushed.
    const int version = version_ + 1;
    *this = DesktopSettings();
    file_ = file;
    version_ = version;
    std::error_code ec;
    // file_ is already set here, so a later Flush can create a file that does not exist yet.
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    Json root;
    try {
        root = Resources::ReadJsonFile(file);
    } catch (const LoadError& e) {
        Log::Warn("{}; the default settings are used", e.what());
        return;
    }
    std::vector<std::string> warnings;
    DesktopSettings read = FromJson(root, file.string(), &warnings);
    for (const std::string& w : warnings) Log::Warn("{}; the default is used for it", w);
    // Copied one by one, since assigning the whole of read would wipe file_ and version_.
    values_ = read.values_;
    width_ = read.width_;
    height_ = read.height_;
}

void DesktopSettings::Set(Setting s, float v) {
    if (!std::isfinite(v)) return;
    float c = Clamped(kRows[size_t(s)].kind, v);
    // Compared after clamping: setting Master to 1.5 when it is 1 changes nothing, marks nothing
    // and leaves version_ alone.
    if (c == values_[size_t(s)]) return;
    values_[size_t(s)] = c;
    dirty_ |= 1u << unsigned(s);
    ++version_;
}

void DesktopSettings::Override(Setting s, float v) {
    if (!std::isfinite(v)) return;
    values_[size_t(s)] = Clamped(kRows[size_t(s)].kind, v);
    // dirty_ is left alone, so this call marks nothing for Flush, but it counts as a change even
    // when the value is the same.
    ++version_;
}

bool DesktopSettings::Flush(std::string* error) {
    if (!dirty_) return true;
    // Each failure returns before dirty_ is cleared, so the marks stay and a later Flush can try
    // again.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (file_.empty()) return fail("no settings file");
    Json root = Json::object();
    std::error_code ec;
    if (std::filesystem::exists(file_, ec)) {
        try {
            root = Resources::ReadJsonFile(file_);
        } catch (const LoadError& e) {
            return fail(std::string(e.what()) + "; not written over");
        }
        if (!root.is_object()) return fail(file_.string() + ": not an object; not written over");
    }
    for (const SettingRow& s : kRows) {
        if (!(dirty_ & (1u << unsigned(s.setting)))) continue;
        Json* at = &root;
        const std::vector<std::string> parts = Split(s.pointer);
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            // A missing key is added as null, which the next line turns into an object. For
            // "/input/desktop/uiScale" the loop steps into "input" and "desktop", and the value
            // then goes in under "uiScale".
            Json& next = (*at)[parts[i]];
            if (!next.is_object()) next = Json::object();  // a bad value there was ignored
            at = &next;
        }
        (*at)[parts.back()] = ToJson(s.kind, values_[size_t(s.setting)]);
    }
    std::string why;
    if (!WriteOwnFile(file_.parent_path().empty() ? "." : file_.parent_path(),
                      file_.filename().string(), root.dump(2) + "\n", true, &why))
        return fail(why);
    dirty_ = 0;
    return true;
}

}  // namespace cv
