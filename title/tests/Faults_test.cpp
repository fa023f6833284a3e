// A damaged title picture: the title stops with a message that names the picture and what is
// wrong with it, and never starts the quiz.
#include "tests/support/HeadlessRun.h"
#include "title/TitleSequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace title {

namespace fs = std::filesystem;

namespace {

TEST(DamagedTitlePicture, StopsNamingTheFileAndTheFault) {
    // A list of characters, because the zero bytes would end a string made from a literal.
    const std::string header = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The first case keeps 4 of the 7 header bytes; the second has the whole header but 100 image
    // bytes where 16384 are stated.
    const std::vector<Case> cases = {
            {header.substr(0, 4),
             "the picture " + std::string(titlePicture) + " is too short for its 7-byte header"},
            {header + std::string(100, '\x55'),
             "the picture " + std::string(titlePicture) +
                     " is truncated: it states 16384 bytes of image but holds 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        testsupport::RunOptions options;
        options.folder = testsupport::scratchFolder();
        std::ofstream(options.folder / titlePicture, std::ios::binary) << c.bytes;
        // The stream is a temporary, so the script is written and closed before the title runs.
        std::ofstream(options.folder / "quiz") << "#!/bin/sh\necho started > quiz-started\n";
        // The script must be executable: otherwise the missing mark checked below would not show
        // that the title held back.
        fs::permissions(options.folder / "quiz", fs::perms::owner_all);
        const auto run = testsupport::runHeadless("title", options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errorOutput, "title: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(options.folder / "quiz-started"));
    }
}

}  // namespace

}  // namespace title
