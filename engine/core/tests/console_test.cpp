// The console and its scripts.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/console.h"
#include "engine/core/tests/test_classes.h"

namespace hex::test {
namespace {

// Each test gets its own world, with two objects that both carry a Recorder. Member order matters:
// the console is built on the world, and the references point at things the world has already
// created.
struct ConsoleTest : ::testing::Test {
    World w{WorldOptions{.echoLog = false}};
    Console console{w};
    SceneObject& keeper = w.createObject("Keeper");
    Recorder& rec = keeper.add<Recorder>();
    // The space at the end of the name is deliberate: commands reach this object only if quoting
    // keeps it.
    SceneObject& hammer = w.createObject("Hammer ");
    Recorder& rec2 = hammer.add<Recorder>();

    // Runs a whole script under the name test.hex, which is what failure lines begin with, and
    // hands back what was printed if the caller asks for it.
    ScriptReport run(const std::string& script, std::string* out = nullptr) {
        std::ostringstream s;
        auto r = console.runScriptText(script, "test.hex", s);
        if (out) *out = s.str();
        return r;
    }
};

TEST_F(ConsoleTest, GetSetAndCallReachRegisteredMembers) {
    EXPECT_TRUE(console.execute("set Recorder.number 5").ok);
    // Keeper was created before the hammer, so its Recorder is the one a bare class name finds.
    EXPECT_EQ(rec.number, 5) << "a bare class name means its first behaviour";
    // Quotes are needed twice here, once around the object's name and once around the value, and
    // both must keep their last space.
    EXPECT_TRUE(console.execute("set \"Hammer \":Recorder.label \"two words \"").ok);
    EXPECT_EQ(rec2.label, "two words ");
    // An @ before the object's name is accepted as well. 2.5 is exact in binary, so the vector can
    // be compared with ==.
    EXPECT_TRUE(console.execute("set @Keeper:Recorder.offset 1 2.5 3").ok);
    EXPECT_EQ(rec.offset, Vec3(1, 2.5f, 3));
    // For a reference the @ goes inside the quotes, together with the whole name.
    EXPECT_TRUE(console.execute("set Recorder.target \"@Hammer \"").ok);
    EXPECT_EQ(rec.target.get(), &hammer);
    EXPECT_EQ(console.execute("get Recorder.number").output, "5");
    EXPECT_TRUE(console.execute("call Recorder.Poke").ok);
    EXPECT_TRUE(console.execute("call Recorder.Add 10").ok);
    // 5 from the set, 1 more from Poke, then 10 from Add.
    EXPECT_EQ(rec.number, 16);
}

TEST_F(ConsoleTest, BadCommandsAreClearFailures) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The rows separate failures that look alike. Nobody is no class at all, while Stepper is a
    // known class with no active instance. 1e400 is too large even for a double, 1e300 fits a
    // double but not a float field, and 4294967296 fits 64 bits but not the int field. Wrong
    // argument counts must answer with the usage line.
    for (Case c :
         {Case{"fly away", "unknown command fly"},
          Case{"get Nobody.x", "unknown class Nobody"},
          Case{"get Recorder.nope", "Recorder has no field nope"},
          Case{"set Recorder.number many", "Recorder.number: expected a number, got a string"},
          Case{"call Recorder.Add", "needs one argument"},
          Case{"call Recorder.Poke 3", "takes no argument"},
          Case{"show Ghost", "no object Ghost"},
          Case{"frames -2", "usage: frames N"},
          Case{"get Stepper.step", "no active Stepper"},
          Case{"echo \"open", "a quote is not closed"},
          Case{"expect Recorder.number <> 3", "unknown operator <>"},
          Case{"expect Recorder.number ==", "usage: expect Recorder.number == VALUE"},
          Case{"set Recorder.speed nan", "Recorder.speed: nan is not a finite number"},
          Case{"set Recorder.speed -inf", "-inf is not a finite number"},
          Case{"set Recorder.speed 1e400", "1e400 is too large for a number"},
          Case{"set Recorder.speed 1e300", "the number 1e+300 is too large for a float"},
          Case{"set Recorder.number 99999999999999999999",
               "99999999999999999999 does not fit in a whole number"},
          Case{"set Recorder.number 4294967296", "expected a whole number from -2147483648 to 2147483647"},
          Case{"expect Recorder.number == 11111111111111111111111", "does not fit in a whole number"},
          Case{"set Recorder.offset nan 0 0", "nan is not a finite number"},
          Case{"move Keeper nan nan nan", "move: nan is not a finite number"},
          Case{"rotate Keeper 0 1e39 0", "rotate: entry 1: the number 1e+39 is too large for a float"},
          Case{"call Recorder.Add inf", "Recorder.Add: inf is not a finite number"},
          Case{"set Recorder.enabled yes", "Recorder.enabled: expected true or false"},
          Case{"set timescale -1", "timescale: the time scale is 0 (paused) or more"},
          Case{"get timescale 2", "usage: get timescale"},
          Case{"expect log count Le joueur rampe", "usage: expect log count TEXT OP N"},
          Case{"log -5", "usage: log [N]"},
          Case{"log 2.5", "usage: log [N]"},
          Case{"log 3 4", "usage: log [N]"}}) {
        auto r = console.execute(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        // The message is searched for a fragment, so a row may give just the part that matters and
        // leave out any prefix.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " -> " << r.error;
    }
}

TEST_F(ConsoleTest, ExpectationsCompare) {
    // The rows below rest on these values, and on label and target keeping their defaults: an
    // empty string and no reference.
    rec.number = 3;
    rec.speed = 2.5f;
    rec.flag = true;
    keeper.transform().setPosition({1, 2, 3});
    struct Case {
        const char* line;
        bool pass;
    };
    // With "within 0.02", 2.51 passes because it is 0.01 away from 2.5. Without it, 2.6 must fail,
    // so the default tolerance has to stay under 0.1. The position rows compare all three numbers
    // at once, or a single axis with .y and .z.
    for (Case c :
         {Case{"expect Recorder.number == 3", true}, Case{"expect Recorder.number != 3", false},
          Case{"expect Recorder.number < 4", true}, Case{"expect Recorder.number >= 4", false},
          Case{"expect Recorder.speed ~= 2.51 within 0.02", true},
          Case{"expect Recorder.speed ~= 2.6", false}, Case{"expect Recorder.flag == true", true},
          Case{"expect Recorder.label == \"\"", true}, Case{"expect position Keeper ~= 1 2 3", true},
          Case{"expect position Keeper == 1 2 4", false}, Case{"expect position.y Keeper > 1.5", true},
          Case{"expect position.z Keeper < 3", false}, Case{"expect active Keeper == true", true},
          Case{"expect Recorder.target == none", true}}) {
        auto r = console.execute(c.line);
        // Holds for the failing rows too: a comparison that comes out false is still an
        // expectation, unlike a command that could not be understood.
        EXPECT_TRUE(r.expectation);
        EXPECT_EQ(r.ok, c.pass) << c.line << " -> " << r.error;
    }
}

TEST_F(ConsoleTest, ScriptsReportFailuresByLine) {
    std::string out;
    auto r = run("# a comment\n"
                 "set Recorder.number 2\n"
                 "expect Recorder.number == 2\n"
                 "expect Recorder.number == 9\n"
                 "bogus\n"
                 "frames 3\n"
                 "expect Recorder.number > 1\n",
                 &out);
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 2);
    EXPECT_NE(out.find("test.hex:4: expected Recorder.number == 9, got 2"), std::string::npos) << out;
    EXPECT_NE(out.find("test.hex:5: unknown command bogus"), std::string::npos) << out;
    // Takes the last line of the output: the search starts before the final newline, finds the one
    // ahead of it and steps past it.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "2 passed, 2 failed\n");
}

TEST_F(ConsoleTest, LogExpectationsAndObjectCommands) {
    EXPECT_TRUE(console.execute("hide Keeper").ok);
    EXPECT_FALSE(keeper.activeSelf());
    EXPECT_TRUE(console.execute("show Keeper").ok) << "hidden objects are found by name too";
    // Keeper has no parent, so the position read back below is the one given here.
    EXPECT_TRUE(console.execute("move Keeper 4 5 6").ok);
    EXPECT_TRUE(console.execute("active \"@Keeper\"").ok) << "a quoted path";
    EXPECT_EQ(console.execute("position Keeper").output, "[4, 5, 6]");
    w.log().write("Le joueur rampe");
    // The text to look for may be written bare, spaces included, or in quotes; both forms must
    // find the same line.
    EXPECT_TRUE(console.execute("expect log contains Le joueur rampe").ok);
    EXPECT_TRUE(console.execute("expect log contains \"Le joueur rampe\"").ok);
    EXPECT_FALSE(console.execute("expect log contains Le joueur se relève").ok);
    EXPECT_TRUE(console.execute("expect log lacks Enemy Died").ok);
}

TEST_F(ConsoleTest, ValuesExistenceAndLogCounts) {
    // `enabled` is a field of every component class.
    EXPECT_EQ(console.execute("get Keeper:Recorder.enabled").output, "true");
    EXPECT_TRUE(console.execute("set Keeper:Recorder.enabled false").ok);
    EXPECT_FALSE(rec.enabled());
    EXPECT_TRUE(console.execute("expect Keeper:Recorder.enabled == false").ok);
    // The time scale, read and set like a field.
    EXPECT_TRUE(console.execute("set timescale 0.5").ok);
    EXPECT_EQ(console.execute("get timescale").output, "0.5");
    // The short form sets the same value as "set timescale", and the checks that follow read it
    // back as 0.
    EXPECT_TRUE(console.execute("timescale 0").ok);
    EXPECT_TRUE(console.execute("expect timescale == 0").ok);
    EXPECT_NE(console.execute("values").output.find("timescale : float = 0"), std::string::npos);
    // Objects exist while hidden, and no more once removed.
    keeper.setActive(false);
    // Without an operator the expectation means "== true", so the two forms must agree.
    EXPECT_TRUE(console.execute("expect exists Keeper").ok);
    EXPECT_TRUE(console.execute("expect exists Keeper == true").ok);
    // hammer and rec2 refer to what is removed here, so nothing below uses them.
    w.removeNow(hammer);
    EXPECT_FALSE(console.execute("expect exists \"Hammer \"").ok);
    EXPECT_TRUE(console.execute("expect exists \"Hammer \" == false").ok);
    // A name that never existed gives the same answer as a removed object, not an error.
    EXPECT_TRUE(console.execute("expect exists Ghost == false").ok);
    // Whole lines of the log, counted.
    w.log().write("Le joueur rampe");
    w.log().write("Le joueur rampe");
    w.log().write("Le joueur rampe vite");
    // Two and not three: the line ending in "vite" contains the text but is not equal to it.
    EXPECT_TRUE(console.execute("expect log count Le joueur rampe == 2").ok);
    EXPECT_TRUE(console.execute("expect log count \"Le joueur rampe\" >= 1").ok);
    EXPECT_TRUE(console.execute("expect log count Personne == 0").ok);
    // The last two lines, oldest first, with no newline at the end.
    EXPECT_EQ(console.execute("log 2").output, "Le joueur rampe\nLe joueur rampe vite");
    EXPECT_NE(
        console.execute("log 1e300").output.find("Le joueur rampe\nLe joueur rampe\nLe joueur rampe vite"),
        std::string::npos)
        << "more lines than the log keeps: all of them";
    // The count is 2, so this fails, and the message must give both the wanted comparison and the
    // number found.
    const auto r = console.execute("expect log count Le joueur rampe == 3");
    EXPECT_EQ(r.error, "expected the line \"Le joueur rampe\" == 3 times in the log, found it 2 times");
}

TEST(EscapeControls, KeepsLinesTabsAndUtf8) {
    // Escape, carriage return and delete become a backslash, an x and two capital hex digits; the
    // tab and newline in the next check pass through.
    EXPECT_EQ(escapeControls("a\x1b[2Jb\rc\x7f"), "a\\x1B[2Jb\\x0Dc\\x7F");
    EXPECT_EQ(escapeControls("deux\tmots\nLe joueur se relève"), "deux\tmots\nLe joueur se relève");
    // Past ASCII, only whole printable characters pass: a terminal takes a raw 0x9B (or its UTF-8 form,
    // the C1 control U+009B) as the start of an escape, and a broken sequence as anything.
    const std::pair<std::string, std::string> bytes[] = {
        {"\x9b"
         "2J",
         "\\x9B2J"}, // a lone byte
        {"\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},                             // U+009B, a C1 control
        {"\xc3", "\\xC3"},                            // cut short
        {"\xc3(", "\\xC3("},                          // not followed by a continuation byte
        {"\xc0\xaf", "\\xC0\\xAF"},                   // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\xff\xfe", "\\xFF\\xFE"},
        {"\xe2\x82\xac \xf0\x9f\x8e\x83",
         "\xe2\x82\xac \xf0\x9f\x8e\x83"}, // the euro sign and a pumpkin stay
    };
    for (const auto& [raw, shown] : bytes)
        EXPECT_EQ(escapeControls(raw), shown);
    // A script's failure lines are printed that way.
    World w{WorldOptions{.echoLog = false}};
    Console console{w};
    std::ostringstream out;
    // The escape byte is part of the unknown command's name, so the error message carries it back
    // to the output, where it must appear in its escaped form.
    console.runScriptText("frobnicate\x1b[2J\n", "t.hex", out);
    EXPECT_NE(out.str().find("unknown command frobnicate\\x1B[2J"), std::string::npos) << out.str();
}

TEST(NumberText, OneReaderForEveryEntry) {
    struct Case {
        const char* text;
        NumberText kind;
        const char* value; // as the console prints it
    };
    // Number is text that can be used, Unusable is a number that cannot be held, and None is not a
    // number at all, so "5 apples" is not cut down to 5. 9223372036854775807 is the largest signed
    // 64-bit value; one more is refused and not rounded to a double. Too small is no failure:
    // 1e-400 reads as 0.
    for (Case c :
         {Case{"5", NumberText::Number, "5"}, Case{"-5", NumberText::Number, "-5"},
          Case{"+7", NumberText::Number, "7"}, Case{"2.5", NumberText::Number, "2.5"},
          Case{"1e3", NumberText::Number, "1000"},
          Case{"9223372036854775807", NumberText::Number, "9223372036854775807"},
          Case{"9223372036854775808", NumberText::Unusable, ""},
          Case{"-99999999999999999999", NumberText::Unusable, ""}, Case{"1e400", NumberText::Unusable, ""},
          Case{"nan", NumberText::Unusable, ""}, Case{"INF", NumberText::Unusable, ""},
          Case{"1e-400", NumberText::Number, "0"}, Case{"five", NumberText::None, ""},
          Case{"5 apples", NumberText::None, ""}, Case{"", NumberText::None, ""}}) {
        Value v;
        std::string why;
        EXPECT_EQ(readNumberText(c.text, v, why), c.kind) << c.text;
        if (c.kind == NumberText::Number) {
            EXPECT_EQ(v.toString(), c.value) << c.text;
        }
        // The reason must quote the text as it was typed, so the user can find the entry.
        if (c.kind == NumberText::Unusable) {
            EXPECT_NE(why.find(c.text), std::string::npos) << why;
        }
    }
    double d = 0;
    std::string why;
    // The message also tells how to pass the word as text, since nan could be meant as a string.
    EXPECT_FALSE(parseFiniteNumber("nan", d, &why));
    EXPECT_EQ(why, "nan is not a finite number (quote it for text: \"nan\")");
}

TEST_F(ConsoleTest, ObserverHearsChangingCommands) {
    std::vector<std::string> heard;
    // The observer keeps a reference to heard, so no command may run on this console once the test
    // body has ended.
    console.setCommandObserver([&heard](const std::string& line) { heard.push_back(line); });
    run("set Recorder.number 5  # a comment\nget Recorder.number\nset Recorder.nothing 1\ncall "
        "Recorder.Poke\n"
        "expect Recorder.number == 6\nhide Keeper\nposition Keeper\nseed 3\ntimescale 0.5\nframes 1\necho "
        "hi\n");
    // The first line arrives as it was written, comment included. The set of an unknown field
    // fails and is not reported, nor are get, expect, position, frames and echo.
    EXPECT_EQ(heard, (std::vector<std::string>{"set Recorder.number 5  # a comment", "call Recorder.Poke",
                                               "hide Keeper", "seed 3", "timescale 0.5"}))
        << "reading, failing and running frames change nothing to keep";
}

} // namespace
} // namespace hex::test
