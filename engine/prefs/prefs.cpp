#include "engine/prefs/prefs.h"

#include "engine/core/log.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace cv {

namespace {
// Destroyed at exit, which flushes what the last frame wrote. The log may be
// gone by then, so a failure goes straight to stderr and the store is let go
// without a second attempt.
struct Holder {
    std::unique_ptr<PrefStore> store = std::make_unique<PrefStore>();
    ~Holder() {
        try {
            store->Flush();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "preferences not saved: %s\n", e.what());
            (void)store.release();
        }
    }
};

std::unique_ptr<PrefStore>& Current() {
    static Holder h;
    return h.store;
}
std::string& SaveError() {
    static std::string e;
    return e;
}
}  // namespace

bool Prefs::TrySave() {
    std::string& err = SaveError();
    try {
        store().Flush();
    } catch (const PrefsError& e) {
        if (err.empty())
            Log::Warn("progress cannot be saved: {}; playing on, trying again each frame",
                      e.what());
        err = e.what();
        return false;
    }
    if (!err.empty()) Log::Info("progress saved again: {}", store().file().string());
    err.clear();
    return true;
}

const std::string& Prefs::saveError() {
    return SaveError();
}

PrefStore& Prefs::store() {
    return *Current();
}

void Prefs::Open(const std::filesystem::path& file) {
    Current()->Flush();
    SaveError().clear();
    auto next = std::make_unique<PrefStore>(file);
    Current() = std::move(next);
}

void Prefs::Close() {
    std::unique_ptr<PrefStore>& cur = Current();
    std::unique_ptr<PrefStore> old = std::exchange(cur, std::make_unique<PrefStore>());
    old->Flush();
}

}  // namespace cv
