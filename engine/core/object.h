#pragma once
// Scene objects: a name, a tag, a layer, an own active flag, a transform, components and children.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_settings.h"

namespace hex {

class Scene;
class SceneObject;

// Position, rotation and scale of an object, local to its parent and in the world.
// Rotations are world rotations unless a name says "local".
class Transform {
  public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    SceneObject& object() const { return *object_; }
    LifeBlock* lifeBlock() const;

    const Vec3& localPosition() const { return localPos_; }
    const Quat& localRotation() const { return localRot_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRot_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }
    void setLocalScale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    // World scale, ignoring any skew from rotated non-uniform parents.
    Vec3 lossyScale() const;

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    // Local to world for a direction: ignores position and scale.
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }

    Transform* parent() const;

    // Tells the object and everything below it that their world pose changed.
    void markDirty();

  private:
    friend class SceneObject;
    void updateWorld() const;
    SceneObject* object_;
    Vec3 localPos_{0};
    Quat localRot_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Quat worldRot_{1, 0, 0, 0};
    mutable bool dirty_ = true;
};

class SceneObject {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Set by the scene loader for objects it built: where they came from, for messages.
    std::string sourceFile;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !removed_; }
    // Shows (true) or hides (false) the object: sets its own active flag.
    void setActive(bool active);
    bool removed() const { return removed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* child(std::string_view name) const;
    // A descendant by a path of names "A/B/C" (inactive objects included).
    SceneObject* findPath(std::string_view path) const;
    // The path of names from the scene root: "House/Kitchen/Door".
    std::string path() const;
    // Moves the object under `parent` (nullptr: to the root of its scene), keeping its world pose.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    SceneObject& root();

    // Adds a component; behaviours get their creation call here when the object is active.
    template <class T, class... A> T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c, const ClassInfo* info = nullptr);

    // The first component of a class on this object.
    template <class T> T* get() const {
        for (const auto& c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> r;
        for (const auto& c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c.get())) r.push_back(t);
        return r;
    }
    // Components of a class on this object and below it (inactive descendants included when asked).
    template <class T> std::vector<T*> getInChildren(bool includeInactive = true) const {
        std::vector<T*> r;
        collect<T>(r, includeInactive);
        return r;
    }
    Component* getByClassName(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    LifeBlock* lifeBlock() const { return life_.block(); }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this, life_.block()); }

  private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class Component;
    template <class T> void collect(std::vector<T*>& r, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c.get())) r.push_back(t);
        for (const auto& ch : children_)
            ch->collect<T>(r, includeInactive);
    }
    void refreshActive(bool parentActive);
    void notifyTransformChanged();
    void markRemoved(); // ends the lifeline of this object, its components and children

    World* world_;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    Lifeline life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // set when the object joins a scene
    bool removed_ = false;
    int transformListeners_ = 0;
};

// Asked of every behaviour in each step of every frame: inline, and the object's flag (on the line the
// loop reads next) before the component's life block.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !removed();
}

// A loaded scene: its name and root objects, in file order.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* findPath(std::string_view path) const;
    // The file's "settings" section (fog, light, navigation mesh, ...), read by the engine's parts.
    SceneSettings settings;

  private:
    friend class World;
    friend class SceneObject;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

template <class T> T* FieldCodec<Ref<T>>::findOn(SceneObject& o) {
    return o.get<T>();
}

} // namespace hex
