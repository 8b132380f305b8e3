#pragma once
// The in-level item bar: nine slots holding weapon or placeable templates; taking out,
// placing, moving, rotating and removing defences; the bag that fills the slots and the saved
// layout.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Box : public cv::Component {
    CV_COMPONENT(UI_Box)
  public:
    static inline cv::Ref<cv::Button> _Button0;  // "UI_Box01": the first weapon's button
    static inline std::array<cv::Ref<cv::GameObject>, 9> _PutsPrefabs;       // slot templates
    static inline std::array<cv::Ref<cv::Button>, 9> PutButtons;             // slot buttons
    static inline cv::Ref<cv::GameObject> _PutGameObject;                    // the held object
    static inline std::vector<cv::Ref<cv::Transform>> _Palisade1Transforms;  // placed objects
    static inline cv::Ref<cv::GameObject> _Set_Del;  // placement panel "Set_Del"
    static inline int AutoFireNum = 1;               // stock left this level
    static inline int AutoGunNum = 3;
    static inline int ElectNetNum = 1;

    // --- scene data ---
    cv::Ref<cv::GameObject> _UI_Bags;  // bag buttons; bag mode while its parent is active
    cv::AssetRef<cv::Sprite> _EmptySprite;
    std::string SourcePath = "Prefabs/Puts/";
    // Layout used while "StartPutBoxSet" has never been stored (a first run), same format.
    std::string _DefaultBoxSet;
    // How far below "Player" a taken-out object appears: the height of the rig's pivot over
    // its feet (0 for a rig whose pivot is at its feet).
    float _DropDepth = 1.65f;
    cv::Ref<cv::GameObject> UI_WeaponSig;  // shown for "Weapon04", "Weapon07", "Weapon08"
    cv::Ref<cv::GameObject> _UI_Reload;    // the reload button; its label shows the clips
    // Where the "Set_Del" buttons may go: they follow the held object but stay in this rect,
    // clear of the other widgets and on screen.
    cv::Ref<cv::GameObject> _SetDelArea;
    // Played over the click: an object placed, put back, turned, or refused (a red probe,
    // too little money or stock).
    cv::AssetRef<cv::AudioClip> _PlaceSound, _DiscardSound, _TurnSound, _RefuseSound;

    // --- state ---
    bool _PutRoat = false;               // next object at 140 degrees instead of 50
    cv::Vec3 _SetPointDis;               // grab offset of a drag; zero = none captured
    std::optional<cv::Vec2> _HoverFrom;  // desktop: the mouse when the held object last followed
    int InputLayer = 8192;               // layer 13: placed objects
    int SetputLayer = 3072;              // layers 10, 11: the ground
    std::vector<cv::Ref<cv::Button>> _UI_BagsButtons;
    int _SetNum = -1;  // bag mode: the slot receiving the next item
    cv::Ref<cv::AudioSource> _ButtonSound;

    void Start() override;
    void Update() override;

    void PutObect(int num);  // slot button num; keys "1".."9"
    void Set();
    void Del();
    void Roate();
    void SetBox(const std::string& S);
    void SavePlayerprefsBox();
    void Weapon0();
    void UsingMedical();  // no effect by design
    void setSig();
    void ResetWeaposAmmo();
    // Slot colours and stock texts.
    static void RefUIBox();
    // Slot pictures, texts and frames.
    void RefrenceBox();
    // The held object's look: "A" placed, "W" placing.
    void stateswich(bool _B);

  private:
    bool BagMode() const;
    void TakeOut(cv::GameObject* tpl);
    void PickUp(cv::GameObject* root);
    void Drag();
    void Hover();
    bool SetDelBounds(cv::Rect& out) const;
    void KeepSetDelInside();
    void LoadLayout();
    void ShowBagButtons(const std::string& name, bool on);
    void Click();
    void Sound(const cv::AssetRef<cv::AudioClip>& clip);
};

}  // namespace game
