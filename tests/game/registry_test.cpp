// Every game class is registered under its own name with the operations that animation
// events, named messages and widget bindings call.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {
namespace {

using Arg = cv::OpInfo::Arg;

// The argument type defaults to None, so a table entry such as {"SetPrefas"} means an operation
// that takes nothing. The three helpers below cover operations with an argument.
struct OpSpec {
    const char* name;
    Arg arg = Arg::None;
};

// An empty ops list is a claim as well: the class must register no operations at all, because the
// test compares the counts.
struct ClassSpec {
    const char* name;
    std::vector<OpSpec> ops;
};

OpSpec IntOp(const char* n) {
    return {n, Arg::Int};
}
OpSpec StringOp(const char* n) {
    return {n, Arg::String};
}
OpSpec FloatOp(const char* n) {
    return {n, Arg::Float};
}

// The expected contents of the registry, written by hand. Names are looked up as strings, so each
// must match its registration letter for letter, unusual spellings included. Adding, renaming or
// removing an operation on a listed class means changing its row here.
const std::vector<ClassSpec>& GameClasses() {
    static const std::vector<ClassSpec> classes = {
        // core
        {"PlayerPrefas", {{"SetPrefas"}, {"ClearPlayerPrefas"}}},
        {"OnBecamInvisible", {}},
        // level
        {"MonsterSource", {{"StartGame"}, {"KillAllMonsters"}}},
        {"KillAllMonters", {{"KillAllMonsters"}}},
        {"UI_Scene00",
         {IntOp("SetLevel"),
          {"RefPage"},
          IntOp("Loadscene"),
          IntOp("LoadScene00"),
          {"ContinueScene"},
          {"UnLockScene"},
          {"QuitGame"}}},
        {"UI_Loding", {{"ShowProgressBar"}}},
        // monsters
        {"Monster",
         {IntOp("setpeedZ"),
          {"attack"},
          {"Todu"},
          {"SubMonsterDead"},
          {"AudioAttack"},
          {"AudioStopAttack"},
          {"Boom"},
          {"Fired"}}},
        {"UI_BossPoint", {}},
        {"ScenePath", {}},
        {"Weapon_Rocket", {}},
        // player
        {"PlayerController", {}},
        {"UI_PlayerMove", {}},
        {"UI_PlayerTowards", {{"_Throw"}}},
        {"SightCameraController", {}},
        {"UI_Fire", {{"SetZoom"}}},
        {"UI_Reload", {}},
        {"UI_SwithActive", {{"Auto_Sight"}}},
        {"UI_ToggleSwith", {{"SwihtActive"}}},
        // weapons
        {"Weapon", {}},
        {"PlayerWeapons",
         {{"PistolFire"},    {"Mp5Fire"},           {"M4Fire"},         {"M42Fire"},
          {"Weapon10Fire"},  {"instanceBullet"},    {"Weapon02Fire"},   {"Weapon08Fire"},
          {"Weapon09Fired"}, {"Weapon12Fire"},      {"Weapon12Reload"}, {"NEKFired"},
          {"FireGunFired"},  {"ElectFire"},         {"_ThrowWeapon"},   {"FireEnable"},
          {"FireDisable"},   {"Camerafov"},         {"CameraRefov"},    {"SetWalkingSound"},
          {"Shoke"},         StringOp("ChangeWeap")}},
        {"ThrowWeapons", {{"Setzero"}}},
        {"Elect", {}},
        {"Blast", {{"Act"}}},
        {"BulletMove", {}},
        {"UI_Page2",
         {{"RefrancePage"},
          StringOp("SelectObject"),
          {"SetProgram"},
          IntOp("SetWeaponHitPower"),
          IntOp("SetWeaponCLipss"),
          IntOp("SetWeaponAmmo"),
          IntOp("SetWeaponTimes")}},
        {"UI_Parmater", {}},
        // defences
        {"UI_Box",
         {IntOp("PutObect"),
          {"Set"},
          {"Del"},
          {"Roate"},
          StringOp("SetBox"),
          {"SavePlayerprefsBox"},
          {"Weapon0"},
          {"UsingMedical"},
          {"setSig"},
          {"ResetWeaposAmmo"},
          {"RefrenceBox"},
          IntOp("stateswich")}},
        {"PutObject", {FloatOp("Hurt")}},
        {"PutPut", {}},
        {"SceneAct", {FloatOp("Hurt")}},
        {"MonsterAutoGun", {{"instanceBullet"}, {"StngOut"}, {"Reload"}}},
        {"ElectNet", {}},
        // hud
        {"UI_Canvas",
         {{"UsedMedical"},
          {"GamePush"},
          {"SetScreenSafe"},
          {"SetVibrate"},
          {"TouchCamera"},
          {"GyroCamera"},
          {"ReSet"},
          {"Mute"},
          {"Continue"},
          {"Restart"},
          {"Nextscene"},
          {"Scene00"},
          {"KillAllMonsters"},
          {"Level3PAssed"}}},
        {"UI_Radar", {}},
        // services
        {"UI_page3",
         {{"OnSignIn"},
          {"OnSaveProgress"},
          {"OnLoadProgress"},
          {"OnAchievements"},
          {"OnHighScores"},
          {"ClearPlayerPrefas"}}},
        {"GoogleMobileAds_Reward", {StringOp("ShowRewardedAd")}},
        {"GoogleMobileAds_RewardedInters",
         {{"ShowRewardedInterstitialAd"}, {"RequestAndLoadRewardedInterstitialAd"}}},
        {"GoogleMobileAds_Banner", {}},
        {"GoogleMobileAds_Banner2", {{"RequestBannerAd"}}},
        {"GoogleMobileAds_Interstitial",
         {{"RequestAndLoadInterstitialAd"}, {"ShowInterstitialAd"}, {"DestroyInterstitialAd"}}},
        // render
        {"MoblieShadow", {}},
        {"ShowFPS", {}},
    };
    return classes;
}

TEST(GameClassRegistry, EveryClassRegistersUnderItsNameWithItsOperations) {
    for (const ClassSpec& cls : GameClasses()) {
        SCOPED_TRACE(cls.name);
        const cv::ClassInfo* info = cv::ClassRegistry::Find(cls.name);
        // A missing class ends the whole test here, since info is used below; the rows after it
        // are then not checked in that run.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, cls.name);
        // A copy made from the table reports the same class: catches a registration pasted
        // onto the wrong type.
        ASSERT_TRUE(info->create);
        std::unique_ptr<cv::Component> made = info->create();
        // Compares addresses, so the component must report the registry's own entry and not merely
        // one with equal contents.
        EXPECT_EQ(&made->GetClass(), info);
        for (const OpSpec& op : cls.ops) {
            const cv::OpInfo* found = info->FindOp(op.name);
            ASSERT_NE(found, nullptr) << op.name;
            EXPECT_EQ(found->arg, op.arg) << op.name;
        }
        // The loop above finds operations that the registry lacks; the count finds those the table
        // lacks. If PlayerPrefas registered a third operation, both listed names would still be
        // found, but 3 against 2 would fail.
        EXPECT_EQ(info->ops.size(), cls.ops.size()) << "operations not in the table";
    }
}

// Each CV_REGISTER in the tree, as (file, class name).
std::vector<std::pair<std::string, std::string>> RegisteredInSource(const char* dir) {
    namespace fs = std::filesystem;
    // Captures the first macro argument, so CV_REGISTER(Monster, r) yields "Monster". The name
    // must be followed directly by a comma. The text is matched raw, so a registration inside a
    // comment counts too. This pattern does not match itself when the tests folder is scanned,
    // because a backslash stands between the macro name and the bracket.
    static const std::regex kRegister(R"(\bCV_REGISTER\((\w+),)");
    std::vector<std::pair<std::string, std::string>> out;
    // Walks the source tree at run time, so the sources must be present where the test runs; the
    // iterator throws if the folder does not exist.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(CV_SOURCE_DIR) / dir)) {
        // Registrations in headers are not seen, and neither is any macro definition a header
        // holds.
        if (e.path().extension() != ".cpp") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it needs a name and must outlive the
        // loop; iterating over a temporary would leave them dangling.
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), kRegister), end; m != end; ++m)
            out.emplace_back(fs::relative(e.path(), CV_SOURCE_DIR).string(), (*m)[1].str());
    }
    return out;
}

// A class left out of its library's list would be unknown to every data file that names it.
TEST(GameClassRegistry, EveryRegisteredClassIsListed) {
    size_t seen = 0;
    for (const char* dir : {"engine", "sdk", "game"})
        for (const auto& [file, name] : RegisteredInSource(dir)) {
            ++seen;
            // EXPECT rather than ASSERT, so one run reports every class that is missing.
            EXPECT_NE(cv::ClassRegistry::Find(name), nullptr)
                << name << " (" << file << ") is missing from "
                << (dir == std::string("engine") ? "engine/register_engine_types.cpp"
                                                 : "game/register_game_types.cpp");
        }
    // Without this floor the test would pass having checked nothing, for instance if the pattern
    // stopped matching and the loops above never ran.
    EXPECT_GT(seen, 60u) << "the scan found the sources";
    // Here any match is itself the failure, so with no matches the loop body never runs.
    for (const auto& [file, name] : RegisteredInSource("tests"))
        ADD_FAILURE() << file << ": test components use CVTEST_REGISTER(" << name
                      << ", r) (tests/support/registered.h)";
}

}  // namespace
}  // namespace game
