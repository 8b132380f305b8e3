/*
 * Records what the game asks for and answers only when a test calls one of the answer methods.
 * Load and Show append to lists that are not pruned, and Pending and Shown search them from the
 * newest end for an ad whose own state still fits. Fill and NoFill go through Pending, the show
 * answers through Shown, and each returns false when no ad matches.
 */
#include "sdk/ads/scripted_ads.h"

#include <algorithm>

namespace sdk {

void ScriptedAds::Initialize(std::function<void()> done) {
    ++initCount_;
    inits_.push_back(std::move(done));
}

void ScriptedAds::Load(const std::shared_ptr<Ad>& ad) {
    // Keeps the ticket as it is at this call, so Pending can tell this request from a later load
    // of the same ad.
    loads_.push_back({ad, ad->loadTicket(), ad->request()});
}

void ScriptedAds::Show(const std::shared_ptr<Ad>& ad) {
    // Stored as a weak pointer, so this list does not keep a shown ad alive.
    shows_.push_back(ad);
}

void ScriptedAds::Release(const Ad&) {
    ++releases_;
}

cv::Json ScriptedAds::StateJson() const {
    return {{"kind", "scripted"}, {"loads", loads_.size()}, {"shows", shows_.size()}};
}

int ScriptedAds::LoadCount(AdFormat f) const {
    return static_cast<int>(std::count_if(loads_.begin(), loads_.end(),
                                          [f](const LoadCall& c) { return c.ad->format() == f; }));
}

int ScriptedAds::ShowCount(AdFormat f) const {
    return static_cast<int>(std::count_if(shows_.begin(), shows_.end(), [f](const auto& w) {
        // An ad already destroyed has no format to read and is not counted.
        auto a = w.lock();
        return a && a->format() == f;
    }));
}

std::shared_ptr<Ad> ScriptedAds::Pending(AdFormat f) const {
    for (auto it = loads_.rbegin(); it != loads_.rend(); ++it)
        if (const auto& a = it->ad;
            a->format() == f && a->state() == Ad::State::Loading && a->loadTicket() == it->ticket)
            return a;
    return nullptr;
}

std::shared_ptr<Ad> ScriptedAds::Shown(AdFormat f) const {
    for (auto it = shows_.rbegin(); it != shows_.rend(); ++it)
        if (auto a = it->lock(); a && a->format() == f && a->showing()) return a;
    return nullptr;
}

bool ScriptedAds::Fill(AdFormat f) {
    auto a = Pending(f);
    if (a) a->AnswerLoaded(a->loadTicket());
    return a != nullptr;
}

bool ScriptedAds::NoFill(AdFormat f, AdError e) {
    auto a = Pending(f);
    if (a) a->AnswerFailedToLoad(a->loadTicket(), std::move(e));
    return a != nullptr;
}

bool ScriptedAds::Watch(AdFormat f, Reward r) {
    auto a = Shown(f);
    if (!a) return false;
    a->AnswerOpening();
    a->AnswerReward(std::move(r));
    a->AnswerClosed();
    return true;
}

bool ScriptedAds::CloseEarly(AdFormat f) {
    auto a = Shown(f);
    if (!a) return false;
    a->AnswerOpening();
    a->AnswerClosed();
    return true;
}

bool ScriptedAds::FailShow(AdFormat f, AdError e) {
    auto a = Shown(f);
    if (a) a->AnswerFailedToShow(std::move(e));
    return a != nullptr;
}

void ScriptedAds::FinishInitialize() {
    // Empty callbacks are skipped; clearing the list afterwards keeps a second call from queueing
    // the moved-out ones again.
    for (auto& done : inits_)
        if (done) MobileAds::RunOnMainThread(std::move(done));
    inits_.clear();
}

}  // namespace sdk
