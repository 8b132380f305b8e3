#pragma once
// Object ids and weak handles. Every engine object (game objects, components)
// has an id: a slot index plus a generation. A `Ref<T>` keeps only the id, so it
// reads as null once its object is destroyed, also after a scene load.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace cv {

struct ObjectId {
    uint32_t index = 0;  // 0 means null
    uint32_t gen = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // True from Destroy() until the end-of-frame flush frees the object.
    bool IsDestroyed() const { return dying_; }

    // The live object for an id, or null when it has been freed.
    static Object* Resolve(ObjectId id);

    // Where id slots stand. Objects made after a mark and all freed again before
    // RestoreIds() leave the objects made later the same slots (ids order some events) as if
    // they had never been; their old handles still miss. False, and nothing changed, while one
    // of them lives.
    struct IdMark {
        size_t slots = 0;
        std::vector<uint32_t> free;
    };
    static IdMark MarkIds();
    static bool RestoreIds(const IdMark& mark);

  protected:
    friend class World;
    bool dying_ = false;

  private:
    ObjectId id_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    ObjectId id() const { return id_; }
    // Null or destroyed (marked for destruction counts as alive until freed).
    bool IsNull() const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }

  private:
    ObjectId id_;
};

}  // namespace cv

template <class T>
struct std::hash<cv::Ref<T>> {
    size_t operator()(const cv::Ref<T>& r) const {
        return std::hash<uint64_t>()((uint64_t(r.id().index) << 32) | r.id().gen);
    }
};
