#pragma once
// The progress snapshot of the cloud save: the integer values of the snapshot keys and the
// total playing time, as one ":"-separated text ("GPv3:...").

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/saved_keys.h"

namespace game {

class GameProgress {
  public:
    using Clock = std::chrono::system_clock;  // the device's local clock, never the simulation's
    using Millis = std::chrono::duration<double, std::milli>;

    GameProgress();

    // The snapshot keys in their fixed order.
    static inline const std::array<std::string, kSnapshotKeyCount>& _playerprefsNames =
        SnapshotKeys();

    std::string ToString() const;
    std::vector<uint8_t> ToBytes() const;
    // Reads a snapshot into the store and reloads the menu; a text not starting "GPv" is ignored.
    static GameProgress FromString(const std::string& s);
    static GameProgress FromBytes(const std::vector<uint8_t>& b);
    // Playing time before the load plus the time since.
    Millis TotalPlayingTime() const;

    Millis mPlayingTime{0};
    Clock::time_point mLoadedTime;
};

}  // namespace game
