#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Door::wait() {
//       collider->setEnabled(false);
//       co_await hex::wait(0.6);          // seconds of scaled game time
//       collider->setEnabled(true);
//   }
//
// A sequence is a member function of a behaviour (or a function whose first parameter is one) that
// returns Sequence. Calling it begins it: its steps up to the first wait run at once, inside the call.
// It then resumes in step 4 of the frame loop. It ends for good when its behaviour's object is
// deactivated or removed, or its scene is unloaded. The returned Sequence is a handle that can stop it.
#include "engine/core/coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace hex {

class Behaviour;

namespace detail {
// Coroutine frames and sequence states come from free lists that keep every block they once took, so a
// sequence begun in a steady frame (footsteps that start again) allocates nothing once a sequence of
// its size has run before. One thread, like the rest of the world.
void* takeSequenceMemory(std::size_t size);
void giveSequenceMemory(void* block, std::size_t size);
} // namespace detail

struct SequenceState {
    static void* operator new(std::size_t size) { return detail::takeSequenceMemory(size); }
    static void operator delete(void* block, std::size_t size) { detail::giveSequenceMemory(block, size); }

    std::coroutine_handle<> frame;
    Behaviour* owner = nullptr;
    std::uint32_t holders = 1; // the coroutine frame itself
    bool ended = false;        // no further step will run
    bool executing = false;    // a step is running now
    bool waiting = false;      // registered with the scheduler
    static void retain(SequenceState* s) {
        if (s) ++s->holders;
    }
    static void release(SequenceState* s) {
        if (s && --s->holders == 0) delete s;
    }
};

namespace detail {
void adoptSequence(Behaviour& owner, SequenceState* s);
bool ownerActive(const SequenceState* s);
void waitSeconds(SequenceState* s, double seconds);
void waitFrames(SequenceState* s, int frames);
void waitFixedStep(SequenceState* s);
void sequenceFinished(SequenceState* s); // the frame has been or is being destroyed
void sequenceRefused(SequenceState* s);  // begun on an inactive object
void sequenceFailed(SequenceState* s, std::exception_ptr e);
} // namespace detail

class Sequence {
  public:
    struct promise_type {
        SequenceState* state;

        static void* operator new(std::size_t size) { return detail::takeSequenceMemory(size); }
        static void operator delete(void* block, std::size_t size) {
            detail::giveSequenceMemory(block, size);
        }

        template <class B, class... A>
        requires std::is_base_of_v<Behaviour, std::remove_cvref_t<B>>
        explicit promise_type(B& owner, A&&...) : state(new SequenceState) {
            state->owner = &owner;
            detail::adoptSequence(owner, state);
        }
        ~promise_type() { SequenceState::release(state); }

        Sequence get_return_object() {
            state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Sequence(state);
        }

        struct Begin {
            SequenceState* s;
            bool await_ready() const noexcept { return detail::ownerActive(s); }
            void await_suspend(std::coroutine_handle<> h) noexcept {
                detail::sequenceRefused(s);
                h.destroy();
            }
            void await_resume() const noexcept { s->executing = true; }
        };
        Begin initial_suspend() noexcept { return Begin{state}; }

        struct Finish {
            SequenceState* s;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) noexcept {
                s->executing = false;
                s->ended = true;
                detail::sequenceFinished(s);
                h.destroy();
            }
            void await_resume() const noexcept {}
        };
        Finish final_suspend() noexcept { return Finish{state}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { detail::sequenceFailed(state, std::current_exception()); }
    };

    Sequence() = default;
    explicit Sequence(SequenceState* s) : s_(s) { SequenceState::retain(s_); }
    Sequence(const Sequence& o) : s_(o.s_) { SequenceState::retain(s_); }
    Sequence(Sequence&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Sequence& operator=(Sequence o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~Sequence() { SequenceState::release(s_); }

    // Still has steps to run.
    bool running() const { return s_ && !s_->ended; }
    // Was a sequence ever stored here (running or not).
    bool isSet() const { return s_ != nullptr; }
    // Ends it for good; stopping an ended sequence does nothing.
    void stop();
    // Forget the handle (the sequence goes on).
    void clear() { *this = Sequence(); }

  private:
    SequenceState* s_ = nullptr;
};

// Awaitable steps.
namespace detail {
template <class Register> struct Suspend {
    Register reg;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) noexcept {
        SequenceState* s = h.promise().state;
        s->executing = false;
        if (s->ended) { // stopped from inside its own step
            detail::sequenceFinished(s);
            h.destroy();
            return;
        }
        reg(s);
    }
    void await_resume() const noexcept {}
};
struct SecondsReg {
    double seconds;
    void operator()(SequenceState* s) const { waitSeconds(s, seconds); }
};
struct FramesReg {
    int frames;
    void operator()(SequenceState* s) const { waitFrames(s, frames); }
};
struct FixedReg {
    void operator()(SequenceState* s) const { waitFixedStep(s); }
};
} // namespace detail

// Resume in step 4 of the first later frame at which `seconds` of scaled time have passed.
inline detail::Suspend<detail::SecondsReg> wait(double seconds) {
    return {{seconds}};
}
// Resume in step 4 of the next frame (also while the time scale is 0).
inline detail::Suspend<detail::FramesReg> nextFrame() {
    return {{1}};
}
// Resume after the next fixed step's physics and events.
inline detail::Suspend<detail::FixedReg> fixedStep() {
    return {{}};
}

} // namespace hex
