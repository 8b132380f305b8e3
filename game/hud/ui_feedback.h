#pragma once
// What a hit feels like on the HUD: a marker where a shot strikes a monster (on the crosshair
// in the sight view; red and larger for the head), a flash round the crosshair for each shot in the
// sight view, and a red bar on the screen's edge towards whatever hurt the player.

#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class UI_Feedback : public cv::Component {
    CV_COMPONENT(UI_Feedback)
  public:
    // How long each sign shows, game seconds.
    static constexpr float kMarkerTime = 0.18f;
    static constexpr float kFlashTime = 0.06f;
    static constexpr float kHurtTime = 0.7f;
    // The edge bars, in the order of _HurtEdges.
    enum Edge { Front, Right, Back, Left };

    // Written by the shots (game time of the last hit and shot; -1: none yet).
    static inline double _LastHit = -1;
    static inline bool _HeadHit = false;
    static inline cv::Vec3 _HitPoint;  // where it struck, world units
    static inline double _LastShot = -1;
    // A player's shot struck a monster at `at`.
    static void Hit(bool head, cv::Vec3 at);
    // The player fired a round.
    static void Shot();

    // --- scene data ---
    cv::Ref<cv::GameObject> _Crosshair;  // where the marker and the flash go
    cv::Ref<cv::Text> _HitMarker;
    cv::Ref<cv::Image> _MuzzleFlash;
    std::vector<cv::Ref<cv::Image>> _HurtEdges;  // front (top), right, back (bottom), left
    // Heard once per frame that landed a hit (the head has its own), and per kill.
    cv::AssetRef<cv::AudioClip> _HitSound, _HeadHitSound, _KillSound;
    // Heard when the player is hurt, at most once per _HurtSoundGap game seconds (a crowd
    // biting at once is one grunt, not a rattle).
    cv::AssetRef<cv::AudioClip> _HurtSound;
    float _HurtSoundGap = 0.4f;

    void Start() override;
    void Update() override;

    // The edge towards `from` for a player at `at` seen by a view facing `forward`.
    static Edge EdgeToward(cv::Vec3 at, cv::Vec3 forward, cv::Vec3 from);

  private:
    void ShowHurt();

    float _LastHealth = 0;    // life plus armour last frame
    double _SoundedHit = -1;  // the hit last heard
    int _Kills = 0;           // kills heard
    double _HurtAt = -1;
    double _HurtSoundedAt = -1;
    int _HurtEdge = -1;  // -1: every edge (nothing near to blame)
};

}  // namespace game
