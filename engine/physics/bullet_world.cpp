/*
 * Runs rigid-body simulation and spatial queries on Bullet behind generation-checked handles. A
 * shape with no body is static, one on a kinematic body is its own Bullet object, and a solid
 * convex one on a dynamic body is a child of that body's compound. Edits that change this
 * representation take the shape out of Bullet, change its record and put it back at the same world
 * pose. Step applies stored forces, simulates, moves riding objects and then gathers contacts.
 * Queries and contacts find the shape again through tags kept on the Bullet objects.
 */
#include "engine/physics/bullet_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <cmath>

#include "engine/physics/bt_convert.h"

namespace cv::phys {

namespace {

// Solid pairs count as touching up to this gap (metres): resting bodies hover
// a hair above what they lie on. Trigger pairs need a real overlap.
constexpr btScalar kSolidTouchGap = 0.01f;
// Bullet's ray cast cannot take an infinite length.
constexpr float kMaxQueryDistance = 1.0e6f;

enum ObjKind : int { kNone = 0, kShapeObj = 1, kBodyObj = 2 };

// Averages the two frictions where Bullet by default multiplies them: 0.2 against 0.8 gives 0.5,
// not 0.16.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

// Zero passes, so a sphere of radius 0, a frictionless material and undamped motion are all
// accepted; NaN, infinities and negative values are not.
bool FinitePositive(float v) {
    return std::isfinite(v) && v >= 0;
}

}  // namespace

bool Geometry::IsValid() const {
    switch (kind) {
        case ShapeKind::Box:
            return size.IsFinite() && size.x >= 0 && size.y >= 0 && size.z >= 0;
        case ShapeKind::Sphere:
            return FinitePositive(radius);
        case ShapeKind::Capsule:
            return FinitePositive(radius) && FinitePositive(height) && axis >= 0 && axis <= 2;
        case ShapeKind::Mesh: {
            if (!mesh || !meshScale.IsFinite()) return false;
            const auto& ix = mesh->indices;
            // Indices come in triples, one per triangle. Each must name a vertex, as Bullet reads
            // the arrays through raw pointers and would run off the end; with 4 vertices the legal
            // values are 0 to 3.
            if (ix.size() < 3 || ix.size() % 3 != 0) return false;
            const int n = static_cast<int>(mesh->vertices.size());
            for (int i : ix)
                if (i < 0 || i >= n) return false;
            for (const Vec3& v : mesh->vertices)
                if (!v.IsFinite()) return false;
            return true;
        }
    }
    return false;
}

// One slot of the shape table, reused after its shape is destroyed. The Bullet shape is owned
// here, while compounds and objects hold it by raw pointer, so it must outlive its use in either.
struct ShapeRec {
    uint32_t gen = 0;
    bool live = false;
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Own Bullet object; null for a solid shape folded into a dynamic body.
    std::unique_ptr<btRigidBody> object;
    btTransform local = btTransform::getIdentity();  // place on a dynamic body
    int child = -1;                                  // index in that body's compound
    bool placed = false;                             // in Bullet (own object or compound)
};

// One slot of the body table. For a kinematic body rb stays null and desc holds the pose and
// velocity. For a dynamic one rb holds the live values, and desc may lag behind them.
struct BodyRec {
    uint32_t gen = 0;
    bool live = false;
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body with no solid shapes
    std::unique_ptr<btRigidBody> rb;             // dynamic bodies only
    std::vector<uint32_t> shapes;                // attached, in attach order
    std::vector<uint32_t> children;              // compound child -> shape index
    btVector3 force{0, 0, 0};
};

struct BulletWorld::Impl {
    BulletWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Index 0 is reserved so that a zero body index in a tag and a zero result from ShapeOf can
    // both mean none.
    std::vector<ShapeRec> shapes = std::vector<ShapeRec>(1);  // slot 0 stays null
    std::vector<BodyRec> bodies = std::vector<BodyRec>(1);
    std::vector<uint32_t> freeShapes, freeBodies;
    size_t liveShapes = 0, liveBodies = 0;

    // Bullet asks this when two boxes start to overlap and then caches the pair, so changed layers
    // or tags do not affect existing pairs until a proxy is refreshed.
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->MayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } filter;

    explicit Impl(BulletWorld& o) : owner(o) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static objects never move on their own; moved ones get their box by hand.
        world.setForceUpdateAllAabbs(false);
        // These two hooks are Bullet globals, so they govern every Bullet world in the process,
        // not just this one.
        gCalculateCombinedFrictionCallback = &CombineFriction;
        gCalculateCombinedRestitutionCallback = &CombineRestitution;
    }

    // The tables go before the world when members are destroyed, so the objects are taken out
    // first; otherwise the world would be left with pointers to freed bodies.
    ~Impl() {
        for (auto& s : shapes)
            if (s.object) world.removeRigidBody(s.object.get());
        for (auto& b : bodies)
            if (b.rb) world.removeRigidBody(b.rb.get());
    }

    // --- records ---
    ShapeRec* GetShape(Handle h) {
        // The generation catches stale handles: once slot 3 is destroyed and reused, its gen goes
        // from 1 to 2, so an old handle {3, 1} gives null rather than the new shape.
        if (h.index == 0 || h.index >= shapes.size()) return nullptr;
        ShapeRec& s = shapes[h.index];
        return s.live && s.gen == h.gen ? &s : nullptr;
    }
    const ShapeRec* GetShape(Handle h) const { return const_cast<Impl*>(this)->GetShape(h); }
    BodyRec* GetBody(Handle h) {
        if (h.index == 0 || h.index >= bodies.size()) return nullptr;
        BodyRec& b = bodies[h.index];
        return b.live && b.gen == h.gen ? &b : nullptr;
    }
    const BodyRec* GetBody(Handle h) const { return const_cast<Impl*>(this)->GetBody(h); }
    Handle ShapeHandle(uint32_t i) const { return {i, shapes[i].gen}; }

    static ObjKind KindOf(const btCollisionObject* o) {
        return static_cast<ObjKind>(o->getUserIndex2());
    }

    // What the filters need to know about a Bullet object sits on the object
    // itself (user index 3 and the user pointer), so that broadphase tests
    // touch no record: bits 0-7 layer (255: none), 8 trigger, 9 static, 10 empty.
    static constexpr int kTrigger = 1 << 8, kStatic = 1 << 9, kEmpty = 1 << 10;
    // An invalid layer is stored as 255. A bodiless trigger on layer 3 packs to 3 + 256 + 512 =
    // 771, and LayerOf gets the 3 back from the low byte.
    static int Pack(int layer, bool trigger, bool isStatic, bool empty) {
        int bits = LayerMask::IsValidLayer(layer) ? layer : 255;
        return bits | (trigger ? kTrigger : 0) | (isStatic ? kStatic : 0) | (empty ? kEmpty : 0);
    }
    static int LayerOf(int facts) { return facts & 0xff; }
    // The user pointer carries a body slot index cast to a pointer, not an address, so it must not
    // be dereferenced. 0 means the object has no body.
    static uint32_t BodyOf(const btCollisionObject* o) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o->getUserPointer()));
    }
    // Must run again when the layer, trigger flag or body changes, since the broadphase filters
    // read only this copy. Static here means no body at all, so shapes of kinematic bodies do not
    // count.
    static void Tag(btCollisionObject& o, const ShapeRec& s) {
        o.setUserIndex3(Pack(s.desc.layer, s.desc.trigger, !s.desc.body, false));
        o.setUserPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(s.desc.body.index)));
    }
    static void Tag(btCollisionObject& o, const BodyRec& b, uint32_t index) {
        o.setUserIndex3(Pack(b.desc.layer, false, false, b.children.empty()));
        o.setUserPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    }

    // Empty bodies are out because their placeholder sphere is no real shape, and objects of one
    // body ignore each other; the test against 0 keeps two bodiless shapes from passing as one
    // body. A compound is judged by its body's layer, not by those of its shapes.
    bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
        const int fa = a->getUserIndex3(), fb = b->getUserIndex3();
        if ((fa | fb) & kEmpty) return false;
        if ((fa & kStatic) && (fb & kStatic)) return false;
        const uint32_t ba = BodyOf(a);
        if (ba != 0 && ba == BodyOf(b)) return false;
        return owner.layers_.Collides(LayerOf(fa), LayerOf(fb));
    }

    // The shape behind a hit on `o`; `child` is the compound child index when
    // `o` is a dynamic body's compound.
    uint32_t ShapeOf(const btCollisionObject* o, int child) const {
        // An object of its own stands for one shape, so `child` is ignored there and callers may
        // pass a mesh triangle index. For a body, a child index out of range gives 0.
        const uint32_t i = static_cast<uint32_t>(o->getUserIndex());
        if (KindOf(o) == kShapeObj) return i;
        if (KindOf(o) == kBodyObj) {
            const BodyRec& b = bodies[i];
            if (child >= 0 && static_cast<size_t>(child) < b.children.size())
                return b.children[static_cast<size_t>(child)];
        }
        return 0;
    }

    // The final word on a hit, from the shape's own record. For a compound child this is the first
    // point where its own layer is compared with the mask.
    bool Accepts(uint32_t shape, const QueryFilter& f) const {
        if (shape == 0) return false;
        const ShapeRec& s = shapes[shape];
        if (!s.live) return false;
        if (s.desc.trigger && !f.hitTriggers) return false;
        return f.mask.Contains(s.desc.layer);
    }

    // Broadphase test of a query against an object: compounds pass here and
    // are judged child by child.
    static bool QueryMayHit(const btBroadphaseProxy* p, const QueryFilter& f) {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const int facts = o->getUserIndex3();
        if (KindOf(o) == kBodyObj) return !(facts & kEmpty);
        if (KindOf(o) != kShapeObj) return false;
        if ((facts & kTrigger) && !f.hitTriggers) return false;
        return f.mask.Contains(LayerOf(facts));
    }

    // --- Bullet shapes ---
    bool BuildShape(ShapeRec& s) {
        const Geometry& g = s.desc.geometry;
        s.meshArray.reset();
        switch (g.kind) {
            case ShapeKind::Box: {
                // Bullet keeps the faces where they are and rounds the corners by the
                // margin, which it shrinks for thin boxes.
                s.shape = std::make_unique<btBoxShape>(ToBt(g.size * 0.5f));
                break;
            }
            case ShapeKind::Sphere:
                s.shape = std::make_unique<btSphereShape>(g.radius);
                break;
            case ShapeKind::Capsule: {
                // Height runs from tip to tip, while Bullet wants the cylinder part alone: height
                // 2 with radius 0.5 gives 1. Height 0.8 would give -0.2 and is raised to 0, a
                // sphere.
                btScalar cyl = std::max<btScalar>(0, g.height - 2 * g.radius);
                if (g.axis == 0)
                    s.shape = std::make_unique<btCapsuleShapeX>(g.radius, cyl);
                else if (g.axis == 2)
                    s.shape = std::make_unique<btCapsuleShapeZ>(g.radius, cyl);
                else
                    s.shape = std::make_unique<btCapsuleShape>(g.radius, cyl);
                break;
            }
            case ShapeKind::Mesh: {
                // Bullet reads the index and vertex arrays in place instead of copying them, so
                // the TriMesh must stay alive and its vectors unchanged while the shape is in use.
                // Strides are in bytes.
                const TriMesh& m = *g.mesh;
                btIndexedMesh im;
                im.m_numTriangles = static_cast<int>(m.indices.size() / 3);
                im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
                im.m_triangleIndexStride = 3 * sizeof(int);
                im.m_numVertices = static_cast<int>(m.vertices.size());
                im.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
                im.m_vertexStride = sizeof(Vec3);
                im.m_indexType = PHY_INTEGER;
                im.m_vertexType = PHY_FLOAT;
                s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
                s.meshArray->addIndexedMesh(im, PHY_INTEGER);
                auto tri = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true, true);
                if (!(g.meshScale == Vec3::One())) tri->setLocalScaling(ToBt(g.meshScale));
                s.shape = std::move(tri);
                break;
            }
        }
        return s.shape != nullptr;
    }

    static void SetFlags(btCollisionObject& o, Motion m, bool trigger) {
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= m == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                     : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // Static objects sleep so the world skips their boxes; moving ones never do.
        o.forceActivationState(m == Motion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }

    Motion MotionOf(const ShapeRec& s) const {
        const BodyRec* b = GetBody(s.desc.body);
        return b ? b->desc.motion : Motion::Static;
    }
    // Solid convex shapes of a dynamic body fold into its compound; the rest
    // (triggers, meshes) ride along as their own objects.
    bool Folds(const ShapeRec& s) const {
        return MotionOf(s) == Motion::Dynamic && !s.desc.trigger &&
               s.desc.geometry.kind != ShapeKind::Mesh;
    }

    // Puts the shape into Bullet as its body's kind requires.
    void Insert(uint32_t i) {
        // The shape must already be in its body's `shapes` list, since RebuildCompound walks that
        // list, and desc.pose must hold the current world pose. `placed` is set first because
        // RebuildCompound skips shapes without it.
        ShapeRec& s = shapes[i];
        s.placed = true;
        BodyRec* b = GetBody(s.desc.body);
        if (b && b->desc.motion == Motion::Dynamic) {
            // The place on the body is derived from world poses: a body at x = 10 and a shape at x
            // = 12, both unrotated, give a local offset of 2.
            btTransform body = b->rb->getWorldTransform();
            s.local = body.inverse() * ToBt(s.desc.pose.position, s.desc.pose.rotation);
        }
        if (Folds(s)) {
            RebuildCompound(*b);
            return;
        }
        Motion m = MotionOf(s);
        // With zero mass, forces do not move the object; SetFlags then picks static or kinematic.
        // A rider on a dynamic body is kinematic to Bullet, and PlaceRiders moves it.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
        info.m_friction = s.desc.friction;
        info.m_restitution = s.desc.restitution;
        s.object = std::make_unique<btRigidBody>(info);
        btRigidBody& o = *s.object;
        o.setUserIndex(static_cast<int>(i));
        o.setUserIndex2(kShapeObj);
        Tag(o, s);
        SetFlags(o, m == Motion::Dynamic ? Motion::Kinematic : m, s.desc.trigger);
        btTransform t = ToBt(s.desc.pose.position, s.desc.pose.rotation);
        if (b && b->desc.motion == Motion::Dynamic) t = b->rb->getWorldTransform() * s.local;
        o.setWorldTransform(t);
        // Both transforms start equal so that the first step does not read the placement as motion
        // and give a kinematic object a velocity.
        o.setInterpolationWorldTransform(t);
        world.addRigidBody(&o);
    }

    // Takes the shape out of Bullet (its record stays).
    void Extract(uint32_t i) {
        // `placed` goes false before the rebuild so that the shape is left out of the new
        // compound. Afterwards callers may replace or free s.shape, as Bullet no longer uses it.
        ShapeRec& s = shapes[i];
        s.placed = false;
        if (s.object) {
            world.removeRigidBody(s.object.get());
            s.object.reset();
        }
        if (s.child >= 0) {
            s.child = -1;
            if (BodyRec* b = GetBody(s.desc.body)) RebuildCompound(*b);
        }
    }

    // Builds a fresh compound in attach order, which fixes the child indices and which shape lends
    // its material. The body leaves the world during the swap so that pairs and contacts made with
    // the old shape are dropped.
    void RebuildCompound(BodyRec& b) {
        for (uint32_t c : b.children) shapes[c].child = -1;
        b.children.clear();
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapes.size()));
        for (uint32_t i : b.shapes) {
            ShapeRec& s = shapes[i];
            if (!s.placed || !Folds(s) || s.object) continue;
            s.child = compound->getNumChildShapes();
            compound->addChildShape(s.local, s.shape.get());
            b.children.push_back(i);
        }
        btRigidBody& rb = *b.rb;
        world.removeRigidBody(&rb);
        if (b.children.empty()) {
            // Bullet needs some collision shape on a rigid body; this tiny sphere fills in, and
            // the empty tag keeps it from touching anything or being hit.
            if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
            rb.setCollisionShape(b.placeholder.get());
        } else {
            rb.setCollisionShape(compound.get());
        }
        // The old compound is freed only now, when rb already points to the new shape. ApplyMass
        // below reads b.compound, so this must come first.
        b.compound = std::move(compound);
        if (!b.children.empty()) {
            // A compound has one material: its first solid shape's.
            const ShapeRec& first = shapes[b.children.front()];
            rb.setFriction(first.desc.friction);
            rb.setRestitution(first.desc.restitution);
        }
        ApplyMass(b);
        // Tagged before the body goes back in, because adding it can create pairs at once and the
        // filter reads the tag.
        Tag(rb, b, static_cast<uint32_t>(rb.getUserIndex()));
        world.addRigidBody(&rb);
    }

    // Bullet takes the body's origin as its centre of mass, wherever the shapes lie around it.
    // Inertia comes from the compound as a whole, which Bullet estimates from its bounding box.
    void ApplyMass(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        // Zero mass would turn the body static in Bullet, hence the floor.
        btScalar mass = std::max(b.desc.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
        // Bullet turns an inertia of zero into an inverse of zero, so no torque or contact can
        // spin the body.
        if (b.desc.freezeRotation || b.children.empty()) inertia.setZero();
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
        rb.setAngularFactor(b.desc.freezeRotation ? 0.0f : 1.0f);
        rb.setDamping(b.desc.linearDamping, b.desc.angularDamping);
        ApplyGravity(b);
    }

    // The flag matters as much as the value: without it, adding the body to the world again would
    // put the world's gravity back on a body that has gravity off.
    void ApplyGravity(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        int flags = rb.getFlags();
        if (b.desc.gravity) {
            rb.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    // Starts the body with the placeholder and no children; later Insert calls bring its shapes
    // in. Pose and velocities come from desc, so SetBodyMotion stores them there first.
    void MakeDynamic(BodyRec& b, uint32_t index) {
        btRigidBody::btRigidBodyConstructionInfo info(std::max(b.desc.mass, 1e-4f), nullptr,
                                                      nullptr);
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        info.m_collisionShape = b.placeholder.get();
        b.rb = std::make_unique<btRigidBody>(info);
        btRigidBody& rb = *b.rb;
        rb.setUserIndex(static_cast<int>(index));
        rb.setUserIndex2(kBodyObj);
        Tag(rb, b, index);
        btTransform t = ToBt(b.desc.pose.position, b.desc.pose.rotation);
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
        rb.setLinearVelocity(ToBt(b.desc.velocity));
        rb.setAngularVelocity(ToBt(b.desc.angularVelocity));
        rb.forceActivationState(DISABLE_DEACTIVATION);
        b.compound = std::make_unique<btCompoundShape>();
        world.addRigidBody(&rb);
        ApplyMass(b);
    }

    // Current world pose of a shape.
    btTransform ShapeWorld(const ShapeRec& s) const {
        // A folded shape has no transform of its own, so its pose is the body's times `local`.
        // desc.pose is the last resort, as it goes stale on a moving body.
        if (s.object) return s.object->getWorldTransform();
        const BodyRec* b = GetBody(s.desc.body);
        if (b && b->rb) return b->rb->getWorldTransform() * s.local;
        return ToBt(s.desc.pose.position, s.desc.pose.rotation);
    }

    // After a body moved: riders follow it.
    void PlaceRiders(BodyRec& b) {
        // Compound children need nothing here, since they move with rb; only triggers and meshes
        // have objects to place. Both transforms are written, so Bullet derives no velocity from
        // the jump.
        btTransform t = b.rb->getWorldTransform();
        for (uint32_t i : b.shapes) {
            ShapeRec& s = shapes[i];
            if (!s.object) continue;
            btTransform w = t * s.local;
            s.object->setWorldTransform(w);
            s.object->setInterpolationWorldTransform(w);
        }
    }
};

BulletWorld::BulletWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(*this)) {
    SetGravity(gravity);
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(Vec3 g) {
    if (!g.IsFinite()) return;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b.live && b.rb) impl_->ApplyGravity(b);
}

// Call after the layer rules change: pairs already cached keep their old verdict, and renewing
// each proxy makes the filter judge them anew. Does nothing during a step.
void BulletWorld::RefreshLayerFilter() {
    if (stepping_) return;
    auto& objs = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) impl_->world.refreshBroadphaseProxy(objs[i]);
}

// --- bodies ---

Handle BulletWorld::CreateBody(const BodyDesc& d) {
    if (stepping_ || !d.pose.IsFinite() || !d.velocity.IsFinite() ||
        !d.angularVelocity.IsFinite() || d.motion == Motion::Static)
        return {};
    Impl& m = *impl_;
    uint32_t i;
    if (!m.freeBodies.empty()) {
        i = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        i = static_cast<uint32_t>(m.bodies.size());
        m.bodies.emplace_back();
    }
    // The reference is taken after the table may have grown, as growth moves the records. Raising
    // gen retires handles to the slot's former body, whose leftover force is cleared too.
    BodyRec& b = m.bodies[i];
    b.gen++;
    b.live = true;
    b.desc = d;
    b.desc.pose.rotation = d.pose.rotation.Normalized();
    b.force.setZero();
    if (d.motion == Motion::Dynamic) m.MakeDynamic(b, i);
    ++m.liveBodies;
    return {i, b.gen};
}

void BulletWorld::DestroyBody(Handle h) {
    Impl& m = *impl_;
    BodyRec* b = m.GetBody(h);
    if (!b || stepping_) return;
    // Its shapes stay where they are, now static.
    std::vector<uint32_t> shapes = b->shapes;
    // World poses are read while rb still exists, because a folded shape's pose depends on it.
    // Clearing desc.body makes the Insert calls at the end treat the shapes as static.
    for (uint32_t i : shapes) {
        ShapeRec& s = m.shapes[i];
        btTransform t = m.ShapeWorld(s);
        s.desc.pose = {FromBt(t.getOrigin()), FromBt(t.getRotation())};
        if (s.object) {
            m.world.removeRigidBody(s.object.get());
            s.object.reset();
        }
        s.child = -1;
        s.placed = false;
        s.desc.body = {};
    }
    if (b->rb) m.world.removeRigidBody(b->rb.get());
    b->rb.reset();
    b->compound.reset();
    b->shapes.clear();
    b->children.clear();
    b->live = false;
    m.freeBodies.push_back(h.index);
    --m.liveBodies;
    for (uint32_t i : shapes) m.Insert(i);
}

// Teleports the body. For a kinematic body only the record changes, and its shapes have to be
// moved with SetShapePose. On a dynamic body riders are placed by hand while compound children
// follow by themselves.
void BulletWorld::SetBodyPose(Handle h, const Pose& p) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || !p.IsFinite()) return;
    b->desc.pose = {p.position, p.rotation.Normalized()};
    if (!b->rb) return;
    btTransform t = ToBt(p.position, p.rotation);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(b->rb.get());
    impl_->PlaceRiders(*b);
}

Pose BulletWorld::BodyPose(Handle h) const {
    const BodyRec* b = impl_->GetBody(h);
    if (!b) return {};
    if (!b->rb) return b->desc.pose;
    const btTransform& t = b->rb->getWorldTransform();
    return {FromBt(t.getOrigin()), FromBt(t.getRotation()).Normalized()};
}

// Swaps a body between kinematic and dynamic while its handle, velocity and shape poses survive.
// The live state is saved to desc before the old rb goes, and Insert then puts the shapes back by
// the rules of the new motion.
void BulletWorld::SetBodyMotion(Handle h, Motion motion) {
    Impl& m = *impl_;
    BodyRec* b = m.GetBody(h);
    if (!b || stepping_ || motion == Motion::Static || b->desc.motion == motion) return;
    if (b->rb) {
        b->desc.pose = BodyPose(h);
        b->desc.velocity = FromBt(b->rb->getLinearVelocity());
        b->desc.angularVelocity = FromBt(b->rb->getAngularVelocity());
    }
    // Shapes keep their current world pose through the change.
    for (uint32_t i : b->shapes) {
        ShapeRec& s = m.shapes[i];
        btTransform t = m.ShapeWorld(s);
        s.desc.pose = {FromBt(t.getOrigin()), FromBt(t.getRotation())};
    }
    for (uint32_t i : b->shapes) {
        ShapeRec& s = m.shapes[i];
        if (s.object) {
            m.world.removeRigidBody(s.object.get());
            s.object.reset();
        }
        s.child = -1;
        s.placed = false;
    }
    b->children.clear();
    if (b->rb) {
        m.world.removeRigidBody(b->rb.get());
        b->rb.reset();
    }
    b->desc.motion = motion;
    if (motion == Motion::Dynamic) m.MakeDynamic(*b, h.index);
    for (uint32_t i : b->shapes) m.Insert(i);
}

void BulletWorld::SetBodyMass(Handle h, float mass) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || !std::isfinite(mass) || mass <= 0) return;
    b->desc.mass = mass;
    if (b->rb) impl_->ApplyMass(*b);
}

void BulletWorld::SetBodyGravity(Handle h, bool on) {
    BodyRec* b = impl_->GetBody(h);
    if (!b) return;
    b->desc.gravity = on;
    if (b->rb) impl_->ApplyGravity(*b);
}

void BulletWorld::SetBodyDamping(Handle h, float linear, float angular) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || !FinitePositive(linear) || !FinitePositive(angular)) return;
    b->desc.linearDamping = std::min(linear, 1.0f);
    b->desc.angularDamping = std::min(angular, 1.0f);
    if (b->rb) b->rb->setDamping(b->desc.linearDamping, b->desc.angularDamping);
}

void BulletWorld::SetBodyFreezeRotation(Handle h, bool freeze) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || b->desc.freezeRotation == freeze) return;
    b->desc.freezeRotation = freeze;
    if (b->rb) {
        impl_->ApplyMass(*b);
        // Zero inertia stops new spin but leaves the present one running, so it is cleared.
        if (freeze) b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Sets the layer the compound collides with. Shapes on the body keep their own layers for queries,
// and triggers and meshes with their own objects also collide by theirs.
void BulletWorld::SetBodyLayer(Handle h, int layer) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || b->desc.layer == layer || stepping_) return;
    b->desc.layer = layer;
    if (!b->rb) return;
    Impl::Tag(*b->rb, *b, h.index);
    impl_->world.refreshBroadphaseProxy(b->rb.get());
}

void BulletWorld::SetBodyVelocity(Handle h, Vec3 v) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || !v.IsFinite()) return;
    b->desc.velocity = v;
    if (b->rb) b->rb->setLinearVelocity(ToBt(v));
}

void BulletWorld::SetBodyAngularVelocity(Handle h, Vec3 w) {
    BodyRec* b = impl_->GetBody(h);
    if (!b || !w.IsFinite()) return;
    b->desc.angularVelocity = w;
    if (b->rb && !b->desc.freezeRotation) b->rb->setAngularVelocity(ToBt(w));
}

Vec3 BulletWorld::BodyVelocity(Handle h) const {
    const BodyRec* b = impl_->GetBody(h);
    if (!b) return {};
    return b->rb ? FromBt(b->rb->getLinearVelocity()) : b->desc.velocity;
}

Vec3 BulletWorld::BodyAngularVelocity(Handle h) const {
    const BodyRec* b = impl_->GetBody(h);
    if (!b) return {};
    return b->rb ? FromBt(b->rb->getAngularVelocity()) : b->desc.angularVelocity;
}

// Only dynamic bodies take forces. They add up until the next Step, which applies the sum once:
// two calls of 5 along x act as 10.
void BulletWorld::AddBodyForce(Handle h, Vec3 f) {
    BodyRec* b = impl_->GetBody(h);
    if (b && b->rb && f.IsFinite()) b->force += ToBt(f);
}

bool BulletWorld::IsBody(Handle h) const {
    return impl_->GetBody(h) != nullptr;
}

// --- shapes ---

Handle BulletWorld::CreateShape(const ShapeDesc& d) {
    Impl& m = *impl_;
    // Checked before a slot is taken, so a refused call changes nothing. A body handle that is set
    // but dead is refused instead of quietly making the shape static.
    if (stepping_ || !d.geometry.IsValid() || !d.pose.IsFinite()) return {};
    if (d.body && !m.GetBody(d.body)) return {};
    uint32_t i;
    if (!m.freeShapes.empty()) {
        i = m.freeShapes.back();
        m.freeShapes.pop_back();
    } else {
        i = static_cast<uint32_t>(m.shapes.size());
        m.shapes.emplace_back();
    }
    ShapeRec& s = m.shapes[i];
    s.gen++;
    s.live = true;
    s.desc = d;
    s.desc.pose.rotation = d.pose.rotation.Normalized();
    s.child = -1;
    s.local = btTransform::getIdentity();
    m.BuildShape(s);
    if (BodyRec* b = m.GetBody(d.body)) b->shapes.push_back(i);
    m.Insert(i);
    ++m.liveShapes;
    return {i, s.gen};
}

void BulletWorld::DestroyShape(Handle h) {
    Impl& m = *impl_;
    ShapeRec* s = m.GetShape(h);
    if (!s || stepping_) return;
    // Bullet lets go of the shape first; only then may shape and meshArray be freed. Erasing it
    // from the body must come before desc is cleared, since desc names the body.
    m.Extract(h.index);
    if (BodyRec* b = m.GetBody(s->desc.body)) std::erase(b->shapes, h.index);
    s->shape.reset();
    s->meshArray.reset();
    s->desc = {};
    s->live = false;
    m.freeShapes.push_back(h.index);
    --m.liveShapes;
}

// Takes a world pose. On a dynamic body it becomes a new `local`, so the shape moves relative to
// the body and the body stays. A compound child is updated in place, without a rebuild.
void BulletWorld::SetShapePose(Handle h, const Pose& p) {
    Impl& m = *impl_;
    ShapeRec* s = m.GetShape(h);
    if (!s || !p.IsFinite()) return;
    s->desc.pose = {p.position, p.rotation.Normalized()};
    btTransform t = ToBt(p.position, p.rotation);
    BodyRec* b = m.GetBody(s->desc.body);
    if (b && b->rb) {
        s->local = b->rb->getWorldTransform().inverse() * t;
        if (s->child >= 0) {
            b->compound->updateChildTransform(s->child, s->local, true);
            m.world.updateSingleAabb(b->rb.get());
            return;
        }
    }
    if (!s->object) return;
    s->object->setWorldTransform(t);
    // Kinematic objects keep the old pose as the interpolation start, so the
    // solver sees them move; static and riding ones are placed outright.
    if (m.MotionOf(*s) != Motion::Kinematic) s->object->setInterpolationWorldTransform(t);
    m.world.updateSingleAabb(s->object.get());
}

Pose BulletWorld::ShapePose(Handle h) const {
    const ShapeRec* s = impl_->GetShape(h);
    if (!s) return {};
    btTransform t = impl_->ShapeWorld(*s);
    return {FromBt(t.getOrigin()), FromBt(t.getRotation()).Normalized()};
}

// Returns true when the geometry is in force afterwards, even if nothing had to change. The pose
// is read before Extract and written to desc because Insert works from desc.pose, which may be
// stale.
bool BulletWorld::SetShapeGeometry(Handle h, const Geometry& g) {
    Impl& m = *impl_;
    ShapeRec* s = m.GetShape(h);
    if (!s || stepping_ || !g.IsValid()) return false;
    if (s->desc.geometry == g) return true;
    btTransform t = m.ShapeWorld(*s);
    m.Extract(h.index);
    s->desc.geometry = g;
    s->desc.pose = {FromBt(t.getOrigin()), FromBt(t.getRotation())};
    m.BuildShape(*s);
    m.Insert(h.index);
    return true;
}

void BulletWorld::SetShapeLayer(Handle h, int layer) {
    Impl& m = *impl_;
    ShapeRec* s = m.GetShape(h);
    if (!s || stepping_ || s->desc.layer == layer) return;
    s->desc.layer = layer;
    if (!s->object) return;
    Impl::Tag(*s->object, *s);
    m.world.refreshBroadphaseProxy(s->object.get());
}

// A trigger cannot stay in a compound, so on a dynamic body the switch may turn a compound child
// into an own object or back; Extract and Insert cover both directions.
void BulletWorld::SetShapeTrigger(Handle h, bool trigger) {
    Impl& m = *impl_;
    ShapeRec* s = m.GetShape(h);
    if (!s || stepping_ || s->desc.trigger == trigger) return;
    btTransform t = m.ShapeWorld(*s);
    m.Extract(h.index);
    s->desc.trigger = trigger;
    s->desc.pose = {FromBt(t.getOrigin()), FromBt(t.getRotation())};
    m.Insert(h.index);
}

void BulletWorld::SetShapeMaterial(Handle h, float friction, float restitution) {
    ShapeRec* s = impl_->GetShape(h);
    if (!s || !FinitePositive(friction) || !FinitePositive(restitution)) return;
    s->desc.friction = friction;
    s->desc.restitution = restitution;
    if (s->object) {
        s->object->setFriction(friction);
        s->object->setRestitution(restitution);
    } else if (BodyRec* b = impl_->GetBody(s->desc.body); b && b->rb) {
        // A compound has one material: the first solid shape's.
        if (!b->children.empty() && b->children.front() == h.index) {
            b->rb->setFriction(friction);
            b->rb->setRestitution(restitution);
        }
    }
}

// Moves a shape to another body, or off any body when the handle is empty, keeping its world pose.
// Extract must see the old desc.body to rebuild that body's compound, so the body changes
// afterwards.
void BulletWorld::SetShapeBody(Handle h, Handle body) {
    Impl& m = *impl_;
    ShapeRec* s = m.GetShape(h);
    if (!s || stepping_ || s->desc.body == body) return;
    if (body && !m.GetBody(body)) return;
    btTransform t = m.ShapeWorld(*s);
    m.Extract(h.index);
    if (BodyRec* old = m.GetBody(s->desc.body)) std::erase(old->shapes, h.index);
    s->desc.body = body;
    s->desc.pose = {FromBt(t.getOrigin()), FromBt(t.getRotation())};
    if (BodyRec* b = m.GetBody(body)) b->shapes.push_back(h.index);
    m.Insert(h.index);
}

bool BulletWorld::IsShape(Handle h) const {
    return impl_->GetShape(h) != nullptr;
}

// --- simulation ---

void BulletWorld::Step(float dt) {
    Impl& m = *impl_;
    // Cleared before dt is checked, so a refused step leaves no contacts from an earlier one. The
    // negated comparison also turns away NaN.
    contacts_.clear();
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (auto& b : m.bodies)
        if (b.live && b.rb && !b.force.isZero()) {
            b.rb->applyCentralForce(b.force);
            b.force.setZero();
        }
    stepping_ = true;
    // With 0 substeps Bullet makes one step of exactly dt rather than dividing time into fixed
    // slices. While the flag is set, calls that add or remove objects do nothing.
    m.world.stepSimulation(dt, 0);
    stepping_ = false;
    for (auto& b : m.bodies)
        if (b.live && b.rb) m.PlaceRiders(b);

    btDispatcher& d = m.dispatcher;
    const int n = d.getNumManifolds();
    for (int k = 0; k < n; ++k) {
        btPersistentManifold* pm = d.getManifoldByIndexInternal(k);
        const int np = pm->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = pm->getBody0();
        const btCollisionObject* o1 = pm->getBody1();
        // Points are grouped by shape pair within one manifold, by searching from `first`; the
        // same pair in another manifold gets an entry of its own.
        const size_t first = contacts_.size();
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& mp = pm->getContactPoint(p);
            uint32_t sa = m.ShapeOf(o0, mp.m_index0);
            uint32_t sb = m.ShapeOf(o1, mp.m_index1);
            if (sa == 0 || sb == 0 || sa == sb) continue;
            const ShapeRec& ra = m.shapes[sa];
            const ShapeRec& rb = m.shapes[sb];
            const bool trigger = ra.desc.trigger || rb.desc.trigger;
            // Distance is negative where shapes overlap. A gap of 0.004 is kept for a solid pair
            // and dropped for a trigger pair.
            if (mp.getDistance() > (trigger ? btScalar(0) : kSolidTouchGap)) continue;
            Contact* c = nullptr;
            for (size_t q = first; q < contacts_.size(); ++q)
                if (contacts_[q].a.index == sa && contacts_[q].b.index == sb) c = &contacts_[q];
            if (!c) {
                contacts_.push_back({});
                c = &contacts_.back();
                c->a = m.ShapeHandle(sa);
                c->b = m.ShapeHandle(sb);
                c->userA = ra.desc.user;
                c->userB = rb.desc.user;
                c->trigger = trigger;
            }
            // Position and normal are both taken on side b, and the normal points from b towards
            // a.
            ContactPoint cp{FromBt(mp.getPositionWorldOnB()), FromBt(mp.m_normalWorldOnB),
                            static_cast<float>(mp.getDistance())};
            if (c->count < 4) {
                c->points[c->count++] = cp;
            } else {
                // Keep the deepest four.
                int worst = 0;
                for (int q = 1; q < 4; ++q)
                    if (c->points[q].separation > c->points[worst].separation) worst = q;
                if (cp.separation < c->points[worst].separation) c->points[worst] = cp;
            }
        }
    }
}

// --- queries ---

namespace {

// Makes dir a unit vector and caps the length in place, so that a hit fraction times maxDistance
// is in metres: 0.25 of 20 is 5. An infinite maxDistance becomes 1e6; a direction too short to
// normalise fails.
bool PrepareRay(Vec3 origin, Vec3& dir, float& maxDistance) {
    if (!origin.IsFinite() || !dir.IsFinite() || std::isnan(maxDistance) || maxDistance < 0)
        return false;
    float len = dir.Length();
    if (!(len > kEpsilon)) return false;
    dir = dir / len;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

}  // namespace

// Receives the hits of a ray test, in no set order. In `all` mode each accepted hit is appended to
// `hits`; otherwise `best` keeps the nearest, and `hits` may be null.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const BulletWorld::Impl& w;
    QueryFilter filter;
    bool all;
    std::vector<RayHit>* hits;
    btVector3 from, to;
    float length;
    RayHit best;

    RayCollector(const BulletWorld::Impl& wi, QueryFilter f, bool a, std::vector<RayHit>* out,
                 btVector3 fr, btVector3 t, float len)
        : w(wi), filter(f), all(a), hits(out), from(fr), to(t), length(len) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return w.QueryMayHit(p, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet puts the child index in m_triangleIndex; for a mesh it is a real
        // triangle, which ShapeOf ignores.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        uint32_t s = w.ShapeOf(r.m_collisionObject, child);
        // Returning the fraction unchanged makes a rejected shape transparent: things behind it
        // can still be hit.
        if (!w.Accepts(s, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        RayHit h;
        h.shape = w.ShapeHandle(s);
        h.user = w.shapes[s].desc.user;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = FromBt(n);
        h.distance = static_cast<float>(r.m_hitFraction) * length;
        if (all) {
            // The fraction stays at its starting value, so Bullet does not shorten the ray and
            // farther hits still come in. A mesh can appear more than once, for different
            // triangles.
            hits->push_back(h);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            // hasHit() looks at m_collisionObject, so it has to be set together with best.
            m_collisionObject = r.m_collisionObject;
            best = h;
        }
        return m_closestHitFraction;
    }
};

bool BulletWorld::Raycast(Vec3 origin, Vec3 dir, float maxDistance, QueryFilter f,
                          RayHit& out) const {
    if (!PrepareRay(origin, dir, maxDistance)) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    if (ray_log_) ray_log_->push_back({origin, origin + dir * maxDistance, f, false});
    RayCollector cb(*impl_, f, false, nullptr, from, to, maxDistance);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    out = cb.best;
    return true;
}

void BulletWorld::RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, QueryFilter f,
                             std::vector<RayHit>& out) const {
    out.clear();
    if (!PrepareRay(origin, dir, maxDistance)) return;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    if (ray_log_) ray_log_->push_back({origin, origin + dir * maxDistance, f, true});
    RayCollector cb(*impl_, f, true, &out, from, to, maxDistance);
    impl_->world.rayTest(from, to, cb);
    // Bullet visits objects in tree order, so distance order has to be made here; equal distances
    // keep the order found.
    std::stable_sort(out.begin(), out.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

// Keeps the nearest accepted hit of a moving sphere. It has its own `hit` flag because Bullet's
// hasHit() asks for a fraction below 1, while here a touch at the very end of the sweep counts.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const BulletWorld::Impl& w;
    QueryFilter filter;
    float length;
    RayHit best;
    bool hit = false;

    SweepCollector(const BulletWorld::Impl& wi, QueryFilter f, float len)
        : w(wi), filter(f), length(len) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return w.QueryMayHit(p, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (BulletWorld::Impl::KindOf(r.m_hitCollisionObject) != kBodyObj) child = -1;
        uint32_t s = w.ShapeOf(r.m_hitCollisionObject, child);
        if (!w.Accepts(s, filter)) return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        best.shape = w.ShapeHandle(s);
        best.user = w.shapes[s].desc.user;
        best.point = FromBt(r.m_hitPointLocal);
        best.normal = FromBt(n);
        best.distance = static_cast<float>(r.m_hitFraction) * length;
        return m_closestHitFraction;
    }
};

bool BulletWorld::SphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, QueryFilter f,
                             RayHit& out) const {
    if (!std::isfinite(radius) || radius < 0) return false;
    if (!PrepareRay(origin, dir, maxDistance)) return false;
    if (radius == 0) return Raycast(origin, dir, maxDistance, f, out);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    SweepCollector cb(*impl_, f, maxDistance);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.hit) return false;
    out = cb.best;
    return true;
}

// Gathers the shapes whose contact points with the probe show overlap or exact touch. One shape
// can be found several times, so the caller must remove duplicates.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const BulletWorld::Impl& w;
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<uint32_t> found;

    OverlapCollector(const BulletWorld::Impl& wi, QueryFilter f, const btCollisionObject* p)
        : w(wi), filter(f), probe(p) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return w.QueryMayHit(p, filter); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = a->getCollisionObject() == probe ? b : a;
        const btCollisionObject* o = other->getCollisionObject();
        int child = BulletWorld::Impl::KindOf(o) == kBodyObj ? other->m_index : -1;
        uint32_t s = w.ShapeOf(o, child);
        if (w.Accepts(s, filter)) found.push_back(s);
        return 0;
    }
};

void BulletWorld::OverlapSphere(Vec3 center, float radius, QueryFilter f,
                                std::vector<RayHit>& out) const {
    out.clear();
    if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(*impl_, f, &probe);
    impl_->world.contactTest(&probe, cb);
    // Sorting brings repeats together for unique, and leaves the result in slot order, not by
    // distance.
    std::sort(cb.found.begin(), cb.found.end());
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (uint32_t s : cb.found) {
        RayHit h;
        h.shape = impl_->ShapeHandle(s);
        h.user = impl_->shapes[s].desc.user;
        btTransform t = impl_->ShapeWorld(impl_->shapes[s]);
        h.point = FromBt(t.getOrigin());
        // Measured to the shape's origin, not its surface, so it can exceed the radius: a sphere
        // of radius 1 just touching the middle of a face of a 10 m cube reports 6.
        h.distance = Vec3::Distance(center, h.point);
        out.push_back(h);
    }
}

size_t BulletWorld::shapeCount() const {
    return impl_->liveShapes;
}
void* BulletWorld::native() const {
    return &impl_->world;
}

// The object must be a btCollisionObject tagged by this code, as the layer is read from user index
// 3. The stored 255 comes back as -1.
int BulletWorld::NativeLayer(const void* object) {
    const int l = Impl::LayerOf(static_cast<const btCollisionObject*>(object)->getUserIndex3());
    return l == 255 ? -1 : l;
}

int BulletWorld::broadphasePairCount() const {
    return impl_->world.getPairCache()->getNumOverlappingPairs();
}

}  // namespace cv::phys
