// The driver's remote list view functions on the fixture app's checked list.
#include "driver_selftest_fixture.h"

using namespace e2e;

namespace {

using DriverListView = FixtureAppTest;

// The expected rows are the fixture's kRows, including the empty third column of the last row.
TEST_F(DriverListView, ReadsRowsColumnsAndTexts) {
    EXPECT_EQ(LvRowCount(list_), 3);
    EXPECT_EQ(LvColumnCount(list_), 3);
    const std::vector<std::vector<std::wstring>> expected = {
        {L"第一行 资源", L"1.5 GB", L"magnet:?xt=urn:btih:AAA"},
        {L"Second row", L"700 MB", L"magnet:?xt=urn:btih:BBB"},
        {L"第三行", L"12 KB", L""},
    };
    EXPECT_EQ(LvGetRows(list_), expected);
    EXPECT_EQ(LvGetItemText(list_, 1, 2), L"magnet:?xt=urn:btih:BBB");
    // Row 7 is beyond the three rows, and the result is an empty string.
    EXPECT_EQ(LvGetItemText(list_, 7, 0), L"");
}

// The third column has width 0 and the header "0". It is still counted, and its header and width
// are read.
TEST_F(DriverListView, ReadsHeadersAndWidthsOfHiddenColumnsToo) {
    EXPECT_EQ(LvHeaderTexts(list_), (std::vector<std::wstring>{L"资源标题", L"文件大小", L"0"}));
    EXPECT_EQ(LvColumnWidths(list_), (std::vector<int>{250, 120, 0}));
}

TEST_F(DriverListView, ReadsAndClicksCheckBoxes) {
    // The fixture checks every row except row 1, which gives {true, false, true}.
    EXPECT_EQ(LvGetChecks(list_), (std::vector<bool>{true, false, true}));
    // Each check box click toggles that row, so after both clicks the states read {false, true,
    // true}.
    ASSERT_TRUE(LvClickCheckBox(list_, 1));
    EXPECT_TRUE(WaitUntil([&] { return LvIsChecked(list_, 1); }));
    ASSERT_TRUE(LvClickCheckBox(list_, 0));
    EXPECT_TRUE(WaitUntil([&] { return !LvIsChecked(list_, 0); }));
    EXPECT_EQ(LvGetChecks(list_), (std::vector<bool>{false, true, true}));
}

TEST_F(DriverListView, ItemRectanglesAreStackedRows) {
    const RECT first = LvItemRect(list_, 0), second = LvItemRect(list_, 1);
    EXPECT_GT(first.bottom, first.top);
    // Rows touch with no gap: the second row starts where the first ends, at the same left edge.
    EXPECT_EQ(second.top, first.bottom);
    EXPECT_EQ(second.left, first.left);
    const RECT label = LvItemRect(list_, 0, LVIR_LABEL);
    EXPECT_GT(label.left, first.left);  // the check box comes first
}

TEST_F(DriverListView, ClickingARowSelectsIt) {
    // The value -1 means no row is selected, which is the state right after start-up.
    EXPECT_EQ(LvSelectedRow(list_), -1);
    // Clicking a row selects it without touching its check box, so the check states stay as filled
    // in.
    ASSERT_TRUE(LvClickRow(list_, 2));
    EXPECT_TRUE(WaitStatus(L"click:2")) << Status();
    EXPECT_EQ(LvSelectedRow(list_), 2);
    EXPECT_TRUE(LvIsSelected(list_, 2));
    EXPECT_FALSE(LvIsSelected(list_, 0));
    EXPECT_EQ(LvGetChecks(list_), (std::vector<bool>{true, false, true}));
}

}  // namespace
