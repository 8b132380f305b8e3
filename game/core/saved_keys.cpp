/*
 * Builds the names of the stored keys and reads settings through them, with a default where a key
 * is absent. The same name helpers build the ordered key list on which progress snapshots depend,
 * so changing a name or its place affects existing saves.
 */
#include "game/core/saved_keys.h"

#include <fmt/format.h>

#include "engine/prefs/prefs.h"

namespace game {

std::string TwoDigits(int n) {
    return fmt::format("{:02d}", n);
}

// Difficulty 2 and scene 7 give "Level2Scene07".
std::string SceneKey(int difficulty, int buildIndex) {
    return fmt::format("Level{}Scene{}", difficulty, TwoDigits(buildIndex));
}

std::string UpgradeKey(const std::string& item, const std::string& kind) {
    return item + kind;
}

std::string WeaponName(int number) {
    return "Weapon" + TwoDigits(number);
}

// The key's presence unlocks a scene and its sign tells the rest: a negative value means unlocked
// but not yet passed.
SceneState GetSceneState(int difficulty, int buildIndex) {
    const std::string key = SceneKey(difficulty, buildIndex);
    if (!cv::Prefs::HasKey(key)) return SceneState::Locked;
    return cv::Prefs::GetInt(key) >= 0 ? SceneState::Passed : SceneState::Unlocked;
}

namespace {
// Testing for the key keeps a stored 0 from being replaced by the default.
int IntOr(const char* key, int whenMissing) {
    return cv::Prefs::HasKey(key) ? cv::Prefs::GetInt(key) : whenMissing;
}
// Cooldown upgrades store how many seconds they take off 200.
int Cooldown(const char* key) {
    // A stored 110 gives 90 seconds. A missing key gives 120, as a stored 80 would.
    return cv::Prefs::HasKey(key) ? 200 - cv::Prefs::GetInt(key) : 120;
}
}  // namespace

int ArmorPoints() {
    return IntOr(keys::ArmorAmmo, 5);
}
int ShockCooldown() {
    return Cooldown(keys::ArmouredHitPower);
}
int MedicalCooldown() {
    return Cooldown(keys::MedicalHitPower);
}
int AutoGunStock() {
    return IntOr(keys::AutoGunAmmo, 3);
}
int AutoFireStock() {
    return IntOr(keys::AutoFireAmmo, 1);
}
int ElectNetStock() {
    return IntOr(keys::ElectNetAmmo, 1);
}
int ElectNetCharges() {
    return IntOr(keys::ElectNetClips, 5);
}
int ElectNetPower() {
    return IntOr(keys::ElectNetHitPower, 1);
}
int PutObjectLife() {
    return IntOr(keys::PalisadeAmmo, 10);
}
float TouchLookSpeed() {
    return cv::Prefs::GetFloat(keys::TouchCameraSpeed) + 1.0f;
}
float GyroLookSpeed() {
    return cv::Prefs::GetFloat(keys::GyroCameraSpeed) + 1.0f;
}

namespace {
std::array<std::string, kSnapshotKeyCount> BuildSnapshotKeys() {
    std::array<std::string, kSnapshotKeyCount> k;
    size_t i = 0;
    // at() throws if the lists grow past the array; the check at the end catches a shortfall.
    auto add = [&](std::string s) { k.at(i++) = std::move(s); };
    for (const char* s :
         {"GlobleStars", "GlobleMoney", "KillMonsters", "Armor", "ArmorAmmo", "Armoured",
          "ArmouredHitPower", "AutoFire", "AutoFireAmmo", "AutoFireClips", "AutoGun", "AutoGunAmmo",
          "AutoGunClips", "AutoGunHitPower", "ElectNet", "ElectNetAmmo", "ElectNetClips",
          "ElectNetHitPower"})
        add(s);
    // Scenes run within each difficulty. Snapshots carry no key names, so another order would load
    // old values into the wrong keys.
    for (int d = 0; d <= 3; ++d)
        for (int s = kFirstLevelScene; s <= kLastSceneKeyIndex; ++s) add(SceneKey(d, s));
    for (const char* s :
         {"Medical", "MedicalHitPower", "Palisade", "PalisadeAmmo", "Shoes", "Slow01"})
        add(s);
    // Each weapon carries only the upgrade kinds its shop panel offers.
    enum : unsigned { A = 1, C = 2, H = 4 };
    // Indexed by weapon number. Weapon00 adds its name, clips and hit power keys; Weapon12 adds
    // only its name.
    constexpr unsigned weaponKinds[17] = {
        C | H, A | C | H, A | C | H, A | C | H, A | C | H, A | C | H, A | C, A | H, A | H,
        A,     C | H,     C,         0,         A,         A,         A,     A};
    for (int w = 0; w < 17; ++w) {
        const std::string name = WeaponName(w);
        add(name);
        if (weaponKinds[w] & A) add(name + keys::Ammo);
        if (weaponKinds[w] & C) add(name + keys::Clips);
        if (weaponKinds[w] & H) add(name + keys::HitPower);
    }
    if (i != kSnapshotKeyCount) throw std::logic_error("snapshot key list has the wrong length");
    return k;
}
}  // namespace

const std::array<std::string, kSnapshotKeyCount>& SnapshotKeys() {
    // Built on first use, so static initialisers elsewhere can bind to it in any order.
    static const std::array<std::string, kSnapshotKeyCount> k = BuildSnapshotKeys();
    return k;
}

}  // namespace game
