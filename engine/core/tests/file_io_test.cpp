// What the game reads is a regular file within its size, taken without waiting on a FIFO; what it writes
// says when a byte did not get there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_io.h"

using namespace hex;
namespace fs = std::filesystem;

namespace {

struct Files : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("hex_file_io_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Files, ReadsOnlyRegularFilesWithinTheirSize) {
    std::ofstream(dir / "ten") << "0123456789";
    std::ofstream(dir / "eleven") << "0123456789A";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        ReadResult result;
        std::string error; // "" when read
    };
    const Case cases[] = {
        {dir / "ten", ReadResult::Ok, ""},
        {dir / "eleven", ReadResult::Refused,
         (dir / "eleven").string() + ": is larger than 10 bytes, the most a test file may be"},
        {dir / "missing", ReadResult::Missing,
         (dir / "missing").string() + ": cannot be read (No such file or directory)"},
        {dir, ReadResult::Refused, dir.string() + ": is a folder, not a file"},
        // Nobody writes to it: read at once, it would hold the game at its start.
        {dir / "fifo", ReadResult::Refused, (dir / "fifo").string() + ": is a FIFO, not a file"},
        // Endless: read, it would fill the memory.
        {"/dev/zero", ReadResult::Refused, "/dev/zero: is a character device, not a file"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_EQ(readFileLimited(c.file, 10, "a test file", text, error), c.result) << c.file;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, c.error.empty() ? "0123456789" : "") << c.file;
    }
}

TEST(OutputFile, AFullDiskIsSaid) {
    OutputFile out;
    ASSERT_TRUE(out.open("/dev/full"));
    out.write("a state that does not fit");
    EXPECT_FALSE(out.close());
    EXPECT_EQ(out.error(), "cannot write /dev/full (No space left on device)");
    EXPECT_FALSE(out.open("/no/such/folder/f"));
    EXPECT_EQ(out.reason(), "No such file or directory");
}

} // namespace
