// The filter drop-down: the values it lists, where it opens, and the condition a
// choice becomes once the filter timer fires.
#include "listinput.h"

#include "list/ganttlistfilterdropdown.h"

#include <QElapsedTimer>
#include <QListWidget>

namespace {

using namespace listtest;

// Two filterable columns over roots with the given texts in column 0 (column 1: "k").
class FilterDropDown : public ListInput {
protected:
    // Pins the default locale to en_US so any locale-dependent text and ordering in the drop-down
    // is the same on every machine. TearDown puts the C locale back so later tests do not inherit
    // it.
    void SetUp() override
    {
        ListInput::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Adds two columns with filtering enabled, then one root per text with "k" in column 1. Every
    // root therefore passes a "k" condition on column 1.
    void Fill(const QStringList& texts)
    {
        // Held until the function returns, so every column and node addition falls inside one
        // update scope of the list.
        const TKyrVexGanttListUpdateGuard update(list);
        for (int column = 0; column < 2; ++column)
            list.Columns().Add().Filtering().SetEnabled(true);
        for (const QString& text : texts)
            list.Nodes().Add().SetTextValues({text, "k"});
    }
    // Reads the rows of the open drop-down's list box in display order. The drop-down must exist,
    // because the pointer is dereferenced without a check.
    QStringList Items() const
    {
        QStringList items;
        const QListWidget& box = list.FilterDropDown()->ListBox();
        for (int row = 0; row < box.count(); ++row)
            items << box.item(row)->text();
        return items;
    }
    // Computes where the test expects a column's 15×15 filter button: 4 pixels in from the
    // column's right edge and centred in a 25-pixel header. For example, a column at 150 with
    // width 150 ends at 300, so the box is (281, 5, 15, 15).
    QRectF FilterButton(int column) const
    {
        const double right = list.GetColumnPosition(column) + list.GetColumnWidth(column);
        return {right - 4 - 15, (25 - 15) / 2.0, 15, 15};
    }
    // Clicks a value of the open drop-down and lets the filter timer fire.
    void Choose(const QString& value)
    {
        QListWidget& box = list.FilterDropDown()->ListBox();
        // The match is exact and case-sensitive because "B" and "b" are separate entries; exactly
        // one row must match, or the ASSERT ends Choose early.
        const QList<QListWidgetItem*> found = box.findItems(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_EQ(found.size(), 1) << value.toStdString();
        box.setCurrentItem(found.front());
        // Emitting itemClicked with the item already current stands in for a user's click. The
        // condition is not applied at once; the click only starts the filter timer.
        emit box.itemClicked(found.front());
        ASSERT_TRUE(list.FilterDropDown()->FilterTimer().isActive());
        QElapsedTimer clock;
        clock.start();
        // Pumps events in slices of at most 10 ms until the timer has fired. The 2 s cap keeps a
        // timer that never fires from hanging the test.
        while (list.FilterDropDown()->FilterTimer().isActive() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Checks that the filter waited at least about 90 ms before applying the choice.
        EXPECT_GE(clock.elapsed(), 90);
    }
};

TEST_F(FilterDropDown, ListsAllThenTheDistinctTrimmedTextsIgnoringCase)
{
    Fill({"b", "B", "a", " a ", "", "<b>a</b>", "b", "R&D"});
    list.ShowFilterDropDown(0);
    ASSERT_NE(list.FilterDropDown(), nullptr);
    // Trace: " a " trims to "a" and "<b>a</b>" loses its markup, so both merge with "a". The empty
    // text is left out, and the second "b" merges with the first. "B" and "b" stay separate,
    // ordered without regard to case before "R&D". "(All)" always heads the list.
    EXPECT_EQ(Items(), (QStringList{"(All)", "a", "B", "b", "R&D"}));
    const QListWidget& box = list.FilterDropDown()->ListBox();
    EXPECT_TRUE(box.selectedItems().isEmpty());
    EXPECT_EQ(box.font().pixelSize(), 16);
}

TEST_F(FilterDropDown, OpensBelowTheFilterButtonAtItsConfiguredSize)
{
    Fill({"a"});
    Click(list, FilterButton(1).center());
    ASSERT_NE(list.FilterDropDown(), nullptr);
    EXPECT_TRUE(list.FilterDropDown()->isVisible());
    EXPECT_EQ(list.FilterDropDown()->Column(), 1);
    const QRectF button = FilterButton(1);
    const QRect placed = list.FilterDropDown()->geometry();
    // The drop-down's left edge sits 2 pixels left of the button, and its top is at the button's
    // bottom, both mapped to global coordinates.
    const QPoint expected = list.mapToGlobal(QPointF(button.left() - 2, button.bottom())).toPoint();
    EXPECT_EQ(placed.left(), expected.x());
    EXPECT_NEAR(placed.top(), expected.y(), 1); // the header cell's own rounding
    EXPECT_EQ(placed.size(), QSize(100, 120));
}

TEST_F(FilterDropDown, NothingOpensWithoutAFilterButtonOrForAColumnOutside)
{
    Fill({"a"});
    list.Columns().Items(0)->Filtering().SetEnabled(false);
    list.ShowFilterDropDown(0);
    // Column 7 lies past the two columns. Neither call creates a drop-down, so the pointer stays
    // null.
    list.ShowFilterDropDown(7);
    EXPECT_EQ(list.FilterDropDown(), nullptr);
}

TEST_F(FilterDropDown, TheEventsMayChangeTheValuesAndTheListBox)
{
    Fill({"a", "b"});
    // The handler sees the collected values before they are shown and removes "b"; "(All)" is
    // still added in front.
    list.OnNeedFilterDropDownData = [](TKyrVexCustomGanttList&, int, QStringList& values) { values.removeAll("b"); };
    int customized = -1;
    list.OnCustomizeFilterListBox = [&](TKyrVexCustomGanttList&, int column, QListWidget&) { customized = column; };
    list.ShowFilterDropDown(0);
    EXPECT_EQ(Items(), (QStringList{"(All)", "a"}));
    EXPECT_EQ(customized, 0);
}

TEST_F(FilterDropDown, AChosenValueMeansItselfEvenWithOperatorsAndBlanks)
{
    Fill({"R&D", "R", "D", "a b", "A B", "ab", "Hello!", "Hello"});
    // The drop-down closes after each choice, so each round reopens it. A count of 1 each time
    // shows that a choice replaces the previous condition instead of adding to it.
    for (const QString value : {"R&D", "a b", "Hello!"}) {
        list.ShowFilterDropDown(0);
        Choose(value);
        EXPECT_FALSE(list.FilterDropDown()->isVisible());
        EXPECT_TRUE(list.FilterApplied());
        // Only the exact row stays visible: "R&D" hides "R" and "D", "a b" hides "A B" and "ab",
        // and "Hello!" hides "Hello".
        EXPECT_EQ(VisibleTexts(list), value);
        ASSERT_EQ(list.Filter().Count(), 1);
        EXPECT_TRUE(list.Filter().Items(0)->Literal());
    }
}

TEST_F(FilterDropDown, OnFilterSelectMayTurnTheChoiceIntoAnExpression)
{
    Fill({"ab", "abc", "x"});
    // Turns the chosen "ab" into the non-literal pattern "ab*", which also matches "abc" but not
    // "x".
    list.OnFilterSelect = [](TKyrVexCustomGanttList&, int, QString& condition, bool& literal) {
        condition += "*";
        literal = false;
    };
    list.ShowFilterDropDown(0);
    Choose("ab");
    EXPECT_EQ(VisibleTexts(list), "ab abc");
}

TEST_F(FilterDropDown, AllRemovesEveryConditionAlsoOfOtherColumns)
{
    Fill({"a", "b"});
    // The column-1 condition matches every row, so only the later choice decides what is shown.
    list.Filter().GetColFilter(1).SetCondition("k");
    list.ShowFilterDropDown(0);
    Choose("a");
    EXPECT_EQ(list.Filter().Count(), 1); // all conditions were replaced
    list.Filter().Add().SetColumn(1);
    list.Filter().Items(1)->SetCondition("k");
    list.ShowFilterDropDown(0);
    // Choosing "(All)" drops the column-1 condition as well, and every row shows again.
    Choose("(All)");
    EXPECT_EQ(list.Filter().Count(), 0);
    EXPECT_FALSE(list.FilterApplied());
    EXPECT_EQ(VisibleTexts(list), "a b");
}

TEST_F(FilterDropDown, WithMultiColumnAChoiceReplacesOnlyItsColumnsConditions)
{
    Fill({"a", "b"});
    list.Columns().Items(0)->Filtering().SetMultiColumn(true);
    list.Filter().GetColFilter(1).SetCondition("k");
    // The condition added here gets no column set explicitly. After the choice two conditions
    // remain, with column 1's "k" first, so "zzz" was replaced together with column 0's
    // conditions.
    list.Filter().Add().SetCondition("zzz");
    list.ShowFilterDropDown(0);
    Choose("b");
    ASSERT_EQ(list.Filter().Count(), 2);
    EXPECT_EQ(list.Filter().Items(0)->Column(), 1);
    EXPECT_EQ(VisibleTexts(list), "b");
}

TEST_F(FilterDropDown, TheOpenDropDownIsDrawnToAPicture)
{
    Fill({"Design", "Build", "Test", "Ship", "Build", "Review"});
    list.ShowFilterDropDown(0);
    // The picture is 60 pixels taller than the list so the drop-down hanging below the header has
    // room. The drop-down is drawn at its global position mapped back into list coordinates. Only
    // the save is checked; the image is for people to look at.
    QPixmap shot(list.size() + QSize(0, 60));
    shot.fill(Qt::white);
    list.render(&shot);
    const QPoint at = list.mapFromGlobal(list.FilterDropDown()->pos());
    list.FilterDropDown()->render(&shot, at);
    EXPECT_TRUE(shot.save(QStringLiteral("list_filterdropdown.png")));
}

} // namespace
