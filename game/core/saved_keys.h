#pragma once
// Every key the game keeps in the preference store, spelled exactly as stored (keys are
// case-sensitive), and the readers that test a key's presence and substitute their own default.
// A reader that does not test presence gets 0, 0.0 or "" for a missing key.

#include <array>
#include <string>

namespace game {

namespace keys {
// Global progress.
inline constexpr const char* GlobleStars = "GlobleStars";
inline constexpr const char* GlobleMoney = "GlobleMoney";
inline constexpr const char* KillMonsters = "KillMonsters";
inline constexpr const char* Level = "Level";                  // difficulty 0..3; 3 is endless
inline constexpr const char* ContinueScene = "ContinueScene";  // build index of the menu's continue

// Settings.
inline constexpr const char* GolbeVolume = "GolbeVolume";             // 1 mutes
inline constexpr const char* Handheld = "Handheld";                   // 1 turns vibration off
inline constexpr const char* SafeScreenPoint = "SafeScreenPoint";     // 1 turns the offset off
inline constexpr const char* TouchCameraSpeed = "_TouchCameraSpeed";  // float slider value
inline constexpr const char* GyroCameraSpeed = "_GyroCameraSpeed";    // float slider value
inline constexpr const char* ScrollbarValue = "ScrollbarValue";       // float, 1 - scroll bar value
inline constexpr const char* StartPutBoxSet = "StartPutBoxSet";       // "Name&" or "Empty&" x 9

// Items: the object name is the ownership key (value 1; presence is what counts).
inline constexpr const char* Armor = "Armor";
inline constexpr const char* Armoured = "Armoured";
inline constexpr const char* AutoFire = "AutoFire";
inline constexpr const char* AutoGun = "AutoGun";
inline constexpr const char* ElectNet = "ElectNet";
inline constexpr const char* Medical = "Medical";
inline constexpr const char* Palisade = "Palisade";
inline constexpr const char* Shoes = "Shoes";
inline constexpr const char* Slow01 = "Slow01";

// Upgrade kinds, appended to an item name.
inline constexpr const char* HitPower = "HitPower";
inline constexpr const char* Clips = "Clips";
inline constexpr const char* Ammo = "Ammo";
inline constexpr const char* Times = "Times";

inline constexpr const char* ArmorAmmo = "ArmorAmmo";
inline constexpr const char* ArmouredHitPower = "ArmouredHitPower";
inline constexpr const char* MedicalHitPower = "MedicalHitPower";
inline constexpr const char* AutoGunHitPower = "AutoGunHitPower";
inline constexpr const char* AutoGunClips = "AutoGunClips";
inline constexpr const char* AutoGunAmmo = "AutoGunAmmo";
inline constexpr const char* AutoFireAmmo = "AutoFireAmmo";
inline constexpr const char* ElectNetAmmo = "ElectNetAmmo";
inline constexpr const char* ElectNetClips = "ElectNetClips";
inline constexpr const char* ElectNetHitPower = "ElectNetHitPower";
inline constexpr const char* PalisadeAmmo = "PalisadeAmmo";
inline constexpr const char* Weapon00Clips = "Weapon00Clips";
}  // namespace keys

// Level scenes are build indices 2..17; index 18 is written as the next scene of 17.
inline constexpr int kFirstLevelScene = 2;
inline constexpr int kLastLevelScene = 17;
inline constexpr int kLastSceneKeyIndex = 18;

// Two digits with the pattern "00": 7 -> "07", 12 -> "12".
std::string TwoDigits(int n);
// "Level" + difficulty + "Scene" + two-digit build index: (1, 5) -> "Level1Scene05".
std::string SceneKey(int difficulty, int buildIndex);
// Item name + upgrade kind: ("Weapon03", "Clips") -> "Weapon03Clips".
std::string UpgradeKey(const std::string& item, const std::string& kind);
// "Weapon" + two digits: 7 -> "Weapon07".
std::string WeaponName(int number);

// State of a scene at a difficulty: a missing key is locked, -1 unlocked, 0 or more passed with
// that best result (stars, or stages completed in endless mode).
enum class SceneState { Locked, Unlocked, Passed };
SceneState GetSceneState(int difficulty, int buildIndex);

// Readers that substitute a default for a missing key (a stored 0 is read as 0).
int ArmorPoints();      // "ArmorAmmo", 5 when missing: armour while "Armor" is owned
int ShockCooldown();    // seconds: 200 - "ArmouredHitPower", 120 when missing
int MedicalCooldown();  // seconds: 200 - "MedicalHitPower", 120 when missing
int AutoGunStock();     // "AutoGunAmmo", 3: turrets per level
int AutoFireStock();    // "AutoFireAmmo", 1: fire units per level
int ElectNetStock();    // "ElectNetAmmo", 1: nets per level
int ElectNetCharges();  // "ElectNetClips", 5: zaps of a full net
int ElectNetPower();    // "ElectNetHitPower", 1: electrified seconds per zap
int PutObjectLife();    // "PalisadeAmmo", 10: life of every placed object
// Look sensitivities: the stored slider value + 1 (1 when missing).
float TouchLookSpeed();
float GyroLookSpeed();

// The integer keys of the progress snapshot, in their fixed order (positions matter).
inline constexpr size_t kSnapshotKeyCount = 140;
const std::array<std::string, kSnapshotKeyCount>& SnapshotKeys();

}  // namespace game
