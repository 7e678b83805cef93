/*
 * Registers the test behaviours' fields and operations by name, so that code working through class
 * information, such as World::runInvocations, can find them, and gives the tests a lookup of lines
 * in the world's log.
 */
#include "engine/core/tests/test_classes.h"

#include <algorithm>

using hex::test::Recorder;
using hex::test::SelfRemover;
using hex::test::Stepper;

HEX_DESCRIBE(Recorder) {
    c.field("number", &Recorder::number);
    c.field("speed", &Recorder::speed);
    c.field("label", &Recorder::label);
    c.field("flag", &Recorder::flag);
    c.field("target", &Recorder::target).required();
    c.field("point", &Recorder::point);
    c.field("points", &Recorder::points).atLeast(2);
    c.field("offset", &Recorder::offset);
    c.field("spawnable", &Recorder::spawnable);
    c.op("Poke", &Recorder::Poke);
    c.op("Add", &Recorder::Add);
}

HEX_DESCRIBE(Stepper) {
    c.field("step", &Stepper::step);
    c.field("waitSeconds", &Stepper::waitSeconds);
    c.op("waitOnce", &Stepper::waitOnce);
}

HEX_DESCRIBE(SelfRemover) {}

namespace hex::test {
// Gives the index of the first equal line, or the largest std::size_t when there is none, so a
// missing line compares as later than any real one.
std::size_t indexOf(const World& w, const std::string& line) {
    auto& l = const_cast<World&>(w).log().lines();
    auto it = std::find(l.begin(), l.end(), line);
    return it == l.end() ? std::size_t(-1) : std::size_t(it - l.begin());
}
} // namespace hex::test
