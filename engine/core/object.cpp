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

Object::IdMark Object::MarkIds() {
    const Registry& r = registry();
    return {r.slots.size(), r.free};
}

bool Object::RestoreIds(const IdMark& mark) {
    Registry& r = registry();
    // Every slot free then, and every slot made since, is free now; and nothing else is.
    if (mark.slots > r.slots.size() ||
        r.free.size() != mark.free.size() + (r.slots.size() - mark.slots))
        return false;
    for (uint32_t i : mark.free)
        if (i >= r.slots.size() || r.slots[i].ptr) return false;
    for (size_t i = mark.slots; i < r.slots.size(); ++i)
        if (r.slots[i].ptr) return false;
    // Taken from the back: the marked free slots first, then the slots made since, lowest first,
    // as new slots would have been.
    std::vector<uint32_t> free;
    for (size_t i = r.slots.size(); i-- > mark.slots;) free.push_back(static_cast<uint32_t>(i));
    free.insert(free.end(), mark.free.begin(), mark.free.end());
    r.free = std::move(free);
    return true;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.gen == id.gen ? s.ptr : nullptr;
}

}  // namespace cv
