/*
 * Copies the count of days left into a text label, polling it each frame and comparing before it
 * writes.
 */
#include "game/days/suprume.h"

#include <charconv>
#include <string_view>

#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(suprume) {
    c.field("text", &suprume::text).required();
    c.field("LesDaysPourPlayerr", &suprume::LesDaysPourPlayerr).required();
}

void suprume::Update() {
    hex::Text* label = need(text);
    const LesDaysPourPlayer* days = need(LesDaysPourPlayerr);
    if (!label || !days) return;
    // Sixteen chars hold any 32-bit int (eleven with the sign), so to_chars always has room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, days->IlTeResteCombienDeViee).ptr;
    const std::string_view now(digits, std::size_t(end - digits));
    if (label->text != now) label->text.assign(now); // the label's layout is redone only when it changes
}
