/*
 * Starts a waiting sequence on each enable, then looks the operation up by name in the target's
 * class description and calls it. A name without a match, an operation that takes arguments or a
 * failed call ends in a log line.
 */
#include "game/common/CallWhenShown.h"

HEX_DESCRIBE(CallWhenShown) {
    c.field("target", &CallWhenShown::target).required();
    c.field("operation", &CallWhenShown::operation);
    c.field("delay", &CallWhenShown::delay);
}

void CallWhenShown::onEnable() {
    hex::Behaviour::onEnable();
    callLater();
}

hex::Sequence CallWhenShown::callLater() {
    co_await hex::wait(delay);
    call();
}

void CallWhenShown::call() {
    hex::Component* c = need(target);
    if (!c) return;
    const hex::OperationInfo* op = c->classInfo() ? c->classInfo()->operation(operation) : nullptr;
    if (!op || op->arity != 0) {
        world().log().write("CallWhenShown on " + object().path() + ": @" + c->object().path() +
                            " has no operation \"" + operation + "\" without arguments");
        return;
    }
    // The arity was checked above, so there are no arguments to pass.
    const std::string error = op->call(*c, nullptr, nullptr);
    if (!error.empty())
        world().log().write("CallWhenShown on " + object().path() + ": \"" + operation +
                            "\" failed: " + error);
}
