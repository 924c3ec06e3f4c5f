// A plain top-level window of a test class as the parent of the controls
// under test; it records what controls tell their parent (notifications,
// owner-draw and scroll requests) and answers the owner-draw questions.
#ifndef TESTS_PLATFORM_USER_CONTROLS_CONTROL_TEST_FIXTURE_H
#define TESTS_PLATFORM_USER_CONTROLS_CONTROL_TEST_FIXTURE_H

#include <platform/headless/headless_backend.h>
#include <platform/user/user.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct Notification {
    int id = 0;
    WORD code = 0;
    HWND control = nullptr;
};

struct DrawRequest {
    UINT ctlType = 0;
    UINT ctlId = 0;
    UINT itemId = 0;
    UINT action = 0;
    UINT state = 0;
    HWND item = nullptr;
    LONG_PTR data = 0;
    RECT rect{};
};

struct MeasureRequest {
    UINT ctlType = 0;
    UINT itemId = 0;
    LONG_PTR data = 0;
};

struct ScrollRequest {
    UINT message = 0;
    WORD code = 0;
    int pos = 0;
    HWND control = nullptr;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible child control of the parent at client (x, y).
    HWND Make(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id);
    // A client point of a window in screen coordinates.
    static POINT Screen(HWND hwnd, int x, int y);
    static POINT Centre(HWND hwnd);
    void Pump() { hb->PumpUntilIdle(); }
    static std::string Text(HWND hwnd);

    int CountOf(WORD code, int id) const;
    std::vector<WORD> CodesOf(int id) const;
    void ClearRecords();

public:
    // What the parent answers.
    std::function<UINT(const MEASUREITEMSTRUCT&)> measureAnswer = [](const MEASUREITEMSTRUCT&) { return 20u; };
    std::function<void(WORD code, HWND control)> onCommand;
    LRESULT keyToItemAnswer = -1;  // WM_VKEYTOITEM
    // When set, the parent's WM_CTLCOLORSTATIC answer, with this text colour.
    HBRUSH staticBrush = nullptr;
    COLORREF staticText = 0;

    std::vector<Notification> notes;
    std::vector<DrawRequest> draws;
    std::vector<MeasureRequest> measures;
    std::vector<LONG_PTR> deletedData;
    std::vector<ScrollRequest> scrolls;
    int compares = 0;

protected:
    CHeadlessBackend* hb = nullptr;
    HWND parent = nullptr;
};

#endif
