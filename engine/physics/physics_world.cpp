#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <unordered_map>

#include "engine/physics/body.hpp"

namespace vk {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D asserts on degenerate shapes; a collider typed as 0 wide still gets a sliver.
constexpr float kMinExtent = b2_linearSlop;

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

// What a fixture's user data points at: which object and which of its colliders. The slots of a
// body live in one vector that is never resized while its fixtures exist, so the address holds.
struct FixtureSlot {
    ObjectId id = 0;
    std::uint32_t index = 0;
    b2Fixture* fixture = nullptr;  // null while the collider is disabled
    Collider made;                 // what the fixture was made from
};

// Whether a fixture made from `a` would differ from one made from `b`.
bool reshaped(const Collider& a, const Collider& b) {
    return a.shape != b.shape || a.size.x != b.size.x || a.size.y != b.size.y || a.radius != b.radius ||
           a.offset.x != b.offset.x || a.offset.y != b.offset.y || a.trigger != b.trigger ||
           a.friction != b.friction || a.restitution != b.restitution;
}

// Gives a Box2D shape the collider's geometry, with a sliver for anything typed as 0 wide.
void shapeCircle(b2CircleShape& circle, const Collider& c) {
    circle.m_p.Set(c.offset.x, c.offset.y);
    circle.m_radius = std::max(c.radius, kMinExtent);
}
void shapeBox(b2PolygonShape& box, const Collider& c) {
    box.SetAsBox(std::max(c.size.x * 0.5f, kMinExtent), std::max(c.size.y * 0.5f, kMinExtent),
                 b2Vec2(c.offset.x, c.offset.y), 0.0f);
}

// Whether code moved the object since the last step; the flag is cleared.
bool takeTeleport(const BodyLink& link) {
    const bool t = *link.teleported;
    *link.teleported = false;
    return t;
}

struct Entry {
    BodyLink link;
    b2Body* body = nullptr;
    std::vector<FixtureSlot> slots;  // one per collider
    // What was last pushed into Box2D, so that only changes cost anything.
    BodyType type = BodyType::Static;
    float mass = 0.0f;
    bool fixedRotation = true;
    bool enabled = true;
};

class Listener : public b2ContactListener {
public:
    std::vector<ContactEvent>* sink = nullptr;

    void BeginContact(b2Contact* contact) override {
        if (!sink) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const auto* sa = reinterpret_cast<const FixtureSlot*>(fa->GetUserData().pointer);
        const auto* sb = reinterpret_cast<const FixtureSlot*>(fb->GetUserData().pointer);
        if (!sa || !sb) return;
        sink->push_back(ContactEvent{sa->id, sb->id, fa->IsSensor() || fb->IsSensor(), sa->index, sb->index});
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    Listener listener;  // outlives the world that calls it
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<Entry> entries;
    std::unordered_map<ObjectId, std::size_t> index;  // id -> position in entries

    Impl() {
        // A resting body must stay awake, or a static trigger teleported onto it never begins.
        world.SetAllowSleeping(false);
        world.SetContactListener(&listener);
    }

    void createFixture(Entry& e, std::size_t i) {
        const Collider& c = (*e.link.colliders)[i];
        FixtureSlot& slot = e.slots[i];

        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (c.shape == ColliderShape::Circle) {
            shapeCircle(circle, c);
            def.shape = &circle;
        } else {
            shapeBox(box, c);
            def.shape = &box;
        }
        def.isSensor = c.trigger;
        def.friction = c.friction;
        def.restitution = c.restitution;
        // Only the shapes' proportions matter: applyMass rescales to Body::mass. Triggers carry no
        // mass, so they do not shift the centre of mass.
        def.density = c.trigger ? 0.0f : 1.0f;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&slot);
        slot.fixture = e.body->CreateFixture(&def);
        slot.made = c;
    }

    // In place where the kind stays, so a contact the new shape still touches does not begin again
    // (a slide must not look like a fresh landing).
    void reshapeFixture(Entry& e, std::size_t i) {
        const Collider& c = (*e.link.colliders)[i];
        FixtureSlot& slot = e.slots[i];
        if (c.shape != slot.made.shape || c.trigger != slot.made.trigger) {
            destroyFixture(e, i);
            createFixture(e, i);
            return;
        }
        if (c.shape == ColliderShape::Circle)
            shapeCircle(*static_cast<b2CircleShape*>(slot.fixture->GetShape()), c);
        else
            shapeBox(*static_cast<b2PolygonShape*>(slot.fixture->GetShape()), c);
        slot.fixture->SetFriction(c.friction);
        slot.fixture->SetRestitution(c.restitution);
        for (b2ContactEdge* edge = e.body->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            if (contact->GetFixtureA() != slot.fixture && contact->GetFixtureB() != slot.fixture) continue;
            contact->ResetFriction();
            contact->ResetRestitution();
        }
        // Moves the broad-phase box to the new shape, for resting and static bodies too.
        e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());
        slot.made = c;
    }

    void destroyFixture(Entry& e, std::size_t i) {
        FixtureSlot& slot = e.slots[i];
        if (!slot.fixture) return;
        e.body->DestroyFixture(slot.fixture);
        slot.fixture = nullptr;
    }

    void buildFixtures(Entry& e) {
        for (std::size_t i = 0; i < e.slots.size(); ++i) destroyFixture(e, i);
        const auto& colliders = *e.link.colliders;
        e.slots.assign(colliders.size(), FixtureSlot{});
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            e.slots[i].id = e.link.id;
            e.slots[i].index = static_cast<std::uint32_t>(i);
            if (colliders[i].enabled) createFixture(e, i);
        }
    }

    // Box2D derives mass from densities whenever fixtures change; ours comes from Body::mass, keeping
    // the shapes' centre and inertia distribution.
    static void applyMass(Entry& e) {
        const Body* body = e.link.body->get();
        e.mass = body ? body->mass : 0.0f;
        if (e.body->GetType() != b2_dynamicBody) return;
        float total = 0.0f;
        b2Vec2 centre(0.0f, 0.0f);
        float inertia = 0.0f;
        for (const b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetDensity() <= 0.0f) continue;
            b2MassData md;
            f->GetMassData(&md);
            total += md.mass;
            centre += md.mass * md.center;
            inertia += md.I;
        }
        b2MassData data;
        data.mass = e.mass;
        if (total > 0.0f) {
            data.center = (1.0f / total) * centre;
            data.I = inertia * (e.mass / total);
        } else {
            data.center.SetZero();
            data.I = 0.0f;
        }
        e.body->SetMassData(&data);
    }

    // Pushes what game code changed since the last step.
    void push(Entry& e) {
        const BodyLink& obj = e.link;
        b2Body* b = e.body;

        if (*obj.active != e.enabled) {
            e.enabled = *obj.active;
            b->SetEnabled(e.enabled);
        }
        if (takeTeleport(obj)) {
            Vec3 p = *obj.position;
            b->SetTransform(b2Vec2(p.x, p.y), *obj.rotation * kDegToRad);
        }

        bool massStale = false;
        const std::vector<Collider>& colliders = *obj.colliders;
        if (colliders.size() != e.slots.size()) {
            buildFixtures(e);
            massStale = true;
        } else {
            for (std::size_t i = 0; i < e.slots.size(); ++i) {
                bool want = colliders[i].enabled;
                // A collider reshaped by game code (an animation pose).
                if (want && e.slots[i].fixture && reshaped(e.slots[i].made, colliders[i])) {
                    reshapeFixture(e, i);
                    massStale = true;
                    continue;
                }
                if (want == (e.slots[i].fixture != nullptr)) continue;
                // Recreated rather than filtered: a new fixture is paired at the start of the next
                // step, so re-enabling one that overlaps something begins a contact at once.
                if (want) {
                    createFixture(e, i);
                } else {
                    destroyFixture(e, i);
                }
                massStale = true;
            }
        }

        if (Body* body = obj.body->get()) {
            if (body->type != e.type) {
                e.type = body->type;
                b->SetType(toBox2d(e.type));
                massStale = true;
            }
            if (body->fixedRotation != e.fixedRotation) {
                e.fixedRotation = body->fixedRotation;
                b->SetFixedRotation(e.fixedRotation);
                massStale = true;
            }
            if (massStale || body->mass != e.mass) applyMass(e);
            b->SetGravityScale(body->gravityScale);
            b->SetLinearDamping(body->linearDrag);
            if (body->velocityDirty_) {
                b->SetLinearVelocity(b2Vec2(body->velocity_.x, body->velocity_.y));
                body->velocityDirty_ = false;
            }
            if (body->angularDirty_) {
                b->SetAngularVelocity(body->angularVelocity_ * kDegToRad);
                body->angularDirty_ = false;
            }
            if (body->force_.x != 0.0f || body->force_.y != 0.0f) {
                b->ApplyForceToCenter(b2Vec2(body->force_.x, body->force_.y), true);
                body->force_ = Vec2{};
            }
        }
    }

    static void pull(Entry& e) {
        b2Body* b = e.body;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) return;
        const b2Vec2& p = b->GetPosition();
        e.link.position->x = p.x;
        e.link.position->y = p.y;
        *e.link.rotation = b->GetAngle() * kRadToDeg;
        if (Body* body = e.link.body->get()) {
            const b2Vec2& v = b->GetLinearVelocity();
            body->velocity_ = Vec2{v.x, v.y};
            body->angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
        }
    }

    void erase(std::size_t at) {
        Entry& e = entries[at];
        world.DestroyBody(e.body);  // its fixtures and contacts go with it
        index.erase(e.link.id);
        if (at + 1 != entries.size()) {
            entries[at] = std::move(entries.back());
            index[entries[at].link.id] = at;
        }
        entries.pop_back();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(const BodyLink& object) {
    Impl& w = *impl_;
    // Adding again rebuilds the body from the object's current components.
    if (auto it = w.index.find(object.id); it != w.index.end()) w.erase(it->second);

    Body* body = object.body->get();
    if (!body && object.colliders->empty()) return;

    Entry e;
    e.link = object;
    e.type = body ? body->type : BodyType::Static;
    e.fixedRotation = body ? body->fixedRotation : true;
    e.enabled = *object.active;

    b2BodyDef def;
    def.type = toBox2d(e.type);
    Vec3 p = *object.position;
    def.position.Set(p.x, p.y);
    def.angle = *object.rotation * kDegToRad;
    def.fixedRotation = e.fixedRotation;
    def.enabled = e.enabled;
    if (body) {
        def.gravityScale = body->gravityScale;
        def.linearDamping = body->linearDrag;
        def.linearVelocity.Set(body->velocity_.x, body->velocity_.y);
        def.angularVelocity = body->angularVelocity_ * kDegToRad;
        body->velocityDirty_ = false;
        body->angularDirty_ = false;
    }
    *object.teleported = false;  // the body starts where the object is
    e.body = w.world.CreateBody(&def);

    w.entries.push_back(std::move(e));
    Entry& placed = w.entries.back();
    w.index[object.id] = w.entries.size() - 1;
    w.buildFixtures(placed);
    Impl::applyMass(placed);
}

void PhysicsWorld::remove(ObjectId object) {
    Impl& w = *impl_;
    auto it = w.index.find(object);
    if (it == w.index.end()) return;
    w.erase(it->second);
}

void PhysicsWorld::step(float dt, std::vector<ContactEvent>& begun) {
    Impl& w = *impl_;
    for (Entry& e : w.entries) w.push(e);
    w.listener.sink = &begun;
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    w.listener.sink = nullptr;
    for (Entry& e : w.entries) Impl::pull(e);
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->entries.size();
}

}  // namespace vk
