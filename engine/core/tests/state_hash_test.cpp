// The state hash: what it reads, what it rounds away, and the console commands around it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/console.h"
#include "engine/core/state_hash.h"
#include "engine/core/tests/test_classes.h"

namespace hex::test {
namespace {

// Two boxes of the same name under a table, a keeper whose recorder points at one of them.
struct Room {
    // Later members are built from earlier ones, so the order of declaration matters. Both boxes
    // share a name and a parent to test how the text tells them apart.
    World w{WorldOptions{.echoLog = false}};
    SceneObject& table = w.createObject("Table");
    SceneObject& box1 = w.createObject("Box", &table);
    SceneObject& box2 = w.createObject("Box", &table);
    SceneObject& keeper = w.createObject("Keeper");
    Recorder& rec = keeper.add<Recorder>();
    Room() {
        box2.transform().setLocalPosition({1, 0, 0});
        rec.target = box2.ref();
        rec.speed = 0.1f;
        // Quotes and a line break make the label a test of escaping in the text form.
        rec.label = "a \"quoted\"\nline";
    }
    std::uint64_t hash() { return stateHash(w); }
    std::string text() {
        std::ostringstream s;
        // The same function yields the hash and, when given a stream, writes the text behind it,
        // so the two can be compared in one test.
        stateHash(w, &s);
        return s.str();
    }
};

TEST(StateHash, EveryPartOfTheStateCounts) {
    // The baseline room is gone again after this statement; just its number is kept for the
    // comparisons.
    const std::uint64_t same = Room().hash();
    EXPECT_EQ(Room().hash(), same) << "two worlds built alike";
    // Each entry alters one thing, so a failure names the part of the state that the hash misses.
    const std::pair<const char*, std::function<void(Room&)>> changes[] = {
        {"a field", [](Room& r) { r.rec.number = 1; }},
        {"a float field", [](Room& r) { r.rec.speed = 0.1001f; }},
        {"a text", [](Room& r) { r.rec.label = "other"; }},
        {"a reference", [](Room& r) { r.rec.target = r.table.ref(); }},
        {"a position",
         [](Room& r) {
             r.box1.transform().setLocalPosition({0, 0.01f, 0});
         }},
        {"a rotation",
         [](Room& r) {
             r.box1.transform().setLocalEulerAngles({0, 1, 0});
         }},
        {"a scale",
         [](Room& r) {
             r.box1.transform().setLocalScale({2, 1, 1});
         }},
        {"the active flag", [](Room& r) { r.box2.setActive(false); }},
        {"a component's switch", [](Room& r) { r.rec.setEnabled(false); }},
        {"the random generator", [](Room& r) { r.w.random().range(0, 10); }},
        {"a frame", [](Room& r) { r.w.advanceFrames(1); }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh room for each change keeps an earlier change from hiding that a later one has no
        // effect.
        Room r;
        change(r);
        EXPECT_NE(r.hash(), same) << what;
    }
}

TEST(StateHash, WhatIsNotStateCanBeLeftOut) {
    Room a, b;
    SceneObject& notes = b.w.createObject("Driver notes");
    // The marker on the parent also has to cover its child: the Recorder below would otherwise add
    // its fields and its number 5 to the hash.
    notes.add<NotInStateHash>();
    b.w.createObject("Line", &notes).add<Recorder>().number = 5;
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(StateHash, TheLastBitsOfAFloatDoNotCount) {
    Room a, b;
    // The next float above 0.1 differs by a single unit in the last place, whereas the 0.1001 of
    // the test above must still count.
    b.rec.speed = std::nextafter(0.1f, 1.0f);
    // Three kinds of noise in one vector: a last-bit difference from 1, a negative zero against
    // zero, and 3e-7, which has to round to 0.
    b.box2.transform().setLocalPosition({std::nextafter(1.0f, 2.0f), -0.0f, 3e-7f});
    // The same rotation written as -q.
    a.box1.transform().setLocalRotation(Quat(0.6f, 0, 0.8f, 0));
    // A quaternion and its negation turn a vector the same way, so the hash needs one chosen sign
    // for both.
    b.box1.transform().setLocalRotation(Quat(-0.6f, 0, -0.8f, 0));
    EXPECT_EQ(a.hash(), b.hash()) << a.text() << "\n---\n" << b.text();
}

TEST(StateHash, TheTextNamesEachObjectAndField) {
    Room r;
    r.box2.setActive(false);
    const std::string t = r.text();
    // box1 is the first of its name and has the plain path; box2, the second, is written with [2]
    // in the check below.
    EXPECT_NE(t.find("object Table/Box active"), std::string::npos) << t;
    EXPECT_NE(t.find("object Table/Box[2] hidden tag \"Untagged\" layer 0 position [1, 0, 0]"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Keeper:Recorder.target \"@Table/Box\"\n"), std::string::npos)
        << "references by path: " << t;
    EXPECT_NE(t.find("Keeper:Recorder.label \"a \\\"quoted\\\"\\nline\"\n"), std::string::npos)
        << "one line each: " << t;
    EXPECT_NE(t.find("Keeper:Recorder.speed 0.1\n"), std::string::npos) << t;
}

TEST(StateHash, TheConsolePrintsAndWritesIt) {
    Room r;
    Console console(r.w);
    // Without arguments the command answers with the hash in the same text form that parseHashText
    // reads.
    EXPECT_EQ(console.execute("hash").output, hashText(r.hash()));
    const std::string file = ::testing::TempDir() + "state_hash_test.txt";
    ASSERT_TRUE(console.execute("hash dump " + file).ok);
    std::ifstream in(file);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), r.text());
    // A dump without a file name and one into a folder that does not exist must both report
    // failure.
    EXPECT_FALSE(console.execute("hash dump").ok);
    EXPECT_FALSE(console.execute("hash dump /no/such/folder/x.txt").ok);
    // A dump that does not fit is a failure, not a file cut short.
    EXPECT_EQ(console.execute("hash dump /dev/full").error,
              "cannot write /dev/full (No space left on device)");
}

TEST(StateHash, HashTextReadsBack) {
    std::uint64_t h = 0;
    EXPECT_TRUE(parseHashText(hashText(0x0123456789abcdefull), h));
    EXPECT_EQ(h, 0x0123456789abcdefull);
    // The accepted form is exactly 16 hexadecimal digits: these include a text of 4, one of 16
    // ending in g, and one of 17.
    for (const char* bad : {"", "0123", "0123456789abcdeg", "0123456789abcdef0"})
        EXPECT_FALSE(parseHashText(bad, h)) << bad;
}

} // namespace
} // namespace hex::test
