#pragma once
// The progress snapshot of the cloud save: the integer values of the snapshot keys and the
// total playing time, as one ":"-separated text ("GPv3:...").
//
// Reading is all or nothing: the whole text is checked before any key is written, and the
// values go to the store in one transaction, so a damaged text never leaves half a progress.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/saved_keys.h"

namespace game {

// A snapshot text that starts like one ("GPv") but cannot be read; what() names the field.
class SnapshotError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GameProgress {
  public:
    using Clock = std::chrono::system_clock;  // the device's local clock, never the simulation's
    using Millis = std::chrono::duration<double, std::milli>;

    // A key holding this value is written as missing and never restored.
    static constexpr int kMissing = -9;

    GameProgress();

    // The snapshot keys in their fixed order.
    static inline const std::array<std::string, kSnapshotKeyCount>& _playerprefsNames =
        SnapshotKeys();

    std::string ToString() const;
    std::vector<uint8_t> ToBytes() const;
    // Reads a snapshot into the store, refreshes the services page totals and reloads the menu.
    // A text not starting "GPv" is ignored; a damaged one throws SnapshotError and writes nothing.
    static GameProgress FromString(const std::string& s);
    static GameProgress FromBytes(const std::vector<uint8_t>& b);
    // Playing time before the load plus the time since.
    Millis TotalPlayingTime() const;

    // A checked snapshot: the value per key position (kMissing: leave the key alone) and, for
    // "GPv3", the playing time (0 when the text's time is not above 0).
    struct Values {
        std::array<int, kSnapshotKeyCount> values{};
        Millis playingTime{0};
    };
    // True when the text is meant as a snapshot (its first field begins with "GPv").
    static bool LooksLikeSnapshot(std::string_view s);
    // Checks the whole text; throws SnapshotError naming the first bad field.
    static Values Parse(std::string_view s);
    // Writes the values to the store and saves it in one transaction (when a file is open).
    // Returns how many keys were written.
    static int Apply(const Values& v);

    Millis mPlayingTime{0};
    Clock::time_point mLoadedTime;
};

}  // namespace game
