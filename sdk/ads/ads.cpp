/*
 * Carries ads through loading, showing and closing, between game code that asks and a platform
 * that answers. Requests change the ad's state and go to the platform of the current AdsSystem.
 * Answers pass through Deliver, which runs them at once on the main thread or queues them for the
 * next frame, and the Do... methods check the state before any handler is called. The mutex guards
 * just the queue; the rest relies on main-thread use.
 */
#include "sdk/ads/ads.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>

namespace sdk {

namespace {

std::mutex g_queueMutex;
std::deque<std::function<void()>> g_queue;
// Set as the program starts, so OnMainThread has an answer before a system exists; the AdsSystem
// constructor sets it again from its own thread.
std::thread::id g_mainThread = std::this_thread::get_id();
AdsSystem* g_system = nullptr;
std::vector<std::weak_ptr<Ad>> g_ads;  // main thread only

// Handlers may replace or drop themselves: each runs from a copy.
template <class F, class... A>
void Call(const F& f, const A&... a) {
    if (!f) return;
    F copy = f;
    copy(a...);
}

AdsPlatform* Platform() {
    return g_system ? &g_system->platform() : nullptr;
}

// Weak entries let an ad die with its owners. Pruning at each creation keeps dead entries from
// piling up.
template <class T>
std::shared_ptr<T> Track(std::shared_ptr<T> ad) {
    std::erase_if(g_ads, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    g_ads.push_back(ad);
    return ad;
}

}  // namespace

AdSize AdSize::AnchoredAdaptive(int width) {
    // The height is clamped: width 320 gives 32, raised to 50; 728 gives 72; 1280 gives 128, cut
    // to 90.
    return {width, std::clamp(width / 10, 50, 90)};
}

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "?";
}

// --- Ad ---

const char* Ad::stateName() const {
    switch (state_) {
        case State::Idle:
            return "idle";
        case State::Loading:
            return "loading";
        case State::Loaded:
            return "loaded";
        case State::Showing:
            return "showing";
        case State::Used:
            return "used";
        case State::Destroyed:
            return "destroyed";
    }
    return "?";
}

cv::Json Ad::StateJson() const {
    return {{"format", FormatName(format_)},
            {"unit", unit_},
            {"state", stateName()},
            {"loaded", IsLoaded()},
            {"showing", showing()}};
}

void Ad::StartLoad(const AdRequest& r) {
    if (state_ == State::Destroyed) return;
    request_ = r;
    // A showing ad keeps its state and ticket. Only the newest request is remembered, and DoClosed
    // starts it.
    if (state_ == State::Showing) {
        reloadAfter_ = true;
        return;
    }
    state_ = State::Loading;
    // Raised before the platform is called, because the platform notes this ticket with the load
    // and must hand it back with the answer.
    ++ticket_;
    if (AdsPlatform* p = Platform()) p->Load(shared_from_this());
}

void Ad::StartShow() {
    if (state_ != State::Loaded || format_ == AdFormat::Banner) {
        // The state is left alone, so a show asked for too early does not disturb a pending load.
        // Repeated shows of a showing ad and shows of a destroyed one are ignored silently.
        if (state_ != State::Showing && state_ != State::Destroyed)
            AnswerFailedToShow({kNotReady, "the ad is not loaded"});
        return;
    }
    AdsPlatform* p = Platform();
    if (!p) {
        AnswerFailedToShow({kNoPlatform, "no advertising platform"});
        return;
    }
    // Must precede the platform call: a platform may answer from inside Show, and DoOpening drops
    // an answer that finds any other state.
    state_ = State::Showing;
    opened_ = rewarded_ = false;
    p->Show(shared_from_this());
}

void Ad::Destroy() {
    if (state_ == State::Destroyed) return;
    // Set first, so answers still waiting in the queue find the ad destroyed and do nothing.
    state_ = State::Destroyed;
    ClearHandlers();
    if (AdsPlatform* p = Platform()) p->Release(*this);
}

void Ad::ClearHandlers() {
    OnAdLoaded = nullptr;
    OnAdFailedToLoad = nullptr;
    OnAdOpening = nullptr;
    OnAdFailedToShow = nullptr;
    OnAdClosed = nullptr;
    OnPaidEvent = nullptr;
    ClearOwnHandlers();
}

// Needs an ad owned by a shared_ptr, which the creating functions provide. The queued form holds a
// weak pointer, so a waiting answer does not prolong the ad's life and lapses if the ad is gone.
void Ad::Deliver(std::function<void(Ad&)> f) {
    if (MobileAds::OnMainThread()) {
        // Handlers may drop the last owner: keep the ad alive until they return.
        std::shared_ptr<Ad> keep = shared_from_this();
        f(*keep);
        return;
    }
    MobileAds::RunOnMainThread([w = weak_from_this(), f = std::move(f)] {
        if (std::shared_ptr<Ad> a = w.lock()) f(*a);
    });
}

void Ad::AnswerLoaded(uint64_t ticket) {
    Deliver([ticket](Ad& a) { a.DoLoaded(ticket); });
}
void Ad::AnswerFailedToLoad(uint64_t ticket, AdError e) {
    Deliver([ticket, e = std::move(e)](Ad& a) { a.DoFailedToLoad(ticket, e); });
}
void Ad::AnswerOpening() {
    Deliver([](Ad& a) { a.DoOpening(); });
}
void Ad::AnswerFailedToShow(AdError e) {
    Deliver([e = std::move(e)](Ad& a) { a.DoFailedToShow(e); });
}
void Ad::AnswerReward(Reward r) {
    Deliver([r = std::move(r)](Ad& a) { a.DoReward(r); });
}
void Ad::AnswerClosed() {
    Deliver([](Ad& a) { a.DoClosed(); });
}
void Ad::AnswerPaid(AdValue v) {
    Deliver([v = std::move(v)](Ad& a) {
        // Unlike the other answers, a payment is accepted in every state but Destroyed, so it may
        // come after the close.
        if (a.state_ != State::Destroyed) Call(a.OnPaidEvent, v);
    });
}

void Ad::DoLoaded(uint64_t ticket) {
    // If a second load starts while the first is pending, ticket_ is 2 and an answer carrying 1
    // stops here.
    if (state_ != State::Loading || ticket != ticket_) return;
    // The state changes before the hook and the handler run, so either may show the ad straight
    // away.
    state_ = State::Loaded;
    Loaded();
    Call(OnAdLoaded);
}

void Ad::DoFailedToLoad(uint64_t ticket, const AdError& e) {
    if (state_ != State::Loading || ticket != ticket_) return;
    state_ = State::Used;
    FailedToLoad(e);
    Call(OnAdFailedToLoad, e);
}

void Ad::DoOpening() {
    if (state_ != State::Showing || opened_) return;
    opened_ = true;
    Call(OnAdOpening);
}

void Ad::DoFailedToShow(const AdError& e) {
    if (state_ == State::Destroyed) return;
    // A failure before opening uses the ad up, and it must be loaded again. Outside a showing the
    // state stays as it was, for instance Loading after a premature show.
    if (state_ == State::Showing) {
        // The platform could not put it on screen after all.
        if (opened_) return;
        state_ = State::Used;
    }
    Call(OnAdFailedToShow, e);
}

void Ad::DoReward(const Reward& r) {
    // StartShow clears the flag, so the next showing can earn again.
    if (state_ != State::Showing || rewarded_) return;
    rewarded_ = true;
    EarnedReward(r);
}

void Ad::DoClosed() {
    if (state_ != State::Showing) return;
    state_ = State::Used;
    Call(OnAdClosed);
    // The close handler may itself have started a load or destroyed the ad; the postponed load
    // goes ahead only if the state is still Used.
    if (reloadAfter_ && state_ == State::Used) {
        reloadAfter_ = false;
        StartLoad(request_);
    }
}

// --- the four kinds ---

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
    return Track(
        std::shared_ptr<RewardedAd>(new RewardedAd(AdFormat::Rewarded, std::move(adUnitId))));
}

void RewardedAd::EarnedReward(const Reward& r) {
    Call(OnUserEarnedReward, r);
}

void RewardedInterstitialAd::Load(std::string adUnitId, const AdRequest& r, LoadDone done) {
    auto ad = Track(std::shared_ptr<RewardedInterstitialAd>(
        new RewardedInterstitialAd(AdFormat::RewardedInterstitial, std::move(adUnitId))));
    // Stored before the load starts, since the answer may come at once. After this function
    // returns, only the platform's reference keeps the ad alive until `done` receives it.
    ad->done_ = std::move(done);
    ad->StartLoad(r);
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onEarned) {
    // A show that will be refused must not replace the callback of a showing in progress.
    if (IsLoaded()) onEarned_ = std::move(onEarned);
    StartShow();
}

void RewardedInterstitialAd::EarnedReward(const Reward& r) {
    // Moved out and cleared before the call, so it cannot run twice and may start something new on
    // this ad.
    auto f = std::move(onEarned_);
    onEarned_ = nullptr;
    if (f) f(r);
}

void RewardedInterstitialAd::Loaded() {
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this()), nullptr);
}

void RewardedInterstitialAd::FailedToLoad(const AdError& e) {
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(nullptr, &e);
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return Track(std::shared_ptr<InterstitialAd>(
        new InterstitialAd(AdFormat::Interstitial, std::move(adUnitId))));
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    return Track(std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position)));
}

// --- the system and the platform-wide calls ---

AdsSystem::AdsSystem(std::unique_ptr<AdsPlatform> platform) : platform_(std::move(platform)) {
    g_mainThread = std::this_thread::get_id();
    g_system = this;
}

AdsSystem::~AdsSystem() {
    // A newer system may already have taken over; then its pointer must stay.
    if (g_system == this) g_system = nullptr;
    MobileAds::ClearQueue();
}

AdsSystem* AdsSystem::current() {
    return g_system;
}

void AdsSystem::OnInput() {
    // The queue runs before the tick, so a step queued during Tick waits for the next frame.
    MobileAds::RunQueued();
    platform_->Tick(cv::Time::unscaledDeltaTime());
}

void AdsSystem::OnWorldShutdown() {
    MobileAds::ClearQueue();
}

void MobileAds::Initialize(std::function<void()> done) {
    if (AdsPlatform* p = Platform()) p->Initialize(std::move(done));
}

void MobileAds::RunOnMainThread(std::function<void()> step) {
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back(std::move(step));
}

bool MobileAds::OnMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

void MobileAds::RunQueued() {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(g_queueMutex);
        // Taking the whole queue lets the steps run unlocked. A step that queues another would
        // otherwise lock the same mutex twice.
        now.swap(g_queue);
    }
    for (auto& step : now)
        if (step) step();
}

void MobileAds::ClearQueue() {
    // Declared before the lock, so it is destroyed after the unlock: whatever the dropped steps
    // own is released without the mutex held.
    std::deque<std::function<void()>> drop;
    std::lock_guard lock(g_queueMutex);
    drop.swap(g_queue);
}

cv::Json MobileAds::StateJson() {
    cv::Json list = cv::Json::array();
    std::erase_if(g_ads, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    // A destroyed ad that still has an owner is passed over.
    for (const auto& w : g_ads)
        if (auto a = w.lock(); a && a->state() != Ad::State::Destroyed)
            list.push_back(a->StateJson());
    cv::Json j = {{"ads", list}};
    if (AdsPlatform* p = Platform()) j["platform"] = p->StateJson();
    return j;
}

}  // namespace sdk
