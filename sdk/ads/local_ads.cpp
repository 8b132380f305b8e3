/*
 * Plays the part of an ad network inside the game: loads are answered after a delay, full-screen
 * ads are drawn as an overlay with a countdown, and banners as strips. Load and Initialize only
 * record work with a time left; Tick counts it down, answers what is due, keeps the strips in step
 * with their ads and advances the overlay. One full-screen ad at a time sits in showing_, and it
 * stays there until Close or Release, even after its countdown ends.
 */
#include "sdk/ads/local_ads.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sdk {

namespace {

bool FullScreen(AdFormat f) {
    return f != AdFormat::Banner;
}

bool Rewarding(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

// Placement of a widget within its parent, with anchors and pivot as fractions; the defaults
// centre it.
struct Box {
    cv::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    cv::Vec2 position, size{100, 100};
    cv::Vec2 pivot{0.5f, 0.5f};
};

cv::GameObject* Widget(const char* name, cv::Transform* parent, const Box& b) {
    cv::GameObject* go = cv::World::current().CreateObject(name, parent);
    auto* rt = go->AddComponent<cv::RectTransform>();
    rt->SetLayout({b.anchorMin, b.anchorMax, b.position, b.size, b.pivot});
    return go;
}

// Decoration lets pointers through by default; only the backdrop and the close button ask to catch
// them.
cv::Image* Fill(cv::GameObject* go, cv::Color c, bool catches = false) {
    auto* img = go->AddComponent<cv::Image>();
    img->color = c;
    img->raycastTarget = catches;
    return img;
}

cv::Text* Label(cv::GameObject* go, std::string text, int size, cv::Color c,
                cv::TextAnchor align = cv::TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<cv::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    // A press on the words of the close button must reach the button beneath them.
    t->raycastTarget = false;
    return t;
}

// Anchors in opposite corners with no extra size: the widget covers its parent.
const Box kFull{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

cv::GameObject* RootCanvas(const char* name, int sorting, bool scaled) {
    cv::GameObject* root = cv::World::current().CreateObject(name);
    auto* canvas = root->AddComponent<cv::Canvas>();
    canvas->sortingOrder = sorting;
    // The overlay is laid out for 1280 by 720 and scaled. Banners skip this because their sizes
    // are in screen pixels.
    if (scaled) canvas->referenceResolution = {1280, 720};
    canvas->ApplyScreen();
    root->AddComponent<cv::RectTransform>();
    return root;
}

}  // namespace

// The same seed and the same loads give the same sequence of fills and failures.
LocalAds::LocalAds(LocalAdsOptions options, uint64_t seed)
    : options_(options), random_(seed ^ 0xA5D5A5D5F00DULL) {}

LocalAds::~LocalAds() = default;

// SplitMix64: a source of its own, so a fill roll never moves the game's random numbers.
bool LocalAds::Fills() {
    if (options_.fillFailureRate <= 0) return true;
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits, as many as a double holds exactly, give a value from 0 up to but not
    // including 1. A rate of 0.25 fails the values below 0.25, and a rate of 1 fails every load.
    const double u = static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    return u >= options_.fillFailureRate;
}

void LocalAds::Initialize(std::function<void()> done) {
    inits_.emplace_back(std::move(done), options_.initDelay);
}

void LocalAds::Load(const std::shared_ptr<Ad>& ad) {
    // A repeated load replaces the waiting one and starts the full delay again, under the newer
    // ticket.
    std::erase_if(loads_, [&](const PendingLoad& l) { return l.ad == ad; });
    loads_.push_back({ad, ad->loadTicket(), options_.loadDelay});
}

void LocalAds::Show(const std::shared_ptr<Ad>& ad) {
    if (!FullScreen(ad->format())) return;
    // The ad on screen is undisturbed. The refused one has not opened, so this answer leaves it
    // used and it needs a new load.
    if (showing_) {
        ad->AnswerFailedToShow({kAlreadyShowing, "another ad is showing"});
        return;
    }
    // The showing and its timers must be set before OpenOverlay, which ends by drawing the
    // countdown from them.
    showing_ = ad;
    shownFor_ = 0;
    countdown_ = ad->format() == AdFormat::Interstitial ? options_.interstitialSeconds
                                                        : options_.rewardedSeconds;
    rewardSent_ = false;
    OpenOverlay(*ad);
    ad->AnswerOpening();
    ad->AnswerPaid({});
}

void LocalAds::Release(const Ad& ad) {
    std::erase_if(loads_, [&](const PendingLoad& l) { return l.ad.get() == &ad; });
    // Taken down without a closed answer, unlike Close, because the ad is already destroyed.
    if (showing_.get() == &ad) {
        CloseOverlay();
        showing_.reset();
    }
    for (Banner& b : banners_)
        if (auto a = b.ad.lock(); a.get() == &ad) cv::Destroy(b.strip);
    std::erase_if(banners_, [&](const Banner& b) {
        auto a = b.ad.lock();
        return !a || a.get() == &ad;
    });
}

void LocalAds::Tick(float realDt) {
    for (auto& [done, left] : inits_) {
        left -= realDt;
        // Queued instead of called, so it runs from the main-thread queue on the next frame.
        if (left <= 0 && done) MobileAds::RunOnMainThread(std::move(done));
    }
    std::erase_if(inits_, [](const auto& i) { return !i.first; });

    // Answers may start new loads: work on the due ones apart.
    std::vector<PendingLoad> due;
    // Even with a delay of 0, a load is answered here and not inside Load, so the caller first
    // gets to finish its own work.
    for (PendingLoad& l : loads_) l.left -= realDt;
    for (auto it = loads_.begin(); it != loads_.end();)
        if (it->left <= 0) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    for (PendingLoad& l : due) {
        // A handler called earlier in this loop may have destroyed or reloaded an ad further on in
        // the list.
        if (l.ad->state() != Ad::State::Loading || l.ad->loadTicket() != l.ticket) continue;
        if (!Fills()) {
            l.ad->AnswerFailedToLoad(l.ticket, {kNoFill, "no fill"});
            continue;
        }
        // The strip exists before the answer, so a handler that destroys the banner at once has
        // Release remove it.
        if (l.ad->format() == AdFormat::Banner) AddBanner(l.ad);
        l.ad->AnswerLoaded(l.ticket);
    }

    // Banners whose owner let go, or that were loaded again, lose their strip.
    for (Banner& b : banners_) {
        auto a = b.ad.lock();
        // A banner being loaded again is in Loading, so its old strip goes now and the new answer
        // brings another.
        if (!a || a->state() != Ad::State::Loaded) {
            cv::Destroy(b.strip);
            b.ad.reset();
            continue;
        }
        if (cv::GameObject* strip = b.strip.get())
            strip->SetActive(static_cast<const BannerView*>(a.get())->visible());
    }
    // Also forgets entries whose strip object has gone by other means.
    std::erase_if(banners_, [](const Banner& b) { return b.ad.expired() || !b.strip; });

    if (!showing_) return;
    shownFor_ += realDt;
    // With 5 seconds set, the reward goes out on the first tick that brings the shown time to 5 or
    // more; closing earlier earns nothing. The flag is set before the answer because the handler
    // may close the ad, which is why UpdateOverlay tests showing_ again.
    if (Rewarding(showing_->format()) && !rewardSent_ && shownFor_ >= countdown_) {
        rewardSent_ = true;
        showing_->AnswerReward({});
    }
    UpdateOverlay();
}

float LocalAds::secondsLeft() const {
    return showing_ ? std::max(0.0f, countdown_ - shownFor_) : 0.0f;
}

void LocalAds::Close() {
    if (!showing_) return;
    // Both showing_ and the overlay are cleared before the answer, since the closed handler may
    // show another ad at once: it would be refused, or lose its overlay. The local pointer keeps
    // this ad alive meanwhile.
    std::shared_ptr<Ad> ad = std::move(showing_);
    showing_.reset();
    CloseOverlay();
    ad->AnswerClosed();
}

void LocalAds::OpenOverlay(const Ad& ad) {
    CloseOverlay();
    cv::GameObject* root = RootCanvas(kOverlayName, kOverlaySorting, true);
    // The showing lasts until it is closed, so its overlay must survive a scene change.
    cv::World::current().DontDestroyOnLoad(root);
    overlay_ = root;
    cv::Transform* t = root->transform();

    // The backdrop catches every pointer, so nothing below is pressed while the ad shows.
    Fill(Widget("Backdrop", t, kFull), {0.02f, 0.02f, 0.03f, 0.97f}, true);

    const bool rewarding = Rewarding(ad.format());
    const cv::Color accent =
        rewarding ? cv::Color{0.95f, 0.62f, 0.15f, 1} : cv::Color{0.2f, 0.7f, 0.75f, 1};
    cv::GameObject* creative = Widget("Creative", t, {.position = {0, -10}, .size = {820, 420}});
    Fill(creative, {0.13f, 0.14f, 0.18f, 1});
    cv::Transform* c = creative->transform();
    Fill(Widget("Band", c, {{0, 1}, {1, 1}, {0, 0}, {0, 10}, {0.5f, 1}}), accent);
    Label(Widget("Headline", c, {.position = {0, 90}, .size = {760, 90}}), "CINDERVAULT", 64,
          accent);
    Label(Widget("Body", c, {.position = {0, -10}, .size = {760, 90}}),
          fmt::format("A stand-in {} ad for the unit \"{}\".\nNothing leaves this machine.",
                      rewarding ? "rewarded" : "interstitial", ad.adUnitId()),
          24, {0.85f, 0.87f, 0.9f, 1});
    // Anchored across the full width of the 820-wide panel; the -80 takes 40 off each side and
    // leaves 740.
    cv::GameObject* bar =
        Widget("ProgressBack", c, {{0, 0}, {1, 0}, {0, 40}, {-80, 14}, {0.5f, 0}});
    Fill(bar, {0.25f, 0.26f, 0.3f, 1});
    progress_ = Fill(Widget("Progress", bar->transform(), kFull), accent);
    progress_->fillAmount = 0;

    countdownLabel_ = Label(Widget("Countdown", t, {{0, 1}, {0, 1}, {40, -30}, {600, 56}, {0, 1}}),
                            "", 30, cv::Color::White(), cv::TextAnchor::MiddleLeft);

    // Present from the start, so an ad can be closed before its countdown ends.
    cv::GameObject* close = Widget(kCloseName, t, {{1, 1}, {1, 1}, {-30, -30}, {180, 60}, {1, 1}});
    Fill(close, {0.3f, 0.32f, 0.38f, 1}, true);
    close->AddComponent<cv::Button>()->onClick.AddListener([this](const cv::OpArg&) { Close(); });
    Label(Widget("Label", close->transform(), kFull), "CLOSE  X", 26, cv::Color::White());
    UpdateOverlay();
}

void LocalAds::UpdateOverlay() {
    if (!showing_) return;
    const float left = secondsLeft();
    // Rounded up: 4.2 seconds left reads 5 and 0.3 reads 1, so the label never counts 0 before the
    // final text replaces it.
    const int whole = static_cast<int>(std::ceil(left));
    std::string text;
    if (Rewarding(showing_->format()))
        text = left > 0 ? fmt::format("Reward in {} s", whole) : "Reward earned: close the ad";
    else
        text = left > 0 ? fmt::format("Ad ends in {} s", whole) : "Ad over: close it";
    if (cv::Text* t = countdownLabel_.get()) t->text = text;
    // After 2 of 5 seconds the bar is at 0.4. A countdown of 0 counts as full, which avoids
    // dividing by zero.
    if (cv::Image* p = progress_.get())
        p->fillAmount = countdown_ > 0 ? std::clamp(shownFor_ / countdown_, 0.0f, 1.0f) : 1.0f;
}

void LocalAds::CloseOverlay() {
    if (cv::GameObject* o = overlay_.get()) cv::Destroy(o);
    // The label and bar belong to the overlay, so all three handles are dropped together.
    overlay_ = nullptr;
    countdownLabel_ = nullptr;
    progress_ = nullptr;
}

void LocalAds::AddBanner(const std::shared_ptr<Ad>& ad) {
    // The cast holds because Tick calls this for the banner format only.
    const auto& view = static_cast<const BannerView&>(*ad);
    const bool top = view.position() == AdPosition::Top;
    // One step below the full-screen overlay, whose backdrop therefore covers the banners.
    cv::GameObject* root = RootCanvas(kBannerName, kOverlaySorting - 1, false);
    // Used for both anchors and the pivot, so the strip sits against the screen edge and extends
    // inward.
    const cv::Vec2 edge{0.5f, top ? 1.0f : 0.0f};
    cv::GameObject* strip =
        Widget("Strip", root->transform(),
               {edge,
                edge,
                {0, 0},
                {static_cast<float>(view.size().width), static_cast<float>(view.size().height)},
                edge});
    Fill(strip, {0.1f, 0.11f, 0.14f, 0.92f});
    Fill(Widget("Edge", strip->transform(),
                {{0, top ? 0.0f : 1.0f}, {1, top ? 0.0f : 1.0f}, {0, 0}, {0, 2}, {0.5f, 0.5f}}),
         {0.95f, 0.62f, 0.15f, 1});
    // The text size follows the height: 50 gives 16, while 90 gives 30, cut to 24.
    Label(Widget("Label", strip->transform(), kFull), fmt::format("AD  {}", ad->adUnitId()),
          std::clamp(view.size().height / 3, 12, 24), {0.85f, 0.87f, 0.9f, 1});
    // The entry does not own the ad; once the game lets go of it, Tick finds it expired and
    // removes the strip.
    banners_.push_back({ad, root});
}

cv::Json LocalAds::StateJson() const {
    cv::Json j = {{"kind", "local"},
                  {"pendingLoads", loads_.size()},
                  {"banners", banners_.size()},
                  {"showing", nullptr}};
    // Stays null unless a full-screen ad is up; banners appear only in the count.
    if (showing_)
        j["showing"] = {{"format", FormatName(showing_->format())},
                        {"unit", showing_->adUnitId()},
                        {"secondsLeft", secondsLeft()},
                        {"rewardEarned", rewardSent_}};
    return j;
}

}  // namespace sdk
