#pragma once
// The advertising platform as the game sees it: rewarded, rewarded interstitial, interstitial
// and banner ads, each loaded for an ad unit with a request, shown, and answering with
// notifications (loaded, failed to load, opening, failed to show, reward earned, closed, paid).
//
// Every handler runs on the main thread, inside the frame loop. A platform may answer from any
// thread: answers from elsewhere wait in the main-thread queue, which the AdsSystem runs at the
// start of each frame. Answers that do not fit an ad's state are dropped, so a handler never
// sees a second load, a reward outside a showing, a second reward in one showing, or anything
// after Destroy.
//
// The platform behind the ads (LocalAds for desktop players, ScriptedAds for tests) lives in
// the running world's AdsSystem. Without one, loads never complete and shows fail.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace sdk {

struct AdRequest {
    std::vector<std::string> keywords;
    AdRequest& AddKeyword(std::string k) {
        if (!k.empty()) keywords.push_back(std::move(k));
        return *this;
    }
};

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

// Revenue of one impression.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// Banner sizes in screen pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    // The anchored adaptive banner for a width: a tenth of it, 50 to 90 pixels high.
    static AdSize AnchoredAdaptive(int width);
};

enum class AdPosition { Top, Bottom };
enum class AdFormat { Rewarded, RewardedInterstitial, Interstitial, Banner };
const char* FormatName(AdFormat f);

// Error codes the stand-ins answer with.
enum AdErrorCode : int { kNoFill = 3, kNotReady = 4, kAlreadyShowing = 5, kNoPlatform = 6 };

class Ad : public std::enable_shared_from_this<Ad> {
  public:
    enum class State {
        Idle,       // made, no load asked for
        Loading,    // a load is pending
        Loaded,     // ready to show (a banner: on screen)
        Showing,    // full screen, until closed
        Used,       // shown and closed, or a load failed: load again to show again
        Destroyed,  // nothing more happens
    };

    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return unit_; }
    State state() const { return state_; }
    const char* stateName() const;
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool showing() const { return state_ == State::Showing; }
    const AdRequest& request() const { return request_; }
    // The ticket of the newest load; answers to older loads are dropped.
    uint64_t loadTicket() const { return ticket_; }
    cv::Json StateJson() const;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;  // full screen: presented
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;  // full screen: dismissed
    std::function<void(const AdValue&)> OnPaidEvent;

    // Pending answers are dropped, a banner or overlay goes away, no handler runs again.
    void Destroy();
    // The owner goes away: no handler runs again, but a showing ad plays on until closed.
    void ClearHandlers();

    // --- the platform's answers; any thread ---
    void AnswerLoaded(uint64_t ticket);
    void AnswerFailedToLoad(uint64_t ticket, AdError e);
    void AnswerOpening();
    void AnswerFailedToShow(AdError e);
    void AnswerReward(Reward r);
    void AnswerClosed();
    void AnswerPaid(AdValue v);

  protected:
    Ad(AdFormat f, std::string unit) : format_(f), unit_(std::move(unit)) {}
    void StartLoad(const AdRequest& r);
    void StartShow();
    virtual void EarnedReward(const Reward&) {}
    virtual void ClearOwnHandlers() {}
    virtual void Loaded() {}
    virtual void FailedToLoad(const AdError&) {}

  private:
    // Runs `f` on the main thread with this ad still alive: now when called there, else at
    // the next frame.
    void Deliver(std::function<void(Ad&)> f);
    void DoLoaded(uint64_t ticket);
    void DoFailedToLoad(uint64_t ticket, const AdError& e);
    void DoOpening();
    void DoFailedToShow(const AdError& e);
    void DoReward(const Reward& r);
    void DoClosed();

    AdFormat format_;
    std::string unit_;
    State state_ = State::Idle;
    AdRequest request_;
    uint64_t ticket_ = 0;
    bool opened_ = false;       // this showing has opened
    bool rewarded_ = false;     // this showing has earned its reward
    bool reloadAfter_ = false;  // a load asked for while showing starts at the close
};

class RewardedAd : public Ad {
  public:
    static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
    std::function<void(const Reward&)> OnUserEarnedReward;
    // While the ad shows, the load starts when it closes.
    void LoadAd(const AdRequest& r) { StartLoad(r); }
    void Show() { StartShow(); }

  protected:
    using Ad::Ad;
    void EarnedReward(const Reward& r) override;
    void ClearOwnHandlers() override { OnUserEarnedReward = nullptr; }
};

class RewardedInterstitialAd : public Ad {
  public:
    // The answer: the loaded ad, or null with the error.
    using LoadDone = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const AdError*)>;
    static void Load(std::string adUnitId, const AdRequest& r, LoadDone done);
    // `onEarned` runs at most once, when the player has watched the ad to the end.
    void Show(std::function<void(const Reward&)> onEarned);

  protected:
    using Ad::Ad;
    void EarnedReward(const Reward& r) override;
    void ClearOwnHandlers() override {
        onEarned_ = nullptr;
        done_ = nullptr;
    }
    void Loaded() override;
    void FailedToLoad(const AdError& e) override;

  private:
    std::function<void(const Reward&)> onEarned_;
    LoadDone done_;
};

class InterstitialAd : public Ad {
  public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    void LoadAd(const AdRequest& r) { StartLoad(r); }
    void Show() { StartShow(); }

  protected:
    using Ad::Ad;
};

// A banner is on screen from its load until Destroy; Hide and Show only change whether it is
// drawn.
class BannerView : public Ad {
  public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    void LoadAd(const AdRequest& r) { StartLoad(r); }
    void Hide() { visible_ = false; }
    void Show() { visible_ = true; }
    bool visible() const { return visible_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

  protected:
    BannerView(std::string unit, AdSize size, AdPosition position)
        : Ad(AdFormat::Banner, std::move(unit)), size_(size), position_(position) {}

  private:
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;
};

// What stands behind the ads. Calls come on the main thread; answers go back through the
// Answer... operations of the ad, from any thread.
class AdsPlatform {
  public:
    virtual ~AdsPlatform() = default;
    // `done` is queued for the main thread once the platform is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void Load(const std::shared_ptr<Ad>& ad) = 0;
    virtual void Show(const std::shared_ptr<Ad>& ad) = 0;
    // The ad was destroyed: forget it, take its banner or overlay away, answer nothing.
    virtual void Release(const Ad& ad) = 0;
    // Once a frame, at its start, with the unscaled frame time.
    virtual void Tick(float /*realDt*/) {}
    virtual cv::Json StateJson() const { return cv::Json::object(); }
};

// Holds the platform of the running world and runs the main-thread queue each frame.
class AdsSystem : public cv::WorldSystem {
  public:
    explicit AdsSystem(std::unique_ptr<AdsPlatform> platform);
    ~AdsSystem() override;
    // The running world's, or null.
    static AdsSystem* current();
    AdsPlatform& platform() { return *platform_; }

    void OnInput() override;
    void OnWorldShutdown() override;

  private:
    std::unique_ptr<AdsPlatform> platform_;
};

// The platform-wide calls.
class MobileAds {
  public:
    // `done` runs on the main thread once the platform is ready (never without one).
    static void Initialize(std::function<void()> done);
    // Whether the app pauses while a full-screen ad shows on iOS; kept, nothing else here.
    static void SetiOSAppPauseOnBackground(bool pause) { iosPause_ = pause; }
    static bool iOSAppPauseOnBackground() { return iosPause_; }
    // Runs `step` on the main thread at the start of the next frame; safe from any thread.
    static void RunOnMainThread(std::function<void()> step);
    // True on the thread that runs the frame loop.
    static bool OnMainThread();
    // Runs the steps queued so far (steps they queue wait for the next call).
    static void RunQueued();
    // Drops every queued step (a world going away).
    static void ClearQueue();
    // Ads alive now, oldest first, as JSON (format, unit, state).
    static cv::Json StateJson();

  private:
    static inline bool iosPause_ = false;
};

}  // namespace sdk
