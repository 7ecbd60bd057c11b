// Sorting: the quicksort's tie order, its safety under any compare answer, and the
// header click with its indicator, recursion, case and events.
#include "listinput.h"

#include "list/ganttlistnodesorter.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

using namespace listtest;
using Mode = TKyrVexGanttListNodesSortMode;
using Kind = TKyrVexGanttListNodesSortKind;

// The sort as written, on plain keys: middle pivot followed through exchanges,
// unbounded scans (safe with a consistent compare).
void ReferenceQuickSort(std::vector<int>& keys, std::vector<int>& order, int left, int right)
{
    // i lives outside both loops because the outer do-while tests it after each partition. The
    // outer loop stands in for recursion on the right part: only the left part recurses, and the
    // right part is taken by the next pass with left = i.
    int i = 0;
    do {
        i = left;
        // pivot is a position in order, not a key, taken from the middle: left 0 and right 9 give
        // pivot 4.
        int j = right, pivot = (left + right) / 2;
        do {
            // Neither scan checks bounds. Each stops at the pivot entry at the latest, because no
            // key is less or greater than itself, and that holds only while the compare stays
            // consistent.
            while (keys[order[i]] < keys[order[pivot]])
                ++i;
            while (keys[order[j]] > keys[order[pivot]])
                --j;
            if (i <= j) {
                std::swap(order[i], order[j]);
                // The swap can move the pivot entry, so pivot follows it and later comparisons use
                // the same key. For example, with i == pivot == 4 and j == 7, the pivot key now
                // sits at 7.
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                // Both indices step past the swapped pair even when the keys are equal, so ties
                // get exchanged; this decides where equal keys end up.
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            ReferenceQuickSort(keys, order, left, j);
        left = i;
    } while (i < right);
}

TEST(NodeSorter, TiesEndWhereTheQuicksortPutsThem)
{
    // The fixed seed makes every round reproducible.
    QRandomGenerator random(4);
    for (int round = 0; round < 200; ++round) {
        // count is between 1 and 300.
        const int count = 1 + random.bounded(300);
        std::vector<int> keys(static_cast<std::size_t>(count));
        for (int& key : keys)
            key = random.bounded(1 + round % 6); // few distinct keys: many ties
        std::vector<int> expected(keys.size());
        for (int k = 0; k < count; ++k)
            expected[k] = k;
        ReferenceQuickSort(keys, expected, 0, count - 1);
        // The compare returns the key difference: negative, zero or positive. The sorter's
        // permutation must equal the reference's exactly, ties included, so any sorted order is
        // not enough.
        const auto order = TKyrVexGanttListNodeSorter::Order(count, [&](int a, int b) { return keys[a] - keys[b]; });
        ASSERT_EQ(order, expected) << "round " << round;
    }
}

TEST(NodeSorter, AnInconsistentCompareStillEndsWithEveryItemOnce)
{
    QRandomGenerator random(13);
    // The compares are always less, always greater, random in -1..1, and reversed order that calls
    // an item less than itself.
    const std::function<int(int, int)> compares[] = {
        [](int, int) { return -1; },
        [](int, int) { return 1; },
        [&random](int, int) { return random.bounded(3) - 1; },
        [](int a, int b) { return a == b ? -1 : b - a; },
    };
    for (const auto& compare : compares) {
        // Only the content is checked: after sorting the returned order, it must hold each index
        // 0..19999 exactly once.
        std::vector<int> order = TKyrVexGanttListNodeSorter::Order(20'000, compare);
        std::sort(order.begin(), order.end());
        for (int k = 0; k < 20'000; ++k)
            ASSERT_EQ(order[k], k);
    }
}

class ListSort : public ListInput {
protected:
    void SetUp() override
    {
        ListInput::SetUp();
        // A fixed locale keeps the collation the same on every machine; TearDown puts back the C
        // locale.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // The guard batches the adds into one update.
        const TKyrVexGanttListUpdateGuard update(list);
        list.Columns().Add().SetSorting(TKyrVexGanttListColumnSorting::tcsNormal);
        list.Columns().Add().SetSorting(TKyrVexGanttListColumnSorting::tcsNormal);
        // Roots start as b, A, a with column 1 values 1, 3, 2. Each root is expanded so its
        // children y, z, x are visible rows.
        for (const auto& [text, second] : {std::pair{"b", "1"}, {"A", "3"}, {"a", "2"}}) {
            TKyrVexGanttListNode& root = list.Nodes().Add();
            root.SetTextValues({text, second});
            root.SetExpanded(true);
            for (const char* child : {"y", "z", "x"})
                root.Nodes().Add().SetTextValues({QString(text) + child});
        }
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString Roots() const
    {
        QStringList texts;
        for (const auto& node : list.Nodes())
            texts << node->GetText(0);
        return texts.join(u' ');
    }
    QString Children(int root) const
    {
        QStringList texts;
        for (const auto& node : list.Nodes().Items(root)->Nodes())
            texts << node->GetText(0);
        return texts.join(u' ');
    }
    // The point lies 20 px right of the column's start, in the header row the clicks hit.
    QPointF HeaderPoint(int column) const { return {list.GetColumnPosition(column) + 20, 12}; }
};

TEST_F(ListSort, AHeaderClickSortsTheRootsDescendingThenAscendingIgnoringCase)
{
    Click(list, HeaderPoint(0));
    // A and a compare equal when case is ignored, so both of their orders are accepted.
    EXPECT_TRUE(Roots() == "b A a" || Roots() == "b a A") << Roots().toStdString();
    // The children keep y z x because a tcsNormal column sorts only the roots.
    EXPECT_EQ(Children(0), "by bz bx");
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_EQ(list.SortMode(), Mode::nsmDescending);
    for (const auto& column : list.Columns())
        EXPECT_EQ(column->SortKind(), Kind::nskDescending);
    // The rows follow the new order.
    EXPECT_EQ(VisibleTexts(list).left(1), "b");
    // A second click on the same column flips to ascending, and column 1 reports the same kind.
    Click(list, HeaderPoint(0));
    EXPECT_TRUE(Roots() == "A a b" || Roots() == "a A b") << Roots().toStdString();
    EXPECT_EQ(list.Columns().Items(1)->SortKind(), Kind::nskAscending);
}

TEST_F(ListSort, TheFirstClickOnAnotherColumnAfterAnAscendingSortIsDescending)
{
    // Two header sorts on column 0 leave it ascending.
    list.SortByHeader(0);
    list.SortByHeader(0);
    ASSERT_EQ(list.Columns().Items(1)->SortKind(), Kind::nskAscending);
    // Another column starts descending: values 3, 2, 1 give A a b.
    list.SortByHeader(1);
    EXPECT_EQ(Roots(), "A a b"); // 3, 2, 1 in column 1
    EXPECT_EQ(list.SortColumn(), 1);
}

TEST_F(ListSort, CaseSensitiveSortsLetTheLocaleOrderUpperAndLowerCase)
{
    list.Columns().Items(0)->SetSorting(TKyrVexGanttListColumnSorting::tcsNormalCaseSensitive);
    list.Sort(0, false, true, Mode::nsmAscending);
    EXPECT_EQ(Roots(), "a A b");
}

// A recursive column orders the children too, so y z x becomes z y x under descending.
// StructureTexts then shows b followed by its reordered children.
TEST_F(ListSort, RecursiveSortingOrdersEveryLevel)
{
    list.Columns().Items(0)->SetSorting(TKyrVexGanttListColumnSorting::tcsRecursive);
    list.SortByHeader(0);
    EXPECT_EQ(Children(0), "bz by bx");
    EXPECT_EQ(StructureTexts(list).left(11), "b bz by bx ");
}

TEST_F(ListSort, TheCompareEventMayReplaceTheResult)
{
    QStringList seen;
    list.OnNodeCompare = [&seen](TKyrVexGanttListData&, TKyrVexGanttListNode& a, TKyrVexGanttListNode& b, int column, int& result) {
        seen << a.GetText(column) + b.GetText(column);
        // The event receives the computed result by reference. Negating it makes the ascending
        // sort put b first, and a non-empty seen shows the event ran.
        result = -result; // the opposite direction
    };
    list.Sort(0, false, false, Mode::nsmAscending);
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(Roots().left(1), "b");
}

TEST_F(ListSort, TheSortEventsFrameASortAndARefusalKeepsTheIndicator)
{
    QStringList events;
    list.OnBeforeSortNodes = [&](TKyrVexCustomGanttList&, int column, Mode, bool& allow) {
        events << QStringLiteral("before %1").arg(column);
        // When the sort is refused, no after event fires and the roots keep insertion order. Sort
        // column and kinds are still updated.
        allow = false;
    };
    list.OnAfterSortNodes = [&](TKyrVexCustomGanttList&, int column, Mode) { events << QStringLiteral("after %1").arg(column); };
    list.SortByHeader(1);
    EXPECT_EQ(events, QStringList{"before 1"});
    EXPECT_EQ(Roots(), "b A a");
    EXPECT_EQ(list.SortColumn(), 1);
    EXPECT_EQ(list.Columns().Items(0)->SortKind(), Kind::nskDescending);

    // With a custom-sort handler the last event is custom 0. The roots stay as inserted because
    // the handler moves nothing.
    list.OnCustomColumnSort = [&](TKyrVexCustomGanttList&, int column, Mode) { events << QStringLiteral("custom %1").arg(column); };
    list.SortByHeader(0);
    EXPECT_EQ(events.last(), "custom 0");
    EXPECT_EQ(Roots(), "b A a");
}

TEST_F(ListSort, ClearSortingForgetsTheIndicatorButNotTheOrder)
{
    list.SortByHeader(1);
    list.ClearSorting();
    EXPECT_EQ(list.SortColumn(), -1);
    for (const auto& column : list.Columns()) {
        EXPECT_EQ(column->SortKind(), Kind::nskNone);
        EXPECT_EQ(column->SortIndex(), -1);
    }
    // The order from the descending column-1 sort stays.
    EXPECT_EQ(Roots(), "A a b");
}

TEST_F(ListSort, AColumnWithoutSortingIgnoresHeaderClicks)
{
    list.Columns().Items(0)->SetSorting(TKyrVexGanttListColumnSorting::tcsNone);
    Click(list, HeaderPoint(0));
    EXPECT_EQ(Roots(), "b A a");
    // A tcsNone column leaves both the order and SortColumn at their initial values.
    EXPECT_EQ(list.SortColumn(), -1);
}

} // namespace
