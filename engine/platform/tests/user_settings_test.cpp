// The player's settings file: the XDG place, a missing or bad file never breaks anything, changes are
// written (whole, never half) and read back.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/user_settings.h"

using namespace hex;
namespace fs = std::filesystem;

namespace {

// The folder carries the process id, so test processes running side by side do not share files.
// Nothing is created until a test calls write() or the settings are saved.
struct SettingsFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("hex_settings_" + std::to_string(::getpid()));
    fs::path file = dir / "hexhouse" / "settings.json";
    // A folder that was never made is no error here.
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the test goes on.
        std::ofstream(file) << text;
    }
};

TEST_F(SettingsFile, FollowsTheXdgRule) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the pointers from getenv may no longer hold once setenv has changed the
    // variables.
    const std::string keepXdg = oldXdg ? oldXdg : "",
                      keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(UserSettings::defaultFile("hexhouse"), fs::path("/tmp/xdg/hexhouse/settings.json"));
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1); // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(UserSettings::defaultFile("hexhouse"),
              fs::path("/home/someone/.config/hexhouse/settings.json"));
    ::setenv("HOME", keepHome.c_str(), 1);
    // A variable that was not set is removed again and not left behind as an empty one.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsFile, ChangesAreWrittenAndReadBack) {
    {
        World w{WorldOptions{.echoLog = false}};
        auto& s = w.system<UserSettings>();
        s.open(file); // missing: the defaults, nothing logged
        EXPECT_EQ(s.number("brightness", 1.0), 1.0);
        EXPECT_TRUE(w.log().lines().empty());
        s.setNumber("brightness", 1.4);
        // One frame is enough for the first change to reach the disk.
        w.advanceFrames(1);
        EXPECT_TRUE(fs::exists(file)) << "the folder is made as well";
        s.setNumber("volume", 0.5);
        // Comes after the 0.5, so reading 0.5 back below shows that it did not replace the good
        // value.
        s.setNumber("volume", std::nan("")); // ignored
    }                                        // the last change is written when the world ends
    World w{WorldOptions{.echoLog = false}};
    auto& s = w.system<UserSettings>();
    s.open(file);
    // The fallback of 1.0 differs from the stored 1.4, so this value can only come from the file.
    EXPECT_EQ(s.number("brightness", 1.0), 1.4);
    EXPECT_EQ(s.number("volume", 1.0), 0.5);
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".new")));
}

TEST_F(SettingsFile, ABadFileGivesTheDefaultsWithOneLine) {
    struct Case {
        const char* text;
        double brightness; // what is read
        // The end of the expected log line, after the file's name; null when nothing may be
        // logged.
        const char* line;
    };
    // The first text is cut off and does not parse. The second is valid JSON but a list, not an
    // object. The third parses, but its brightness is a string, so that key falls back to the
    // default.
    const Case cases[] = {
        {"{\"brightness\": tru", 1.0, "is not a settings file; the defaults are used"},
        {"[1, 2]", 1.0, "is not a settings file; the defaults are used"},
        {"{\"brightness\": \"high\", \"volume\": 0.3}", 1.0,
         "holds values that are not numbers; their defaults are used"},
        {"{\"brightness\": 1.7}", 1.7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        World w{WorldOptions{.echoLog = false}};
        auto& s = w.system<UserSettings>();
        s.open(file);
        EXPECT_EQ(s.number("brightness", 1.0), c.brightness);
        if (c.line) {
            ASSERT_EQ(w.log().lines().size(), 1u);
            EXPECT_EQ(w.log().lines()[0], "Settings: " + file.string() + " " + c.line);
        } else {
            EXPECT_TRUE(w.log().lines().empty());
        }
    }
}

TEST_F(SettingsFile, WithoutAFileNothingIsWritten) {
    World w{WorldOptions{.echoLog = false}};
    auto& s = w.system<UserSettings>();
    s.setNumber("brightness", 2);
    // Without open() the value lives in memory only: after many frames not even the folder exists.
    w.advanceFrames(40);
    EXPECT_EQ(s.number("brightness", 1.0), 2.0);
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(SettingsFile, AnUnwritablePlaceIsLoggedNotFatal) {
    write("{}");
    World w{WorldOptions{.echoLog = false}};
    auto& s = w.system<UserSettings>();
    // Making a folder under a regular file fails for every user, even root, which permission bits
    // would not stop.
    s.open(file / "inside-a-file.json"); // its folder is a file
    s.setNumber("brightness", 2);
    // save() returns the error text, and an empty string when nothing went wrong.
    EXPECT_NE(s.save(), "");
    EXPECT_EQ(s.number("brightness", 1.0), 2.0);
}

TEST_F(SettingsFile, AFailedSaveKeepsTheOldFile) {
    write("{\"brightness\": 1.3}");
    World w{WorldOptions{.echoLog = false}};
    auto& s = w.system<UserSettings>();
    s.open(file);
    {
        // The disk fills: the kernel refuses every byte past the first 8 of any file this process writes.
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with "File too large" instead.
        const auto keepSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        tiny.rlim_cur = 8;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        s.setNumber("brightness", 1.6);
        // Both results are kept and compared only after the limit is back, since the test's own
        // output may go to a file and would meet the limit too.
        const std::string first = s.save();
        s.setNumber("brightness", 1.7);
        const std::string second = s.save();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, keepSignal);
        EXPECT_EQ(first, "Settings: cannot write " + file.string() +
                             " (File too large); the file keeps its last settings");
        // The second failure is still returned to the caller in full, though the log holds the
        // line only once.
        EXPECT_EQ(second, first);
    }
    EXPECT_EQ(w.log().lines(),
              std::vector<std::string>{"Settings: cannot write " + file.string() +
                                       " (File too large); the file keeps its last settings"})
        << "one line for the failure, however many saves meet it";
    // The partly written new file is not left behind.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".new")));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"brightness\": 1.3}")
        << "the old file, whole";
    // With room again, the next save writes the latest settings.
    EXPECT_EQ(s.save(), "");
    World next{WorldOptions{.echoLog = false}};
    next.system<UserSettings>().open(file);
    // 1.7 is the later of the two values whose saves failed: a failed save does not lose the
    // change.
    EXPECT_EQ(next.system<UserSettings>().number("brightness", 1.0), 1.7);
}

TEST_F(SettingsFile, ThroughALinkNeverOverADevice) {
    // A settings file linked from one's dotfiles: the file it names gets the settings, the link stays.
    const fs::path kept = dir / "dotfiles" / "hexhouse.json";
    fs::create_directories(kept.parent_path());
    std::ofstream(kept) << "{\"volume\": 0.2}";
    fs::create_directories(file.parent_path());
    fs::create_symlink(kept, file);
    {
        World w{WorldOptions{.echoLog = false}};
        auto& s = w.system<UserSettings>();
        s.open(file);
        EXPECT_EQ(s.number("volume", 1.0), 0.2);
        s.setNumber("volume", 0.6);
        EXPECT_EQ(s.save(), "");
    }
    // Renaming a new file over the link itself would have left a plain file here.
    EXPECT_TRUE(fs::is_symlink(file));
    World w{WorldOptions{.echoLog = false}};
    // Opened by its own path and not through the link, so the value must have reached the linked
    // file.
    w.system<UserSettings>().open(kept);
    EXPECT_EQ(w.system<UserSettings>().number("volume", 1.0), 0.6);

    // What is not a file is neither read nor ever replaced by one: a device, a FIFO, a folder.
    const fs::path fifo = dir / "fifo";
    // Opening a FIFO for reading normally blocks until a writer comes, so the test would hang if
    // open() tried to read it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<fs::path, const char*> others[] = {
        {"/dev/null", "a character device"}, {fifo, "a FIFO"}, {dir, "a folder"}};
    for (const auto& [path, kind] : others) {
        World o{WorldOptions{.echoLog = false}};
        auto& s = o.system<UserSettings>();
        s.open(path);
        s.setNumber("volume", 0.9);
        // Nothing is written, so there is no failure to return, and the log keeps just the one
        // line.
        EXPECT_EQ(s.save(), "");
        ASSERT_EQ(o.log().lines().size(), 1u) << path;
        EXPECT_EQ(o.log().lines()[0],
                  "Settings: " + path.string() + " is " + kind +
                      ", not a settings file; the defaults are used and nothing is written");
        // A save that put a new file in place of the path would show up here as a regular file.
        EXPECT_EQ(fs::status(path).type(), path == dir    ? fs::file_type::directory
                                           : path == fifo ? fs::file_type::fifo
                                                          : fs::file_type::character);
    }
}

} // namespace
