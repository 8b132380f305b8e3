#include "engine/prefs/prefs.h"

#include <memory>
#include <utility>

namespace cv {

namespace {
// Destroyed at exit, which flushes what the last frame wrote.
std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> s = std::make_unique<PrefStore>();
    return s;
}
}  // namespace

PrefStore& Prefs::store() {
    return *Current();
}

void Prefs::Open(const std::filesystem::path& file) {
    Current()->Flush();
    auto next = std::make_unique<PrefStore>(file);
    Current() = std::move(next);
}

void Prefs::Close() {
    std::unique_ptr<PrefStore>& cur = Current();
    std::unique_ptr<PrefStore> old = std::exchange(cur, std::make_unique<PrefStore>());
    old->Flush();
}

}  // namespace cv
