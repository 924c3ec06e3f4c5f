// The markup's large rows follow the font files' own finding of the 24-dot
// file, so a line never asks for a size the glyph reader cannot draw.
#include "chinese/fonts/font_files.h"
#include "topicview/topic_markup.h"

#include <memory>

#include "font_dir.h"

namespace {

class LargeRows : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = FreshTestDirectory();
        m_cwd = std::make_unique<CCurrentDirectory>(m_dir);
        CloseFontFiles();
    }
    void TearDown() override {
        CloseFontFiles();
        m_cwd.reset();
    }

    std::filesystem::path m_dir;
    std::unique_ptr<CCurrentDirectory> m_cwd;
};

TEST_F(LargeRows, FollowWhatTheFontFilesFind) {
    const char* line = "&(Mf:X)big&()";
    struct Step {
        bool filePresent;
        int16_t height;
        bool underlined;
    };
    // The file comes, goes and comes back; each time the fonts are opened
    // anew (a new content pane) the markup's answer follows.
    for (const Step& step : {Step{true, 30, false}, Step{false, 0, true}, Step{true, 30, false}}) {
        if (step.filePresent)
            WriteBytes(m_dir / "cclib.24", std::vector<unsigned char>(72, 0));
        else
            std::filesystem::remove(m_dir / "cclib.24");
        OpenFontFiles();
        const TopicLineParse parsed = ParseTopicLine(line);
        EXPECT_EQ(parsed.height, step.height) << "file present: " << step.filePresent;
        EXPECT_EQ((parsed.run & textrun::kUnderline) != 0, step.underlined) << "file present: " << step.filePresent;
        const BYTE code[2] = {0xB0, 0xA1};
        BYTE glyph[96] = {};
        EXPECT_EQ(ReadHanzi24(code, 2, glyph) != FALSE, step.filePresent) << "the glyph reader agrees";
    }
}

}  // namespace
