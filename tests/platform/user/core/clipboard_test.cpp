#include "core_test_support.h"

#include "core/user_internal.h"

#include <platform/kernel/memory.h>

#include <cstring>

namespace {

using ClipboardTest = CoreTest;

HGLOBAL TextBlock(const char* text) {
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(std::strlen(text) + 1));
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}

std::string ClipboardBytes() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<not opened>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(data)));
        GlobalUnlock(static_cast<HGLOBAL>(data));
    }
    CloseClipboard();
    return text;
}

TEST_F(ClipboardTest, ChineseTextRoundTripsThroughTheDesktopAsUtf8) {
    // "中文 ok" in GB2312 and a Windows-1252 e-acute single byte at the end.
    const char gb[] = "\xD6\xD0\xCE\xC4 ok \xE9";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, TextBlock(gb));
    CloseClipboard();
    EXPECT_EQ(m_backend->ClipboardText(), "\xE4\xB8\xAD\xE6\x96\x87 ok \xC3\xA9");
    EXPECT_EQ(ClipboardBytes(), gb);

    // Text from the desktop: characters GB2312 lacks are dropped.
    m_backend->SetClipboardText("\xE6\xB1\x89\xE5\xAD\x97-\xF0\x9F\x98\x80!");  // 汉字-😀!
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardBytes(), "\xBA\xBA\xD7\xD6-!");
}

TEST_F(ClipboardTest, ConversionHelpersHandleBrokenInput) {
    EXPECT_EQ(Utf8ToMixed("a\xE4\xB8"), "a");  // a cut sequence is skipped
    EXPECT_EQ(MixedToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign of Windows-1252
    EXPECT_EQ(MixedToUtf8("\xD6"), "\xC3\x96");      // a lone lead byte stands for itself
}

}  // namespace
