/*
 * Converts saved progress to and from one text whose fields are matched to keys by position alone.
 * ToString writes the version, the key values and the playing time. FromString goes the other way:
 * Parse checks everything, Apply writes to the store, then the page and the menu scene are
 * refreshed. Parse must finish before Apply starts, since Apply checks nothing.
 */
#include "game/core/game_progress.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/services/ui_page3.h"

namespace game {

namespace {

constexpr int kMenuScene = 1;

// Gives at least one field and keeps empty ones: "GPv3:5:" yields "GPv3", "5" and "". The views
// point into s, which must outlive them.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(':', start);
        out.push_back(s.substr(start, p == std::string_view::npos ? p : p - start));
        if (p == std::string_view::npos) return out;
        start = p + 1;
    }
}

// A decimal integer that fits an int: an optional minus sign and digits, nothing else.
std::optional<int> ParseInt(std::string_view f) {
    if (f.empty() || f == "-") return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    // Comparing end rejects trailing characters, as in "12x"; ec reports a number too large for an
    // int.
    if (ec != std::errc() || end != f.data() + f.size()) return std::nullopt;
    return v;
}

// Milliseconds as this device writes them: digits with an optional fraction and sign.
std::optional<double> ParseMillis(std::string_view f) {
    if (f.empty()) return std::nullopt;
    // Keeps out forms that from_chars would accept, such as "1e3", "inf" and "nan".
    for (char c : f)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    if (ec != std::errc() || end != f.data() + f.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Shown(std::string_view f) {
    constexpr size_t kMax = 24;
    return f.size() > kMax ? std::string(f.substr(0, kMax)) + "..." : std::string(f);
}

}  // namespace

GameProgress::GameProgress() : mLoadedTime(Clock::now()) {}

std::string GameProgress::ToString() const {
    std::string s = "GPv3";
    for (const std::string& key : _playerprefsNames) {
        s += ':';
        // The literal must equal kMissing, which Apply skips.
        s += cv::Prefs::HasKey(key) ? std::to_string(cv::Prefs::GetInt(key)) : "-9";
    }
    s += fmt::format(":{:.3f}", TotalPlayingTime().count());
    return s;
}

std::vector<uint8_t> GameProgress::ToBytes() const {
    const std::string s = ToString();
    return {s.begin(), s.end()};
}

bool GameProgress::LooksLikeSnapshot(std::string_view s) {
    return s.substr(0, s.find(':')).starts_with("GPv");
}

GameProgress::Values GameProgress::Parse(std::string_view s) {
    if (!LooksLikeSnapshot(s))
        throw SnapshotError("not a progress snapshot: field 0 does not begin with \"GPv\"");
    const std::vector<std::string_view> f = Split(s);
    // One version field plus one per key. With 3 fields, numbers 0 to 2 are present, so field 3 is
    // missing and its key is at index 2.
    if (f.size() < kSnapshotKeyCount + 1)
        throw SnapshotError(
            fmt::format("snapshot too short: {} fields, field {} (\"{}\") is missing", f.size(),
                        f.size(), _playerprefsNames[f.size() - 1]));
    Values v;
    for (size_t i = 0; i < kSnapshotKeyCount; ++i) {
        std::optional<int> n = ParseInt(f[i + 1]);
        if (!n)
            throw SnapshotError(fmt::format("field {} (\"{}\"): '{}' is not a whole number", i + 1,
                                            _playerprefsNames[i], Shown(f[i + 1])));
        v.values[i] = *n;
    }
    // Older versions are read by the same positions, without a time.
    if (f[0] == "GPv3") {
        std::optional<double> ms = ParseMillis(f.back());
        if (!ms)
            throw SnapshotError(fmt::format("field {} (playing time): '{}' is not a number",
                                            f.size() - 1, Shown(f.back())));
        v.playingTime = Millis(*ms > 0 ? *ms : 0);
    }
    return v;
}

int GameProgress::Apply(const Values& v) {
    int written = 0;
    for (size_t i = 0; i < kSnapshotKeyCount; ++i) {
        // The key keeps whatever the store holds now; it is not deleted.
        if (v.values[i] == kMissing) continue;
        cv::Prefs::SetInt(_playerprefsNames[i], v.values[i]);
        ++written;
    }
    cv::Prefs::Save();
    return written;
}

GameProgress GameProgress::FromString(const std::string& s) {
    GameProgress p;
    // Returns before touching the store, with no playing time, whereas Parse would throw for such
    // a text.
    if (!LooksLikeSnapshot(s)) return p;
    const Values v = Parse(s);
    Apply(v);
    UI_page3::RefPage();
    p.mPlayingTime = v.playingTime;
    // Restarts the elapsed part, so the total continues from the loaded time.
    p.mLoadedTime = Clock::now();
    if (cv::World::currentOrNull()) cv::SceneManager::LoadScene(kMenuScene);
    return p;
}

GameProgress GameProgress::FromBytes(const std::vector<uint8_t>& b) {
    return FromString(std::string(b.begin(), b.end()));
}

// With 60000 ms loaded 5 seconds ago, this gives 65000.
GameProgress::Millis GameProgress::TotalPlayingTime() const {
    return mPlayingTime + std::chrono::duration_cast<Millis>(Clock::now() - mLoadedTime);
}

}  // namespace game
