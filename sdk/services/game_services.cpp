/*
 * Delivers queued answers on a clock that advances only in Pump.
 */
#include "sdk/services/game_services.h"

namespace sdk {

const SavedGame& ResolveConflict(const SavedGame& a, const SavedGame& b) {
    return b.playedMillis > a.playedMillis ? b : a;
}

void GameServices::Post(std::function<void()> answer, double delaySeconds) {
    queue_.push_back({clock_ + (delaySeconds > 0 ? delaySeconds : 0), std::move(answer)});
}

void GameServices::Pump(double realSeconds) {
    clock_ += realSeconds > 0 ? realSeconds : 0;
    // Answers posted by an answer wait for the next pump.
    std::deque<Item> now;
    // Due answers leave the queue before one runs. An answer posted at clock 0 with delay 0.2 runs
    // on the second pump of 0.125 s, at 0.25.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= clock_) {
            now.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (Item& i : now) i.fn();
}

}  // namespace sdk
