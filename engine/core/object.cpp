#include "engine/core/object.h"

#include <vector>

namespace cv {

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 0;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays null
    std::vector<uint32_t> free;
    size_t live = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[index];
    s.ptr = this;
    ++s.gen;
    id_ = {index, s.gen};
    ++r.live;
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[id_.index];
    s.ptr = nullptr;
    ++s.gen;  // stale handles now miss
    r.free.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.gen == id.gen ? s.ptr : nullptr;
}

}  // namespace cv
