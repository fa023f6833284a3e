// Damaged pictures: the quiz stops with a message that names the picture and what is wrong with
// it, whether the header or the image is cut short.
#include "GameFlowSupport.h"

#include <gtest/gtest.h>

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

}  // namespace

}  // namespace quiz
