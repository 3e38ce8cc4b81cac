#include "engine/core/game.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/component_host.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/field_json.hpp"
#include "engine/data/scene_spec.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/base/audio_sink.hpp"
#include "engine/store/store.hpp"

namespace vk {

Game::Game(GameServices services) : services_(services), random_(services.seed) {
    if (!services_.assets) {
        ownAssets_ = std::make_unique<Assets>();
        services_.assets = ownAssets_.get();
    }
    if (!services_.registry) {
        ownRegistry_ = std::make_unique<BehaviourRegistry>();
        services_.registry = ownRegistry_.get();
    }
    if (!services_.store) {
        ownStore_ = std::make_unique<MemoryStore>();
        services_.store = ownStore_.get();
    }
    if (services_.audio) {
        audio_ = services_.audio;
    } else {
        silentAudio_ = std::make_unique<SilentAudio>();
        audio_ = silentAudio_.get();
    }
    if (services_.trace) {
        trace_ = services_.trace;
    } else {
        noTrace_ = std::make_unique<Trace>();
        trace_ = noTrace_.get();
    }
    physics_ = std::make_unique<PhysicsWorld>();
    components_ = std::make_unique<ComponentHost>(*this);
    services_.store->onChange = [this](const std::string& key, std::int32_t value) {
        if (trace_->enabled()) trace_->store(key, value);
    };
}

Game::~Game() {
    services_.store->onChange = nullptr;
    // Objects go before the physics world they are registered with.
    for (auto& o : objects_) physics_->remove(o->id());
    objects_.clear();
}

ComponentContext& Game::componentContext() {
    return *components_;
}

bool Game::start(const std::string& scene) {
    if (!services_.assets->scene(scene)) {
        std::fprintf(stderr, "varkun: no scene \"%s\" in %s/scenes\n", scene.c_str(),
                     services_.assets->root().c_str());
        return false;
    }
    requestedScene_ = scene;  // built at the start of frame 1
    return true;
}

// ---- objects ---------------------------------------------------------------------------------

Object* Game::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name == name) return o.get();
    return nullptr;
}

Object* Game::get(ObjectId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

Object& Game::build(const ObjectSpec& spec) {
    auto owned = std::make_unique<Object>(*this, nextId_++);
    Object& o = *owned;
    o.name = spec.name;
    o.tag = spec.tag;
    o.templateName = spec.templateName;
    o.persistent = spec.persistent;
    o.active_ = spec.active;
    o.position_ = spec.position;
    o.rotation_ = spec.rotation;
    objects_.push_back(std::move(owned));
    byId_[o.id()] = &o;
    newObjects_.push_back(o.id());
    return o;
}

ReferenceResolver Game::liveResolver() const {
    ReferenceResolver resolver;
    resolver.object = [this](const std::string& n, bool needText) -> ObjectId {
        Object* target = find(n);
        if (!target || (needText && !target->text)) return 0;
        return target->id();
    };
    return resolver;
}

// A reference that does not resolve at run time (its object is gone) is a scene fault, not a crash.
void Game::reportBuildErrors(const std::vector<AssetError>& errors) {
    for (const auto& e : errors) warn(e.describe());
}

void Game::applyComponents(Object& o, const ObjectSpec& spec) {
    std::vector<AssetError> errors;
    ReferenceResolver resolver = liveResolver();
    auto apply = [&](const std::optional<nlohmann::json>& j, const char* key, auto& component) {
        JsonFieldReader reader(*j, spec.file, spec.pointer + "/" + key, resolver, errors);
        component.fields(reader);
    };
    if (spec.body) {
        o.body = std::make_unique<Body>();
        apply(spec.body, "body", *o.body);
    }
    o.colliders = spec.colliders;
    if (spec.sprite) {
        o.sprite = std::make_unique<Sprite>(o.componentOwner());
        apply(spec.sprite, "sprite", *o.sprite);
    }
    if (spec.animator) {
        o.animator = std::make_unique<Animator>(o.componentOwner(), o.sprite, o.colliders);
        apply(spec.animator, "animator", *o.animator);
        o.animator->bind(services_.assets->animSet(o.animator->set));
        if (!o.animator->state.empty()) o.animator->play(o.animator->state);
    }
    if (spec.sound) {
        o.sound = std::make_unique<SoundSource>(o.componentOwner());
        apply(spec.sound, "sound", *o.sound);
    }
    if (spec.text) {
        o.text = std::make_unique<Text>(o.componentOwner());
        apply(spec.text, "text", *o.text);
        // A text appearing is a change from nothing.
        if (trace_->enabled() && !o.text->text().empty()) trace_->text(o.name, o.text->text());
    }
    if (spec.image) {
        o.image = std::make_unique<Image>();
        apply(spec.image, "image", *o.image);
    }
    if (spec.button) o.button = std::make_unique<Button>(*spec.button);
    if (o.body || !o.colliders.empty()) physics_->add(o.bodyLink());
    reportBuildErrors(errors);
}

// Behaviour fields come once every object of the scene has its components, so that a reference
// may name any of them.
void Game::applyBehaviours(Object& o, const ObjectSpec& spec) {
    std::vector<AssetError> errors;
    ReferenceResolver resolver = liveResolver();
    for (std::size_t i = 0; i < spec.behaviours.size(); ++i) {
        const auto& bs = spec.behaviours[i];
        auto b = bs.type->make();
        b->attach(o, *bs.type);
        b->bornFrame_ = buildingFirstScene_ ? frame_ - 1 : frame_;
        JsonFieldReader reader(bs.fields, spec.file,
                               spec.pointer + "/behaviours/" + std::to_string(i) + "/fields", resolver,
                               errors);
        b->fields(reader);
        pendingStarts_.push_back(b.get());
        o.behaviours.push_back(std::move(b));
    }
    reportBuildErrors(errors);
}

Object* Game::instantiate(const std::string& templateName, Vec3 position, float rotation) {
    const ObjectSpec* spec = services_.assets->templ(templateName);
    if (!spec) {
        warn("no template \"" + templateName + "\"");
        return nullptr;
    }
    Object& o = build(*spec);
    o.position_ = position;
    o.rotation_ = rotation;
    applyComponents(o, *spec);
    applyBehaviours(o, *spec);
    if (trace_->enabled()) trace_->spawn(o.id(), o.name, templateName, position.x, position.y);
    return &o;
}

Object& Game::createObject(const std::string& name, Vec3 position) {
    auto owned = std::make_unique<Object>(*this, nextId_++);
    Object& o = *owned;
    o.name = name;
    o.position_ = position;
    objects_.push_back(std::move(owned));
    byId_[o.id()] = &o;
    return o;
}

void Game::destroy(Object& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    anyDestroyed_ = true;
}

void Game::loadScene(std::string_view name) {
    if (requestedScene_.empty()) requestedScene_ = std::string(name);
}

void Game::buildScene(const std::string& name) {
    const SceneSpec* scene = services_.assets->scene(name);
    if (!scene) {
        warn("no scene \"" + name + "\"; staying in \"" + scene_ + "\"");
        return;
    }
    ++scenesBuilt_;
    // Everything but the persistent objects goes, with its pending calls.
    for (auto& o : objects_) {
        if (o->persistent) continue;
        o->destroyed_ = true;
        anyDestroyed_ = true;
    }
    removeDestroyed();
    scene_ = name;
    trace_->setFrame(frame_, scene_);
    if (trace_->enabled()) trace_->scene(name);

    std::vector<std::pair<Object*, const ObjectSpec*>> built;
    for (const auto& spec : scene->objects) {
        if (spec.persistent && find(spec.name) && find(spec.name)->persistent) continue;
        built.emplace_back(&build(spec), &spec);
    }
    for (auto& [o, spec] : built) applyComponents(*o, *spec);
    for (auto& [o, spec] : built) applyBehaviours(*o, *spec);
}

void Game::removeObject(Object& o) {
    physics_->remove(o.id());
    if (o.sound) audio_->stop(o.id());
    if (trace_->enabled()) trace_->destroy(o.id(), o.name);
}

void Game::removeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto gone = [](const std::unique_ptr<Object>& o) { return o->destroyed_; };
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [this](const PendingCall& c) {
                                    auto it = byId_.find(c.object);
                                    return it == byId_.end() || it->second->destroyed_;
                                }),
                 calls_.end());
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Behaviour* b) { return b->object().destroyed_; }),
                         pendingStarts_.end());
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        removeObject(*o);
        byId_.erase(o->id());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), gone), objects_.end());
}

// ---- calls -----------------------------------------------------------------------------------

void Game::reportFault(const Behaviour& behaviour, std::string_view what) {
    for (const auto& [b, w] : faults_)
        if (b == &behaviour && w == what) return;
    faults_.emplace_back(&behaviour, std::string(what));
    warn(std::string(what) + " of " + behaviour.typeName() + " on \"" + behaviour.object().name +
         "\" failed (reported once)");
}

void Game::warn(const std::string& line) {
    std::fprintf(stderr, "varkun: %s\n", line.c_str());
    if (services_.onWarning) services_.onWarning(line);
}

void Game::warnOnce(const std::string& line) {
    if (warnedOnce_.insert(line).second) warn(line);
}

void Game::guarded(Behaviour& b, std::string_view what, auto&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportFault(b, std::string(what) + " (" + e.what() + ")");
    } catch (...) {
        reportFault(b, what);
    }
}

bool Game::call(Behaviour& behaviour, std::string_view method, std::int32_t arg) {
    MethodFn fn = behaviour.type().method(method);
    if (!fn) return false;
    guarded(behaviour, method, [&] { fn(behaviour, arg); });
    return true;
}

void Game::sendMessage(const Object* from, Object& to, std::string_view method, std::int32_t arg) {
    if (trace_->enabled()) trace_->message(from ? from->name : std::string(), to.name, method);
    // Index loop: a handler may add behaviours to the object.
    for (std::size_t i = 0; i < to.behaviours.size(); ++i) call(*to.behaviours[i], method, arg);
}

void Game::callAll(Object& object, std::string_view method) {
    if (trace_->enabled()) trace_->call(object.name, method);
    for (std::size_t i = 0; i < object.behaviours.size(); ++i) call(*object.behaviours[i], method);
}

void Game::invoke(Behaviour& behaviour, std::string_view method, double seconds) {
    if (!behaviour.type().method(method)) {
        // Nothing would ever answer it: a misspelt name, said once rather than lost silently.
        warnOnce(behaviour.typeName() + " on \"" + behaviour.object().name + "\" invokes \"" +
                 std::string(method) + "\", which it does not have");
        if (trace_->enabled()) trace_->invoke(behaviour.object().name, method, seconds);
        return;
    }
    // Due at the first frame k' with k' * dt >= now + seconds (within a hair).
    double due = std::ceil((time() + seconds - 1e-9) / kDeltaTime - 1e-9);
    auto dueFrame = std::max<std::int64_t>(frame_, static_cast<std::int64_t>(due));
    calls_.push_back({dueFrame, nextCallOrder_++, behaviour.object().id(), &behaviour, std::string(method)});
    if (trace_->enabled()) trace_->invoke(behaviour.object().name, method, seconds);
}

// ---- the frame -------------------------------------------------------------------------------

void Game::frame(const InputSnapshot& input) {
    ++frame_;
    input_ = input;
    trace_->setFrame(frame_, scene_);
    if (scene_.empty() && !requestedScene_.empty()) {
        std::string first = std::move(requestedScene_);
        requestedScene_.clear();
        buildingFirstScene_ = true;
        buildScene(first);
        buildingFirstScene_ = false;
    }

    runStarts();
    physics_->step(static_cast<float>(kDeltaTime), contacts_);
    dispatchContacts();
    dispatchButtons();
    runUpdates();
    advanceAnimators();
    runDueCalls();
    removeDestroyed();
    commitStore();
    if (!requestedScene_.empty()) {
        std::string next = std::move(requestedScene_);
        requestedScene_.clear();
        buildScene(next);
        // A loaded scene starts at once, in the frame that built it, so its first picture (this
        // frame's) already shows what the starts set up. Its first update is still next frame.
        runStarts();
    }
}

void Game::runStarts() {
    for (ObjectId id : newObjects_) {
        Object* o = get(id);
        if (o && o->sound && o->sound->playOnStart) o->sound->play();
    }
    newObjects_.clear();
    // Starts may create objects whose behaviours start in this same step.
    while (true) {
        std::vector<Behaviour*> ready;
        std::vector<Behaviour*> waiting;
        for (Behaviour* b : pendingStarts_) (b->object().active() ? ready : waiting).push_back(b);
        if (ready.empty()) break;
        pendingStarts_ = std::move(waiting);
        for (Behaviour* b : ready) {
            if (b->object().destroyed_) continue;
            b->started_ = true;
            guarded(*b, "start", [b] { b->start(); });
        }
    }
}

bool Game::colliderLive(const Object& o, std::uint32_t index) {
    return index < o.colliders.size() && o.colliders[index].enabled;
}

void Game::dispatchContacts() {
    if (contacts_.empty()) return;
    std::vector<ContactEvent> events;
    events.swap(contacts_);
    for (const ContactEvent& e : events) {
        Object* a = get(e.a);
        Object* b = get(e.b);
        if (!a || !b) continue;
        // A collider disabled by an earlier callback of this step has no more contacts.
        if (!colliderLive(*a, e.colliderA) || !colliderLive(*b, e.colliderB)) continue;
        if (trace_->enabled()) trace_->contact(a->name, b->name, e.trigger ? "trigger" : "collision");
        auto deliver = [&](Object& self, Object& other) {
            if (!self.active()) return;
            Contact c{&other, other.tag, {other.position().x, other.position().y}};
            for (std::size_t i = 0; i < self.behaviours.size(); ++i) {
                Behaviour& beh = *self.behaviours[i];
                if (!beh.started_) continue;
                if (e.trigger)
                    guarded(beh, "onTriggerEnter", [&] { beh.onTriggerEnter(c); });
                else
                    guarded(beh, "onCollisionEnter", [&] { beh.onCollisionEnter(c); });
            }
        };
        deliver(*a, *b);
        deliver(*b, *a);
    }
}

void Game::dispatchButtons() {
    auto press = [this](Object& o) {
        if (!o.button || !o.button->interactable || !o.active()) return;
        for (const auto& bind : o.button->onPress) {
            Object* target = find(bind.object);
            if (!target) continue;
            if (trace_->enabled()) trace_->call(target->name, bind.method);
            for (std::size_t i = 0; i < target->behaviours.size(); ++i)
                call(*target->behaviours[i], bind.method, bind.arg);
        }
    };
    for (const auto& name : input_.presses)
        if (Object* o = find(name)) press(*o);

    for (const Touch& t : input_.touches) {
        Vec2 world = Camera::screenToWorld(t.x, t.y, input_.screenWidth, input_.screenHeight);
        if (t.phase == TouchPhase::Began) {
            touchStarts_[t.id] = world;
        } else if (t.phase == TouchPhase::Ended) {
            auto it = touchStarts_.find(t.id);
            if (it == touchStarts_.end()) continue;
            Vec2 began = it->second;
            touchStarts_.erase(it);
            // The topmost button under both points, in creation order.
            std::vector<Object*> hits;
            for (const auto& o : objects_) {
                if (o->destroyed_ || !o->button || !o->active()) continue;
                Vec2 p{o->position().x, o->position().y};
                if (o->button->contains(p, began) && o->button->contains(p, world)) hits.push_back(o.get());
            }
            for (Object* o : hits) press(*o);
        } else if (t.phase == TouchPhase::Canceled) {
            touchStarts_.erase(t.id);
        }
    }
}

void Game::runUpdates() {
    // Objects made during this step get their first update next frame.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Object& o = *objects_[i];
        if (!o.active_) continue;
        for (std::size_t k = 0; k < o.behaviours.size(); ++k) {
            Behaviour& b = *o.behaviours[k];
            if (!b.started_ || b.bornFrame_ == frame_) continue;
            guarded(b, "update", [&b] { b.update(); });
        }
    }
}

void Game::advanceAnimators() {
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Object& o = *objects_[i];
        if (o.active_ && !o.destroyed_ && o.animator) o.animator->advance();
    }
}

void Game::runDueCalls() {
    while (true) {
        auto due =
            std::min_element(calls_.begin(), calls_.end(), [](const PendingCall& a, const PendingCall& b) {
                return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.order < b.order;
            });
        if (due == calls_.end() || due->dueFrame > frame_) return;
        PendingCall c = std::move(*due);
        calls_.erase(due);
        Object* o = get(c.object);
        if (!o) continue;
        if (trace_->enabled()) trace_->call(o->name, c.method);
        call(*c.behaviour, c.method);
    }
}

void Game::commitStore() {
    if (!services_.store->hasPendingChanges()) return;
    // A lock another program holds fails every frame until it goes: say so once per spell.
    if (!services_.store->commit() && services_.store->failedCommitsInARow() == 1)
        warn("could not save progress this frame (" + services_.store->lastError() +
             "); keeping the changes for the next frames");
}

}  // namespace vk
