// Damaged pictures: the quiz stops with a message that names the picture and what is wrong with
// it, whether the header or the image is cut short.
#include "GameFlowSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quiz {

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DamagedPicture, StopsTheQuizNamingTheFileAndTheFault) {
    struct Case {
        const char* picture;
        std::size_t keptBytes;
        std::string message;
    };
    const std::vector<Case> cases = {
            {"names.pic", 3, "the picture names.pic is too short for its 7-byte header"},
            {"names.pic", 5000,
             "the picture names.pic is truncated: it states 16384 bytes of image but holds 4993"},
            {"quiz.pic", 7, "the picture quiz.pic is truncated: it states 16384 bytes of image but holds 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " cut to " + std::to_string(c.keptBytes) + " bytes");
        testsupport::RunOptions options;
        options.keys = "1Ann<Enter>611";  // quiz.pic comes with the topic menu after the names
        options.folder = testsupport::scratchFolder();
        for (const auto& f : gameflow::fixtureFiles()) {
            if (f.filename() != c.picture)
                options.files.push_back(f);
            else
                std::ofstream(options.folder / c.picture, std::ios::binary)
                        << bytesOf(f).substr(0, c.keptBytes);
        }
        const auto run = testsupport::runHeadless("quiz", options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errorOutput, "quiz: " + c.message + "\n");
    }
}

// A picture or CITY that is not a plain file, or fails to read: the quiz stops naming it and why.
TEST(UnreadableFile, StopsTheQuizNamingTheFileAndTheReason) {
    struct Case {
        const char* file;
        const char* kind;
        std::string message;
    };
    const std::vector<Case> cases = {
            {"names.pic", "folder", "cannot read the picture names.pic: is a folder, not a file"},
            {"names.pic", "fifo", "cannot read the picture names.pic: is a FIFO, not a file"},
            {"names.pic", "device", "cannot read the picture names.pic: is a device, not a file"},
            {"names.pic", "failing", "cannot read the picture names.pic: could not be read (I/O error)"},
            {"names.pic", "huge",
             "cannot read the picture names.pic: is over the limit of 1048576 bytes for this file"},
            {"names.pic", "missing", "cannot read the picture names.pic: does not exist"},
            {"quiz.pic", "folder", "cannot read the picture quiz.pic: is a folder, not a file"},
            {"CITY", "folder", "CITY: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.kind);
        testsupport::RunOptions options;
        options.keys = "1Ann<Enter>611";
        options.folder = testsupport::scratchFolder();
        for (const auto& f : gameflow::fixtureFiles()) {
            if (f.filename() != c.file) options.files.push_back(f);
        }
        const fs::path place = options.folder / c.file;
        const std::string kind = c.kind;
        if (kind == "folder") fs::create_directory(place);
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
        }
        if (kind == "device") fs::create_symlink("/dev/zero", place);
        // The program's own memory at offset 0 fails to read.
        if (kind == "failing") fs::create_symlink("/proc/self/mem", place);
        if (kind == "huge") std::ofstream(place, std::ios::binary) << std::string((1 << 20) + 1, '\0');
        const auto run = testsupport::runHeadless("quiz", options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errorOutput, "quiz: " + c.message + "\n");
        fs::remove_all(options.folder);
    }
}

// A message that quotes a file shows its control characters escaped, so that they cannot retitle
// or clear the user's terminal.
TEST(UnreadableFile, AQuotedPointerIsShownEscaped) {
    testsupport::RunOptions options;
    options.keys = "1Ann<Enter>611";
    options.folder = testsupport::scratchFolder();
    for (const auto& f : gameflow::fixtureFiles()) {
        if (f.filename() != "POINTER") options.files.push_back(f);
    }
    std::ofstream(options.folder / "POINTER", std::ios::binary) << "\x1b]0;owned\a\x1b[2J\rbad\x9b\n";
    const auto run = testsupport::runHeadless("quiz", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput,
              "quiz: POINTER does not hold a number: \"\\x1b]0;owned\\x07\\x1b[2J\\rbad\\x9b\"\n");
    fs::remove_all(options.folder);
}

}  // namespace

}  // namespace quiz
