// The console's input commands take only what the game can hold: a screen a recording keeps, a finger's
// id an int keeps, a position a float keeps.
#include "engine/core/console.h"
#include "engine/ui/console_commands.h"
#include "engine/ui/tests/ui_fixture.h"

namespace hex::testing {
namespace {

struct InputCommands : UiFixture {
    Console console{world};
    InputCommands() { addInputCommands(console, world); }
};

TEST_F(InputCommands, RefuseWhatCannotBeHeld) {
    const std::pair<const char*, const char*> refused[] = {
        {"screen 2147483647 2147483647", "usage: screen W H (whole pixels, 1 to 16384)"},
        {"screen 16385 720", "usage: screen W H (whole pixels, 1 to 16384)"},
        {"screen 0 720", "usage: screen W H (whole pixels, 1 to 16384)"},
        {"screen 640.5 480", "usage: screen W H (whole pixels, 1 to 16384)"},
        {"touch down 1e30 10 10", "usage: touch down|move|up ID X Y (ID a whole number)"},
        {"touch down 1.5 10 10", "usage: touch down|move|up ID X Y (ID a whole number)"},
        {"touch down 1 1e39 10", "usage: touch down|move|up ID X Y (ID a whole number)"},
        {"mouse move 1e300 0", "usage: mouse move DX DY | mouse to X Y | mouse down|up [BUTTON]"},
    };
    for (const auto& [line, error] : refused)
        EXPECT_EQ(console.execute(line).error, error) << line;
    EXPECT_EQ(world.screen().width, 1280) << "the screen as it was";
    ASSERT_TRUE(console.execute("screen 16384 1").ok);
    EXPECT_EQ(world.screen().width, 16384);
    EXPECT_EQ(world.screen().height, 1);
}

} // namespace
} // namespace hex::testing
