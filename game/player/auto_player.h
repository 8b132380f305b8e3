#pragma once
// The bot behind --autoplay: plays a level through the same controls as a player (taps on
// the buttons, a finger on the aim area) and only reads the world to decide. It never calls
// a game operation, so what it does is what a player could do, and a seed replays it.
//
// Its rules, in order, each frame:
//   1. The finish, failed or dead screen is up: lift every finger; the play is over.
//   2. No stage running: lift the aim finger; while the money lasts, place defences from the
//      box: first a turret 3 m to each side of the post (where the level put the player,
//      beside the end point) while the box holds turrets in stock; then one palisade where it
//      closes the monsters' way in front of the end (a gap between walls or rocks, see
//      PalisadeSpots), bought only when the money left still pays for the turrets yet to
//      place; then slow pads on two rows across the way in to the gate (walk near, take one
//      out, drag it to its spot with the mouse, press set; drop it when it will not fit, twice
//      at most per spot); then walk back to the post and press "UI_Start" (once a second).
//   3. Hold the box's second gun while it has rounds, else the first (a tap a second at most).
//   4. The clip is empty and rounds are left: press "UI_Reload" (twice a second at most).
//   5. Pick a monster: one within 8 m of the player first, else the one nearest to the end
//      point, preferring those no prop shields. Turn so the muzzle's ray crosses it and hold
//      the aim finger past the rim, which fires. Nearer than 4 m: step back while firing.
//      When every monster is behind cover, walk sideways across the line to the chosen one
//      (turning back every 3 seconds), never farther than 10 m from the post. A target that
//      has neither moved nor lost life in 8 seconds (a lure holds it, the shots find its
//      armour) is hunted: walk to 6 m before its face, where armour leaves the head open,
//      sliding sideways round cover while it is hidden, until it falls.
//   Every step: one that would enter poison (a "Du" zone, which hurts only the player) turns
//   aside, left then right, or waits.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_source.h"

namespace cv {
class GameObject;
}

namespace game {

struct AutoPlayStatus {
    int stage = 0;  // stages started
    std::string stages;
    int monsters = 0;  // live
    int lives = 0;
    int money = 0;
    int kills = 0;
    int stars = 0;
};

class AutoPlayer : public cv::InputSource {
  public:
    static constexpr int kAimFinger = 7, kMoveFinger = 8;

    // Prints a progress line every `progressEvery` unscaled seconds (0: never).
    // `turrets`: also place turrets beside the post when the box holds them.
    explicit AutoPlayer(double progressEvery = 0, bool turrets = true)
        : progress_every_(progressEvery), place_turrets_(turrets) {}

    void Poll(double now, cv::InputFeed& feed) override;

    // "cleared", "failed" or "dead" once the play is over; empty while it runs.
    const std::string& outcome() const { return outcome_; }
    bool done() const { return !outcome_.empty(); }

    static AutoPlayStatus Status();
    // The monster rule 5 shoots at, preferring one a shot would reach (`clear` says whether it
    // found one); null when none is on the field.
    static const cv::GameObject* PickTarget(bool& clear);
    // The way to walk instead of `dir` (world x, z) so as not to step into poison.
    static cv::Vec2 ClearOfPoison(cv::Vec2 dir);
    static std::string StatusLine(const AutoPlayStatus& s);

    static constexpr const char* kPad = "Slow01";
    static constexpr const char* kTurret = "AutoGun";
    static constexpr const char* kPalisade = "Palisade";

    // A defence's spot, where the bot stands to drag it there, what goes there, and its tries.
    struct Spot {
        cv::Vec3 at, stand;
        const char* item = kPad;
        int tries = 0;
        cv::Vec3 along;  // a palisade: the way its length runs
    };
    // Where a palisade closes the monsters' way: walking back along each start's navmesh path
    // from the end, every half metre from 4 to 24 m out, the first turn (of the two the box
    // gives, the one more across the way first) where the palisade touches no wall or rock and
    // each of its ends has one within a metre, so no monster squeezes past. `stand` is 3 m
    // off it on the side of `post`, where the player steps to before setting it (so the way
    // back to the post stays open). Empty on open ground.
    static std::vector<Spot> PalisadeSpots(cv::Vec3 post);

  private:
    static constexpr const char* kSecondGun = "Weapon01";
    static constexpr float kPostReach = 1.5f;  // near enough to the post
    static constexpr float kTooClose = 4;      // a monster nearer than this: step back
    static constexpr double kHuntAfter = 8;    // a hidden target still after this long: go to it
    static constexpr float kFaceDistance = 6;  // a hunted target is met this far before its face
    static constexpr float kLeash = 10;  // farthest it strays from the post to see round cover

    bool Place(double now, cv::InputFeed& feed);
    bool PlacePalisade(double now, Spot& spot, int slot, cv::InputFeed& feed);
    void WalkTo(cv::Vec3 to, cv::InputFeed& feed);
    void ChooseWeapon(double now, cv::InputFeed& feed);
    void Aim(cv::Vec2 centre, float radius, cv::Vec2 dir, cv::InputFeed& feed);
    void LiftAim(cv::InputFeed& feed);
    void Walk(cv::Vec2 dir, cv::InputFeed& feed);

    double progress_every_;
    bool place_turrets_;
    double next_progress_ = 0;
    double next_start_ = 0;
    double next_reload_ = 0;
    double next_turn_ = 0;
    double next_weapon_ = 0;
    double next_watch_ = 0;
    const cv::GameObject* watched_ = nullptr;  // the hidden target, looked at now and then
    cv::Vec3 watched_at_;
    float watched_life_ = 0;
    bool hunting_ = false;
    std::vector<Spot> spots_;   // where pads go
    int spot_ = -1, step_ = 0;  // the pad being placed and how far it got
    double step_until_ = 0;
    cv::Vec3 post_;  // where the level put the player: beside the end point
    bool has_post_ = false;
    float side_ = -1;
    bool aim_held_ = false, walk_held_ = false;
    std::string outcome_;
};

}  // namespace game
