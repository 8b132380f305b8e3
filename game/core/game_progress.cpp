#include "game/core/game_progress.h"

namespace game {

GameProgress::GameProgress() : mLoadedTime(Clock::now()) {}

std::string GameProgress::ToString() const {
    return {};
}  // "GPv3", the values, the time

std::vector<uint8_t> GameProgress::ToBytes() const {
    return {};
}  // ToString() as bytes

GameProgress GameProgress::FromString(const std::string&) {
    return GameProgress();  // restore the keys, refresh the services page, reload the menu
}

GameProgress GameProgress::FromBytes(const std::vector<uint8_t>&) {
    return GameProgress();
}

GameProgress::Millis GameProgress::TotalPlayingTime() const {
    return mPlayingTime;  // plus the time since mLoadedTime
}

}  // namespace game
