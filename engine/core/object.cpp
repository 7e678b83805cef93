/*
 * Keeps the tree of scene objects: their poses, their active state and the life of their
 * components. A changed local pose marks the whole subtree dirty, and world matrices are rebuilt
 * only when next read, pulling in the parents' first. Showing, hiding, attaching and reparenting
 * settle whether an object is active in its hierarchy; components that become active are handed to
 * the world, and participating_ keeps onDisable from running for one that is not taking part.
 * Removal ends lifelines and runs the closing callbacks first, while memory is released later by
 * the owning vectors.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace hex {

// ---------------------------------------------------------------- Transform

LifeBlock* Transform::lifeBlock() const {
    // A transform has no lifeline of its own; it shares its object's and ends with it.
    return object_->lifeBlock();
}

Transform* Transform::parent() const {
    return object_->parent() ? &object_->parent()->transform() : nullptr;
}

// The flag is set before listeners are told, so one that reads this pose gets the new value.
// Children are marked afterwards, even if they were dirty already.
void Transform::markDirty() {
    dirty_ = true;
    object_->notifyTransformChanged();
    for (const auto& c : object_->children())
        c->transform().markDirty();
}

// Rebuilds the cached world pose on demand, climbing as far as the nearest clean ancestor. This
// relies on markDirty reaching every descendant: a pose changed without it leaves stale matrices
// below.
void Transform::updateWorld() const {
    if (!dirty_) return;
    Mat4 local =
        glm::translate(Mat4(1), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1), localScale_);
    if (const Transform* p = parent()) {
        world_ = p->localToWorld() * local;
        // The rotation is carried apart from the matrix, whose columns also hold scale, and
        // normalised so rounding does not build up down a deep tree.
        worldRot_ = glm::normalize(p->rotation() * localRot_);
    } else {
        world_ = local;
        worldRot_ = localRot_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
    updateWorld();
    return world_;
}

// The setters change nothing (and tell no one) when the value stays the same: behaviours set the same
// pose frame after frame (a light kept facing a still player, the view while not turning), and marking
// walks the object's whole subtree and tells its colliders.
void Transform::setLocalPosition(const Vec3& p) {
    if (p == localPos_) return;
    localPos_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    // Normalising before the comparison lets a scaled copy of the current rotation count as no
    // change.
    const Quat r = glm::normalize(q);
    if (r == localRot_) return;
    localRot_ = r;
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    markDirty();
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRot_;
}

void Transform::setPosition(const Vec3& p) {
    // With a parent at x = 10 and scale 2, world x = 14 becomes local x = 2. The parent's matrix
    // must be invertible, so none of its scales may be zero.
    setLocalPosition(parent() ? Vec3(glm::inverse(parent()->localToWorld()) * Vec4(p, 1)) : p);
}

void Transform::setRotation(const Quat& q) {
    // Under a parent turned 90 degrees about Y, a world heading of 120 is stored as a local 30.
    setLocalRotation(parent() ? glm::inverse(parent()->rotation()) * q : q);
}

// Each half marks the subtree by itself, so listeners can be told twice for one call.
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent())
        s *= p->localScale_;
    return s;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

const std::string& Component::className() const {
    static const std::string none;
    return class_ ? class_->name : none;
}

// On an inactive object this only records the flag, which refreshActive consults later. Turning a
// behaviour off does not stop its sequences here, unlike hiding its object.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_) return;
    if (on && object_->activeInHierarchy() && !participating_) {
        object_->world().componentActivated(*this);
    } else if (!on && participating_) {
        // Cleared before the callback, so a nested disable does not run onDisable again.
        participating_ = false;
        onDisable();
    }
}

void Component::wantTransformEvents() {
    if (!wantsTransform_) {
        wantsTransform_ = true;
        // A component may ask before it is attached, when there is no object to count on; attach
        // then adds it to the count.
        if (object_) ++object_->transformListeners_;
    }
}

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() {
    stopAllSequences();
}

void Behaviour::onEnable() {}

void Behaviour::onDisable() {}

// Room for a few sequences at once from the start: a behaviour that begins its first (a witch's watch when
// she first sees the player) or another while some still run does not grow the list in the middle of play.
Behaviour::Behaviour() {
    sequences_.reserve(4);
}

void Behaviour::adopt(SequenceState* s) {
    sequences_.push_back(s);
}

void Behaviour::forget(SequenceState* s) {
    auto it = std::find(sequences_.begin(), sequences_.end(), s);
    // A state already gone from the list is ignored.
    if (it != sequences_.end()) sequences_.erase(it);
}

void Behaviour::stopAllSequences() {
    // Stopping may end sequences that are being stopped already; work on a copy.
    auto list = sequences_;
    for (SequenceState* s : list) {
        Sequence h(s);
        h.stop();
    }
}

std::size_t Behaviour::runningSequences() const {
    return sequences_.size();
}

void Behaviour::invoke(std::string_view operation, double delaySeconds) {
    world().scheduleInvoke(*this, operation, delaySeconds);
}

// Writes one line per field name for this behaviour, so a step repeated each frame does not flood
// the log.
void Behaviour::reportMissing(std::string_view field) const {
    if (std::find(reported_.begin(), reported_.end(), field) != reported_.end()) return;
    reported_.emplace_back(field);
    world().log().write(className() + " on " + object().path() + ": " + std::string(field) +
                        " is not set; the step is skipped");
}

// Finds the name of the field that recognises this member address as its own, with general words
// as fallback when the class or field is unknown.
std::string_view Behaviour::fieldName(const void* member) const {
    if (const ClassInfo* info = classInfo())
        for (const FieldInfo& f : info->fields)
            if (f.holds && f.holds(*this, member)) return f.name;
    return "a reference";
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

SceneObject::~SceneObject() {
    // Done while children and components still exist, so their callbacks find a whole tree. It
    // does nothing if the object was marked earlier.
    markRemoved();
    // Children and components are destroyed with their owners' vectors.
}

void SceneObject::markRemoved() {
    if (removed_) return;
    // Set first: the object already reads as inactive inside the callbacks below, and a nested
    // call returns at once.
    removed_ = true;
    for (auto& c : components_) {
        if (c->participating_) {
            c->participating_ = false;
            c->onDisable();
        }
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllSequences();
        c->onRemove();
        // The lifeline ends after onDisable and onRemove, so the component still counts as alive
        // while they run.
        c->life_.end();
    }
    for (auto& ch : children_)
        ch->markRemoved();
    life_.end();
}

void SceneObject::setActive(bool active) {
    if (removed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent once it belongs to a scene; before that, only the
    // own flag changes.
    const bool parentActive = parent_ ? parent_->activeInHierarchy() : scene_ != nullptr;
    refreshActive(parentActive);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !removed_;
    // An unchanged state ends the walk, since the children depend on nothing else above them. A
    // child hidden by its own flag thus stays inactive, with its whole subtree, when its parent is
    // shown.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        // Engine parts first (colliders, renderers), then behaviours in order: creation call, then enable.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            // Indexing is deliberate: activation may attach components and move the vector's
            // storage, which would invalidate iterators.
            Component& c = *components_[i];
            if (dynamic_cast<Behaviour*>(&c) || c.removed() || !c.enabled_ || c.participating_) continue;
            world_->componentActivated(c);
        }
        // The active state is checked again on each pass because a behaviour may hide or remove
        // its own object. Disabled behaviours are handed over too, unlike the disabled engine
        // parts above.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components_[i].get());
            if (!b || b->removed()) continue;
            world_->componentActivated(*b);
        }
        // The state is read afresh for each child, so none is woken under an object that was
        // hidden meanwhile.
        for (std::size_t i = 0; i < children_.size(); ++i)
            children_[i]->refreshActive(activeInHierarchy());
    } else {
        // Deactivation ends the timed sequences of its behaviours for good.
        for (auto& c : components_) {
            if (c->participating_) {
                c->participating_ = false;
                c->onDisable();
            }
            // Also reached for disabled behaviours, whose sequences may still be running.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllSequences();
        }
        for (auto& ch : children_)
            ch->refreshActive(false);
    }
}

void SceneObject::notifyTransformChanged() {
    // The count spares objects without listeners the walk over their components on every move.
    if (transformListeners_ == 0) return;
    for (auto& c : components_)
        if (c->wantsTransform_ && !c->removed()) c->onTransformChanged();
}

// Takes ownership and links the component before activating it, so its first callbacks can already
// reach the object, its class and its siblings. The returned reference stays valid when the vector
// grows, as only the owning pointers move.
Component& SceneObject::attach(std::unique_ptr<Component> c, const ClassInfo* info) {
    Component& ref = *c;
    ref.object_ = this;
    ref.class_ = info ? info : Registry::instance().of(ref);
    if (ref.wantsTransform_) ++transformListeners_;
    components_.push_back(std::move(c));
    // Behaviours are registered even on an inactive object; activation waits until it is shown.
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) world_->registerBehaviour(b);
    if (activeInHierarchy() && ref.enabled_) {
        world_->componentActivated(ref);
    }
    return ref;
}

// Exact names are tried on all components first, so an exact match wins over a derived class that
// stands earlier in the list.
Component* SceneObject::getByClassName(std::string_view className) const {
    for (const auto& c : components_)
        if (!c->removed() && c->className() == className) return c.get();
    // A base class name also matches ("Collider" finds a box collider).
    if (const ClassInfo* info = Registry::instance().find(className))
        for (const auto& c : components_)
            if (!c->removed() && info->isInstance(*c)) return c.get();
    return nullptr;
}

SceneObject* SceneObject::child(std::string_view n) const {
    for (const auto& c : children_)
        if (!c->removed_ && c->name == n) return c.get();
    return nullptr;
}

// An empty path gives the object itself. The first child of each name is followed without turning
// back: if two are called A and only the second holds B, "A/B" finds nothing.
SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        cur = cur->child(part);
        if (!cur) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

SceneObject& SceneObject::root() {
    return parent_ ? parent_->root() : *this;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a loop
    // Read before unlinking, because the world pose is computed through the old parent.
    const Vec3 wp = transform_.position();
    const Quat wr = transform_.rotation();
    // Take the owning pointer out of the old place.
    std::unique_ptr<SceneObject> self;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == this) {
                // Ownership is moved out before the erase, which would otherwise destroy this
                // object.
                self = std::move(*it);
                v.erase(it);
                return;
            }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    // An object that neither a parent nor a scene holds is left as it was.
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorldPose) {
        // The old world pose is converted into the new parent's space. The local scale is not
        // adjusted, so the size in the world can change.
        transform_.setPosition(wp);
        transform_.setRotation(wr);
    } else {
        // The local pose stays, so the cached world pose under the old parent no longer holds.
        transform_.markDirty();
    }
    // Moving under a hidden parent deactivates the subtree, and moving out from one can wake it.
    refreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

// Roots may share a name: when the rest of the path fails under one, the next is tried.
// "House/Kitchen/Door" asks each root called House for "Kitchen/Door".
SceneObject* Scene::findPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->removed() || r->name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->findPath(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

} // namespace hex
