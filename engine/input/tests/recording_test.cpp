// Recordings: the text format read back bit for bit, bad files refused with the line at fault, and the
// input tap's points of the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/input/recording.h"

using namespace hex;

namespace {

// Joins header, steps and end line in the order of the file, so a whole recording can be compared
// as one string.
std::string textOf(const Recording& r) {
    std::string t = recordingHeaderText(r.header);
    for (const RecordedStep& s : r.steps)
        appendRecordedStep(t, s);
    return t + recordingEndText(r.frames, r.endHash);
}

// Holds one step or more of each kind the tests below rely on, in frame order. The pair in front
// of a step is its point in time: the frame, and whether the step came after that frame's start,
// which the file writes as "2+" instead of "2". Adding or moving a step shifts the indices and
// line numbers that the tests below spell out.
Recording sample() {
    Recording r;
    r.header.game = "hexhouse 1";
    r.header.scenes = 0x0123456789abcdefull;
    r.header.scene = "Game";
    r.header.seed = 9000000000000000000ull;
    r.header.ads = "no-fill";
    // 0.1 + 0.2 is not the double nearest to 0.3, so a writer that rounds to a few digits would
    // change it. The name with a space checks that a setting's name is kept in one piece.
    r.header.settings = {{"volume", 0.1 + 0.2}, {"two words", -1.5}};
    r.header.hashEvery = 60;
    // A third has no finite decimal form, which makes it a good probe for lost digits.
    const float third = 1.0f / 3.0f;
    r.steps = {
        {{1, false}, RecordedFrameTime{1.0 / 60.0}},
        {{1, false}, RecordedScreen{800, 600}},
        {{1, false}, InputEvent{InputEvent::TouchDown{3, {third, 720.5f}}}},
        {{2, false}, InputEvent{InputEvent::TouchMove{3, {-0.0f, 1e-30f}}}},
        {{2, false}, InputEvent{InputEvent::TouchUp{3, {10, 20}}}},
        {{2, false}, InputEvent{InputEvent::MouseMove{{640, 360}, {third, -2.75f}}}},
        {{2, true}, InputEvent{InputEvent::MouseButtonChange{MouseButton::Middle, true, {1, 2}}}},
        {{3, false}, InputEvent{InputEvent::KeyChange{Key::F11, false}}},
        {{3, false}, InputEvent{InputEvent::GamepadAxisChange{GamepadAxis::RightTrigger, third}}},
        {{3, false}, InputEvent{InputEvent::GamepadButtonChange{GamepadButton::DpadLeft, true}}},
        {{3, false}, InputEvent{InputEvent::AxisOverride{"Mouse X", third}}},
        {{3, false}, InputEvent{InputEvent::AxisOverride{"Mouse X", std::nullopt}}},
        {{3, false}, RecordedTouchScreen{true}},
        {{3, false}, RecordedCommand{"set \"Hammer \":Taking.x 1 # a\\b\nc\x1b"}},
        {{3, true}, RecordedCommand{"hide Witch"}},
        {{3, true}, RecordedHash{0xfedcba9876543210ull}},
        {{5, false}, RecordedFrameTime{0.1 + 0.2}},
        {{6, false}, RecordedCommand{"seed 2"}},
    };
    // The last step belongs to the start of frame 6, one past the frames that ran. That is allowed
    // for something queued after the last frame, while "end 4" with the same step is refused
    // further down.
    r.frames = 5;
    r.endHash = 42;
    return r;
}

TEST(Recording, ReadsBackWhatWasWritten) {
    const Recording r = sample();
    const std::string text = textOf(r);
    Recording back;
    std::string error;
    ASSERT_TRUE(parseRecording(text, "run.hexrec", back, error)) << error << "\n" << text;
    // Equal texts alone would not reveal a digit lost by the writer, as both sides would lack it.
    // The values themselves are therefore compared below.
    EXPECT_EQ(textOf(back), text);
    EXPECT_EQ(back.header.settings, r.header.settings);
    EXPECT_EQ(back.header.seed, r.header.seed);
    ASSERT_EQ(back.steps.size(), r.steps.size());
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
        EXPECT_EQ(back.steps[i].at, r.steps[i].at) << i;
        EXPECT_EQ(back.steps[i].line, int(i) + 11) << "the line it came from";
    }
    // Numbers come back to the same bits.
    EXPECT_EQ(std::get<RecordedFrameTime>(back.steps[16].what).seconds, 0.1 + 0.2);
    // Steps are picked by their place in sample(): 5 is the mouse move, 3 the touch move, 16 the
    // later frame time and 13 the long command.
    const auto& move = std::get<InputEvent::MouseMove>(std::get<InputEvent>(back.steps[5].what).what);
    EXPECT_EQ(move.motion.x, 1.0f / 3.0f);
    const auto& tiny = std::get<InputEvent::TouchMove>(std::get<InputEvent>(back.steps[3].what).what);
    // -0.0f compares equal to 0.0f, so only the sign bit shows whether the minus survived.
    EXPECT_TRUE(std::signbit(tiny.position.x));
    EXPECT_EQ(tiny.position.y, 1e-30f);
    // The command holds quotes, a "#", a backslash, a line break and an escape byte. A record
    // takes one line of the file, so the break has to be written in another form and turned back
    // on reading.
    EXPECT_EQ(std::get<RecordedCommand>(back.steps[13].what).line,
              "set \"Hammer \":Taking.x 1 # a\\b\nc\x1b");
    EXPECT_EQ(back.frames, 5);
    EXPECT_EQ(back.endHash, 42u);
}

TEST(Recording, BadFilesAreRefusedWhereTheyAreWrong) {
    const std::string good = textOf(sample());
    // The header up to and including its "begin" line; 6 is the length of "begin\n".
    const std::string head = good.substr(0, good.find("begin\n") + 6);
    // Changes the first place where `from` occurs. The text must occur in the sample, since
    // std::string::replace throws when find() gives npos.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"", "run.hexrec: the file is empty, not a hexhouse recording"},
        {"PK\x03\x04 zip\n",
         "run.hexrec:1: not a hexhouse recording (its first line is \"hexhouse-recording 1\")"},
        {replace("hexhouse-recording 1", "hexhouse-recording 2"),
         "run.hexrec:1: a recording of format 2; this game reads format 1"},
        {replace("seed 9000000000000000000\n", ""), "run.hexrec:9: the header has no \"seed\" line"},
        {replace("seed 9000000000000000000", "seed many"),
         "run.hexrec:5: expected a whole number, got \"many\""},
        {replace("ads no-fill\n", "ads no-fill\nads ok\n"), "run.hexrec:7: a second \"ads\" line"},
        {replace("hash-every 60", "colour blue"), "run.hexrec:9: unknown header line \"colour\""},
        {replace("3 key up F11", "3 key up Frob"), "run.hexrec:18: unknown key \"Frob\""},
        {replace("3 key up F11", "3 jump"), "run.hexrec:18: unknown record \"jump\""},
        {replace("3 key up F11", "three key up F11"),
         "run.hexrec:18: expected a frame number or end, got \"three\""},
        {replace("3 key up F11", "1 key up F11"),
         "run.hexrec:18: a record for frame 1 after one for frame 2+: the records are out of order"},
        {replace("3 key up F11", "3 key up F11 twice"), "run.hexrec:18: text after the record: \"twice\""},
        {replace("2 touch up 3 10 20", "2 touch up 3 10 nan"),
         "run.hexrec:15: expected a number, got \"nan\""},
        {replace("6 cmd seed 2", "6 hash 0123456789abcdef"),
         "run.hexrec:28: a hash is taken at the end of a frame: write the frame as 6+"},
        {replace("end 5 ", "end 4 "),
         "run.hexrec:29: the recording ends at frame 4 but holds records for frame 6"},
        {good + "1 key up W\n", "run.hexrec:30: a line after the end line"},
        {good.substr(0, good.size() - 1),
         "run.hexrec:29: the last line stops short of its end: the recording was cut short"},
        {head + "1 key down W\n",
         "run.hexrec: ends after line 11 without its end line: the recording was cut short"},
        // What a recording run never writes: a command it does not keep (one that writes a file, waits
        // frames, or anything else), a length past the command line's, a screen past the largest.
        {replace("6 cmd seed 2", "6 cmd hash dump /tmp/over-this"),
         "run.hexrec:28: the command \"hash\" is not one a recording holds (load, seed, set, call, show, "
         "hide, move, rotate, timescale)"},
        {replace("6 cmd seed 2", "6 cmd seconds 86400"),
         "run.hexrec:28: the command \"seconds\" is not one a recording holds (load, seed, set, call, show, "
         "hide, move, rotate, timescale)"},
        {replace("6 cmd seed 2", "6 cmd   # seed 2"),
         "run.hexrec:28: the command \"  # seed 2\" is not one a recording holds (load, seed, set, call, "
         "show, hide, move, rotate, timescale)"},
        {replace("end 5 ", "end 9223372036854775807 "),
         "run.hexrec:29: the number of frames is 0 to 2000000000, not 9223372036854775807"},
        {replace("end 5 ", "end 2000000001 "),
         "run.hexrec:29: the number of frames is 0 to 2000000000, not 2000000001"},
        {replace("screen 800 600", "screen 2147483647 600"),
         "run.hexrec:12: a screen is 1 to 16384 pixels a side, not 2147483647 by 600"},
        {replace("screen 800 600", "screen 800 2147483648"),
         "run.hexrec:12: expected a height, got \"2147483648\""},
    };
    for (const auto& [text, message] : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(parseRecording(text, "run.hexrec", r, error)) << message;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, message);
    }
}

TEST(Recording, WriterKeepsRunOrNothing) {
    const std::filesystem::path file = ::testing::TempDir() + "recording_test.hexrec";
    const Recording r = sample();
    std::string error;
    RecordingWriter w;
    // The calls go in this order: open() with the header, add() for each step, and finish() with
    // the frame count and the hash for the end line.
    ASSERT_TRUE(w.open(file, r.header, error)) << error;
    for (const RecordedStep& s : r.steps)
        w.add(s);
    ASSERT_TRUE(w.finish(r.frames, r.endHash, error)) << error;
    Recording back;
    ASSERT_TRUE(readRecording(file, back, error)) << error;
    EXPECT_EQ(textOf(back), textOf(r));

    // This writer opens the path where a complete recording was just read. After abandon() no file
    // is left there, not even a partial one.
    RecordingWriter gone;
    ASSERT_TRUE(gone.open(file, r.header, error));
    gone.abandon();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(readRecording(file, back, error));
    // The words in brackets are the system's own text for a missing file.
    EXPECT_EQ(error, file.string() + ": cannot be read (No such file or directory)");
    // A path that cannot be written is reported by open() itself, before any step is added.
    EXPECT_FALSE(gone.open("/no/such/folder/run.hexrec", r.header, error));
    EXPECT_EQ(error, "cannot write the recording /no/such/folder/run.hexrec (No such file or directory)");
}

// Queued events are told with the frame whose start applies them.
struct Tap : InputTap {
    // The flag tells which of the two callbacks was called. The events themselves are not kept, as
    // only their points and their order matter here.
    std::vector<std::pair<FramePoint, bool>> seen; // (where, a touch-screen change)
    void inputQueued(const InputEvent&, FramePoint at) override { seen.push_back({at, false}); }
    void touchScreenChanged(bool, FramePoint at) override { seen.push_back({at, true}); }
};

// Presses a key in its Update, after the input of its frame was applied.
class LatePresser : public Behaviour {
  public:
    // Presses again in every frame it lives through, so the test runs just one frame after
    // creating it.
    void Update() override { world().system<Input>().keyDown(Key::Q); }
};

TEST(Recording, TheTapToldWhenEachEventTakesEffect) {
    World world{WorldOptions{.echoLog = false}};
    Input& input = world.system<Input>();
    Tap tap;
    input.setTap(&tap);
    // No frame has run yet, so the event is told with the start of frame 1.
    input.keyDown(Key::W); // before frame 1
    input.setTouchScreenPresent(true);
    input.setTouchScreenPresent(true); // no change: not told
    // Two frames with nothing queued add no entry, but they move the count on, so that the next
    // frame is 3.
    world.advanceFrames(2);
    world.createObject("Presser").add<LatePresser>();
    world.advanceFrames(1); // frame 3: its Update presses
    const std::vector<std::pair<FramePoint, bool>> expected = {
        {{1, false}, false}, {{1, false}, true}, {{3, true}, false}};
    // Comparing the full list also catches an extra call, such as one for the repeated
    // touch-screen setting.
    EXPECT_EQ(tap.seen, expected);
}

} // namespace
