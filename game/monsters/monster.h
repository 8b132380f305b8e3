#pragma once
// A monster: walks the navigation mesh to its targets, chases a near player, attacks what
// blocks it, takes damage, carries statuses and dies with its reward. Copies of the templates
// under "Prefabs/Monster/<kind>/".

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace cv {
class MeshRenderer;
}

namespace game {

class Monster : public cv::Component {
    CV_COMPONENT(Monster)
  public:
    // The scene object "Canvas": parent of reward popups and boss markers.
    static inline cv::Ref<cv::GameObject> _UI_Canvas;

    // --- scene data ---
    bool BoomMonster = false;    // explodes on touching a target
    bool DUMonster = false;      // poison: only the player is attacked
    bool _Joker = false;         // attacks what it touches even on a complete path
    bool _NoSlow = false;        // slow zones do not affect it
    float _MonsterLife = 0;      // scaled by difficulty at start; dead at 0 or below
    int _MonsterPirce = 0;       // reward; above 100 a boss, below 50 knocked back and frozen
    float AttackPower = 0;       // damage of one attack
    float _PlayerDistance = 10;  // chase radius; 500 once the target is reached
    cv::Ref<cv::GameObject> _hurtEffect;  // template copied at each hit
    std::string BloodPath = "Prefabs/GFX/Blood";
    cv::Ref<cv::Transform> _Mouth;  // where a poison monster spits from
    std::vector<cv::AssetRef<cv::AudioClip>> _IdelAudioClips;
    std::vector<cv::AssetRef<cv::AudioClip>> _AttacklAudioClips;
    std::vector<cv::AssetRef<cv::AudioClip>> _DeadAudioClips;
    cv::AssetRef<cv::AudioClip> _BoomSound;  // a monster that blows itself up

    // --- state ---
    cv::Vec3 _NavTragect;  // current target on the way to the end point; set by the spawner
    int _isattack = 0;     // 1 while an attack animation runs
    bool _Slow = false;
    float _InFire = 0;     // after-burn left
    float _IsElect = 0;    // electric stun seconds left
    bool _Dead = false;    // the death handling has run
    float _BoomLayer = 0;  // explosion layer weight at death
    float _Dissolve = 0;
    std::vector<cv::Ref<cv::Collider>> _AttackColliders;  // what it touches and may attack
    std::vector<int> PassColliders;  // way-point triggers already taken (instance ids)
    cv::Ref<cv::NavMeshAgent> agent;
    int AgentTypeID = 0;
    cv::Ref<cv::Animator> anim;
    cv::Ref<cv::Renderer> _Skin;  // material carries "_GlobelPlayerLife" and "_Dissolve"
    cv::Ref<cv::AudioSource> _MonsterAudioSource;
    float _Navspeed = 0;       // walking speed from the template's agent
    float _Speed = 0;          // smoothed speed shown to the animation
    cv::Vec3 _MonsterPos;      // position in the previous frame
    bool SetContinue = false;  // an idle-sound routine is pending

    void Start() override;
    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;
    void OnTriggerStay(cv::Collider* other) override;
    void OnTriggerExit(cv::Collider* other) override;
    void OnParticleCollision(cv::GameObject* other) override;

    // Animation events.
    void setpeedZ(int i);   // attack flag; 0 restores the walking speed
    void attack();          // one blow at every entry of the attack list
    void Todu();            // spit poison from _Mouth
    void SubMonsterDead();  // the sub-monster's bite, then death

    void AudioAttack();
    void AudioStopAttack();
    // One hit: knock-back from HitDir (rewards below 50), damage, hurt effect at Hurtpos.
    void Hurt(float hurtPower, cv::Vec3 Hurtpos, cv::Vec3 HitDir);
    // A hit on armour: the reaction only, no damage.
    void ArmorHurt(float hurtPower, cv::Vec3 Hurtpos, cv::Vec3 HitDir);
    void Boom();   // explode now (message "Boom")
    void Fired();  // no behaviour
    // Whether the death reward popup is shown.
    bool inCamera() const;
    // Take way point ParPoint, reached through the trigger with instance id id.
    void setPsth(cv::Transform* ParPoint, int id);
    // Lives lost when it reaches the end point: 5 above 200 life, else 1.
    int PassedLives() const;

  private:
    // The attack list holds the living player.
    bool ConntentPlayer() const;
    void BoomMonsterDead();
    void Death(int kind);
    cv::Routine IdleSound();
    void AliveUpdate(float dt);
    void DeadUpdate(float dt);
    void BlastContact(cv::Collider* other);
    // Adds what it touches to the attack list when the rules allow it.
    void TakeTarget(cv::Collider* other);
    // A flame under the first child of the root; with `once`, only if none burns there yet.
    void MakeFlame(bool once);
    void SetAgentSpeed(float s);

    // Several colliders of one monster (body, head, attack volume) touch the same zone or blast:
    // count them so a contact begins, steps and ends once per other collider.
    struct Touch {
        cv::ObjectId other;
        int count = 0;
        double steppedAt = -1;  // fixed time of the last handled step inside
    };
    bool TouchBegins(cv::Collider* other);
    bool TouchEnds(cv::Collider* other);
    bool TouchSteps(cv::Collider* other);
    std::vector<Touch> _touches;
    double _SmokedAt = -1;             // fixed time of the last step inside smoke
    cv::Ref<cv::Collider> _InTragect;  // the "Tragect" zone it is inside, if any
    bool _ready = false;               // Start ran: contacts before it are counted but not acted on

    // A hit lights the body for a moment: the tints it had before, kept until the light ends.
    void FlashTint();
    void EndFlash();
    std::vector<std::pair<cv::Ref<cv::MeshRenderer>, cv::Color>> _FlashTints;
    float _FlashLeft = 0;  // seconds
};

}  // namespace game
