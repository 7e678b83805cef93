#pragma once
// Safe handles to scene objects and components. A removed thing reads as gone through every handle,
// never as a dangling pointer. Single-threaded by design: the game runs on one main loop.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace hex {

// Shared between a live thing and the handles that point at it.
struct LifeBlock {
    std::uint32_t holders = 1; // the owner counts as one
    bool alive = true;
};

// Held by the owner (a scene object or a component). Ending it makes every handle read as gone.
class Lifeline {
  public:
    Lifeline() : block_(new LifeBlock) {}
    ~Lifeline() {
        end();
        release(block_);
    }
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;
    void end() { block_->alive = false; }
    bool alive() const { return block_->alive; }
    LifeBlock* block() const { return block_; }
    static void retain(LifeBlock* b) {
        if (b) ++b->holders;
    }
    static void release(LifeBlock* b) {
        if (b && --b->holders == 0) delete b;
    }

  private:
    LifeBlock* block_;
};

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p, LifeBlock* b) : p_(p), b_(p ? b : nullptr) { Lifeline::retain(b_); }
    // From a live thing that has a lifeline (scene objects, components).
    explicit Ref(T* p) : Ref(p, p ? p->lifeBlock() : nullptr) {}
    Ref(T& p) : Ref(&p, p.lifeBlock()) {}
    Ref(const Ref& o) : Ref(o.p_, o.b_) {}
    Ref(Ref&& o) noexcept : p_(o.p_), b_(o.b_) {
        o.p_ = nullptr;
        o.b_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.rawPointer()), o.rawBlock()) {}
    ~Ref() { Lifeline::release(b_); }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        std::swap(b_, o.b_);
        return *this;
    }

    // The thing, or nullptr when it is gone or was never set.
    T* get() const { return (b_ && b_->alive) ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Was the handle ever set (even if the thing is gone now)?
    bool wasSet() const { return p_ != nullptr; }
    void reset() { *this = Ref(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    T* rawPointer() const { return p_; }
    LifeBlock* rawBlock() const { return b_; }

  private:
    T* p_ = nullptr;
    LifeBlock* b_ = nullptr;
};

// A handle of a derived type, or an empty one when the thing is of another type.
template <class To, class From> Ref<To> refCast(const Ref<From>& r) {
    if (auto* p = dynamic_cast<To*>(r.get())) return Ref<To>(p, r.rawBlock());
    return {};
}

} // namespace hex
