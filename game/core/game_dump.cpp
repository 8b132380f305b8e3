/*
 * Gathers the game's shared state into one JSON object for inspection. GameStateJson first writes
 * the values held in static members, with null for those that need a HUD or a weapon, then fills
 * these in if their owner exists. AddBoxState adds its keys to the same object. References are
 * tested before use, so a dump also works between levels or with parts of the scene gone.
 */
#include "game/core/game_dump.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/defences/monster_auto_gun.h"
#include "game/defences/put_object.h"
#include "game/defences/put_put.h"
#include "game/defences/ui_box.h"
#include "game/hud/ui_canvas.h"
#include "game/hud/ui_fast_forward.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"
#include "game/player/ui_fire.h"
#include "game/services/ads_state.h"
#include "game/services/game_manager.h"
#include "game/services/ui_page3.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/ui_page2.h"
#include "game/weapons/weapon.h"

namespace game {

namespace {

// Counts the references that still resolve, so the result can be lower than the list's size when
// entries outlive their objects.
int Alive(const std::vector<cv::Ref<cv::GameObject>>& list) {
    int n = 0;
    for (const auto& r : list) n += r ? 1 : 0;
    return n;
}

// A screen's own active flag; null when the scene has none.
cv::Json Shown(const cv::GameObject* screen) {
    return screen ? cv::Json(screen->activeSelf()) : cv::Json();
}

// The box: slot templates, the held object, what is placed, the stock and the firing gate.
void AddBoxState(cv::Json& j) {
    cv::Json slots = cv::Json::array();
    // An empty slot is written as null rather than skipped, which keeps each array index equal to
    // its slot number.
    for (const auto& t : UI_Box::_PutsPrefabs) slots.push_back(t ? cv::Json(t->name) : cv::Json());
    j["_PutsPrefabs"] = slots;
    const cv::GameObject* held = UI_Box::_PutGameObject.get();
    j["_PutGameObject"] = held ? cv::Json(held->name) : cv::Json();
    if (held) {
        cv::Vec3 p = held->transform()->position();
        // Without a PutPut on the held object or below it, "Putable" reads false, the same as a
        // spot that is refused.
        const auto* probe = held->GetComponentInChildren<PutPut>();
        j["held"] = {{"position", {p.x, p.y, p.z}}, {"Putable", probe && probe->Putable}};
    }
    cv::Json placed = cv::Json::array();
    for (const auto& t : UI_Box::_Palisade1Transforms) {
        const cv::Transform* tr = t.get();
        // Entries whose object is gone are left out, so positions in this array need not match
        // those in _Palisade1Transforms.
        if (!tr) continue;
        // An object without this component still gets an entry, with a null "_InLife".
        const auto* put = tr->gameObject()->GetComponent<PutObject>();
        cv::Vec3 p = tr->position();
        cv::Json entry = {{"name", tr->gameObject()->name},
                          {"_InLife", put ? cv::Json(put->_InLife) : cv::Json()},
                          {"position", {p.x, p.y, p.z}}};
        // A turret's clip and trigger, to read whether it shoots.
        if (const auto* gun = tr->gameObject()->GetComponentInChildren<MonsterAutoGun>()) {
            entry["_InClips"] = gun->_InClips;
            const cv::Animator* ani = gun->_Ani.get();
            // Reads false when the gun has no animator. Both gun keys are absent for objects
            // without a gun.
            entry["Fire"] = ani && ani->GetBool("Fire");
        }
        placed.push_back(entry);
    }
    j["_Palisade1Transforms"] = placed;
    j["AutoGunNum"] = UI_Box::AutoGunNum;
    j["AutoFireNum"] = UI_Box::AutoFireNum;
    j["ElectNetNum"] = UI_Box::ElectNetNum;
    j["_FireEnable"] = PlayerWeapons::_FireEnable;
}

}  // namespace

cv::Json GameStateJson() {
    using M = MonsterSource;
    using P = PlayerController;
    // The null entries keep their keys in the dump even when nothing fills them later, so a reader
    // can tell "no HUD" or "no weapon" from a misspelt key.
    cv::Json j = {
        {"_Money", M::_Money},
        {"_GlobalMoney", M::_GlobalMoney},
        {"_GameStart", M::_GameStart},
        {"MonsterNum", M::MonsterNum},
        {"_SubsetNum", M::_SubsetNum},
        {"_SceneStaticLife", M::_SceneStaticLife},
        {"PassStarts", M::PassStarts},
        {"_KillMonsters", M::_KillMonsters},
        {"_Monsters", Alive(M::_Monsters)},
        {"_HidMonsters", Alive(M::_HidMonsters)},
        {"_PlayerStaticLife", P::_PlayerStaticLife},
        {"_Playerlife", P::_Playerlife},
        {"_Armor", P::_Armor},
        {"_PlayerWeapon", nullptr},
        {"_clips", nullptr},
        {"_Ammo", nullptr},
        {"_FinishUI", Shown(UI_Canvas::_FinishUI.get())},
        {"_UI_Dead", nullptr},
        {"_UI_Failed", nullptr},
        {"timeScale", cv::Time::timeScale()},
        {"_Sig", UI_Fire::_Sig},
        {"_SightCamera", P::_SightCamera},
        {"_PlayerPos", {P::_PlayerPos.x, P::_PlayerPos.y, P::_PlayerPos.z}},
        {"_PlayerRoate", P::_PlayerRoate},
        {"fastForward", UI_FastForward::_Speed},
    };
    // These two screens belong to a UI_Canvas instance and need a world to search, while _FinishUI
    // is static and was read above.
    if (const cv::World* world = cv::World::currentOrNull())
        if (const UI_Canvas* hud = world->FindObjectOfType<UI_Canvas>(true)) {
            j["_UI_Dead"] = Shown(hud->_UI_Dead.get());
            j["_UI_Failed"] = Shown(hud->_UI_Failed.get());
        }
    j["ads"] = AdsStateJson();
    AddBoxState(j);
    {
        const GameManager& gm = GameManager::Instance();
        j["services"] = {{"signedIn", gm.Authenticated()},
                         {"authenticating", gm.Authenticating()},
                         {"saving", UI_page3::_SaveGames}};
    }
    // Replaces the nulls written above. "_HitPower" has no such placeholder, so that key exists
    // only while there is a current weapon.
    if (const Weapon* w = PlayerWeapons::_PlayerWeapon.get()) {
        j["_PlayerWeapon"] = w->gameObject()->name;
        j["_clips"] = w->_clips;
        j["_Ammo"] = w->_Ammo;
        j["_HitPower"] = w->_HitPower;
    }
    // Each live monster's life and statuses, for reading what the weapons did.
    cv::Json monsters = cv::Json::array();
    for (const auto& r : M::_Monsters) {
        // Skips dead references and objects without a Monster component. The "_Monsters" count
        // includes the latter, so it can exceed the length of this array.
        const Monster* m = r ? r->GetComponent<Monster>() : nullptr;
        if (!m) continue;
        const cv::Vec3 p = r->transform()->position();
        monsters.push_back({{"name", r->name},
                            {"_MonsterLife", m->_MonsterLife},
                            {"_IsElect", m->_IsElect},
                            {"_InFire", m->_InFire},
                            {"_Slow", m->_Slow},
                            {"position", {p.x, p.y, p.z}}});
    }
    j["monsters"] = monsters;
    // Starts as an empty object so that having no weapons gives {} rather than null. Entries are
    // keyed by object name: of two weapons sharing a name, the later one stays.
    cv::Json weapons = cv::Json::object();
    for (const auto& r : PlayerWeapons::_PlayerWeapons)
        if (const Weapon* w = r.get())
            weapons[w->gameObject()->name] = {
                {"_clips", w->_clips}, {"_Ammo", w->_Ammo}, {"_HitPower", w->_HitPower}};
    j["weapons"] = weapons;
    // The "upgradePage" key is left out, not set to null, when there is no world or no shop page
    // is found.
    if (const cv::World* world = cv::World::currentOrNull())
        if (const UI_Page2* shop = world->FindObjectOfType<UI_Page2>())
            j["upgradePage"] = shop->StateJson();
    return j;
}

}  // namespace game
