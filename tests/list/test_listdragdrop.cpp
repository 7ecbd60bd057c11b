// Reordering rows with the mouse (the lifted row's picture, auto-scroll, the move
// and its events) and drag and drop within a list and between two lists. The
// platform's drag cannot run offscreen: a list here stands in for it by calling the
// target's drag-over and drop steps from inside the drag.

#include "listinput.h"

#include <QDir>
#include <functional>

using namespace listtest;

namespace {

using Node = TKyrVexGanttListVirtualNode;
using List = TKyrVexCustomGanttList;

// DragList makes the protected drag picture, the auto-scroll timer and its tick callable from the
// tests. It also replaces the platform drag, so a test can run a target's drag-over and drop steps
// while the drag is still on.
class DragList : public InteractiveList {
public:
    using TKyrVexCustomGanttList::DragImage;
    using TKyrVexCustomGanttList::DragTimer;
    using TKyrVexCustomGanttList::DragTimerTick;
    // The platform's drag: the test's stand-in runs while the drag is on.
    std::function<void()> platformDrag;
    // Counts each started drag.
    int drags = 0;

protected:
    // The list calls ExecDrag once a drag begins; the override runs the test's hook inside it and
    // always reports a move.
    Qt::DropAction ExecDrag(QDrag&) override
    {
        ++drags;
        if (platformDrag)
            platformDrag();
        return Qt::MoveAction;
    }
};

// Writes the reorder and drop events as "Event from to" (row of each in brackets).
void LogMoves(List& list, QStringList& log)
{
    // Formats a node as its first cell and row, such as "2[3]", or as "-" for no node, as when
    // dropping on empty space.
    const auto name = [](Node* node) {
        return node ? QStringLiteral("%1[%2]").arg(node->GetText(0)).arg(node->Row) : QStringLiteral("-");
    };
    // before builds handlers for the events that carry a bool flag, and after builds them for
    // events without one. The flag is left untouched, so no move is vetoed. The event name points
    // at a string literal, so it outlives the stored handlers.
    const auto before = [&log, name](const char* event) {
        return [&log, name, event](List&, Node* from, Node* to, bool&) { log << QStringLiteral("%1 %2 %3").arg(event, name(from), name(to)); };
    };
    const auto after = [&log, name](const char* event) {
        return [&log, name, event](List&, Node* from, Node* to) { log << QStringLiteral("%1 %2 %3").arg(event, name(from), name(to)); };
    };
    list.OnBeforeReorderNode = before("BeforeReorder");
    list.OnAfterReorderNode = after("AfterReorder");
    list.OnBeforeDropNode = before("BeforeDrop");
    list.OnAfterDropNode = after("AfterDrop");
}

// Two lists like the input tests' (rows of 20 under a 25-pixel header, 300 × 205):
// source "1" (1.1, 1.2) "2" (2.1, 2.2) "3" (3.1, 3.2), target "A" (A.1) "B".
class ListDragDrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both lists get the same geometry and are shown, so cache rectangles and hit tests follow
        // the row layout. They share one log, so the events of a drag between them appear in
        // order.
        for (DragList* list : {&source, &target}) {
            list->ColumnsAppearance().SetTopSize(25);
            list->SetFixedHeight(20);
            list->resize(300, 205);
            list->show();
            list->Columns().Add();
            list->Columns().Add();
            LogMoves(*list, log);
        }
        FillTree(source, 3, 2, 0);
        // The guard brackets the target's building, so it refreshes once when the guard leaves
        // scope.
        const TKyrVexGanttListUpdateGuard update(target);
        TKyrVexGanttListNode& a = target.Nodes().Add();
        a.SetTextValues({"A"});
        // "A" is expanded so that "A.1" has a row of its own to drop onto.
        a.SetExpanded(true);
        a.Nodes().Add().SetTextValues({"A.1"});
        target.Nodes().Add().SetTextValues({"B"});
    }

    static Node& At(DragList& list, const QString& text)
    {
        Node* node = FindByText(list, text);
        EXPECT_NE(node, nullptr) << text.toStdString();
        return *node;
    }
    static QPointF TextPoint(DragList& list, const QString& text)
    {
        // Takes the centre of the first cell's text rectangle, mapped by ToDrawRect into drawing
        // coordinates, so the point lies on the row's text.
        const TKyrVexGanttListCacheItem& item = *At(list, text).Cache;
        return item.ToDrawRect(item.Cells.front().Text).center();
    }
    // Selects the row by a click, then presses on it again: the press picks it up.
    void PickUp(DragList& list, const QString& text)
    {
        // The first click selects the row; the log is then cleared so only the press and what
        // follows are recorded.
        Click(list, TextPoint(list, text));
        log.clear();
        SendMouse(list, QEvent::MouseButtonPress, TextPoint(list, text));
    }
    static void Release(DragList& list, QPointF point) { SendMouse(list, QEvent::MouseButtonRelease, point); }

    DragList source;
    DragList target;
    QStringList log;
};

} // namespace

// ---------------------------------------------------------------- reorder

TEST_F(ListDragDrop, AChildReorderedOntoAChildOfAnotherParentMovesToItsPosition)
{
    source.Interaction().SetReorder(true);
    PickUp(source, "1.1");
    // Reorder is on and the row is already selected, so the press enters reorder mode.
    ASSERT_TRUE(source.ReorderMode());
    const QPointF onto = TextPoint(source, "2.2");
    Drag(source, onto);
    Release(source, onto);
    // "1.1" leaves "1" and takes "2.2"'s place under "2". The rows become 1, 1.2, 2, 2.1, 1.1,
    // 2.2, so afterwards "1.1" sits at row 4.
    EXPECT_EQ(StructureTexts(source), "1 1.2 2 2.1 1.1 2.2 3 3.1 3.2");
    // The after-event reports the rows after the move; the moved row stays selected and focused.
    EXPECT_EQ(log, QStringList({"BeforeReorder 1.1[1] 2.2[5]", "AfterReorder 1.1[4] 2.2[5]"}));
    ASSERT_EQ(source.SelectedVirtualNodes().size(), 1u);
    EXPECT_EQ(source.SelectedVirtualNodes().front()->GetText(0), "1.1");
    EXPECT_EQ(source.FocusedVirtualNode(), source.SelectedVirtualNodes().front());
    EXPECT_FALSE(source.ReorderMode());
    // Ending the reorder removes the lifted picture.
    EXPECT_EQ(source.DragImage(), nullptr);
}

TEST_F(ListDragDrop, ReorderOntoAnotherLevelOrOntoItselfMovesNothing)
{
    source.Interaction().SetReorder(true);
    PickUp(source, "1.1");
    // "3" is a root while "1.1" is a child, so both events fire but the rows stay the same, since
    // nothing moves.
    Drag(source, TextPoint(source, "3"));
    Release(source, TextPoint(source, "3"));
    EXPECT_EQ(log, QStringList({"BeforeReorder 1.1[1] 3[6]", "AfterReorder 1.1[1] 3[6]"}));
    log.clear();
    // Away and back onto itself: a reorder (no click), but no move and no events.
    SendMouse(source, QEvent::MouseButtonPress, TextPoint(source, "1.1"));
    // The detour over "2" takes the pointer off the pressed row before it returns there.
    Drag(source, TextPoint(source, "2"));
    Drag(source, TextPoint(source, "1.1"));
    Release(source, TextPoint(source, "1.1"));
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_EQ(StructureTexts(source), "1 1.1 1.2 2 2.1 2.2 3 3.1 3.2");
}

TEST_F(ListDragDrop, APressWithoutMovingOnASelectedRowStaysAClick)
{
    source.Interaction().SetReorder(true);
    QStringList clicks;
    source.OnNodeClick = [&clicks](List&, Node& node) { clicks << node.GetText(0); };
    // "2" is already selected by PickUp's click, so the press lifts it at once.
    PickUp(source, "2");
    ASSERT_NE(source.DragImage(), nullptr);
    Release(source, TextPoint(source, "2"));
    // One click comes from PickUp and one from this release, since the pointer never moved.
    EXPECT_EQ(clicks, QStringList({"2", "2"}));
    EXPECT_EQ(source.DragImage(), nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ListDragDrop, TheLiftedRowFollowsThePointerAndIsPinnedAtTheContentEdges)
{
    source.Interaction().SetReorder(true);
    PickUp(source, "1.2");
    const QLabel* image = source.DragImage();
    ASSERT_NE(image, nullptr);
    const QRectF row = At(source, "1.2").Cache->DrawRect;
    // The picture starts exactly over the row's drawn rectangle.
    EXPECT_EQ(image->geometry(), row.toRect());
    const QPointF press = TextPoint(source, "1.2");
    // 37 pixels down stays inside the content, so the picture moves by the same 37 pixels and
    // auto-scroll stays off.
    Drag(source, press + QPointF(0, 37));
    EXPECT_EQ(image->y(), int(row.top()) + 37);
    EXPECT_FALSE(source.DragTimer().isActive());

    // The grab is written to the working directory, so the lifted row can be looked at.
    const QString path = QDir::current().absoluteFilePath("list_render_reorder.png");
    ASSERT_TRUE(source.grab().save(path)) << path.toStdString();

    const QRectF content = source.GetContentRect();
    // Going 500 pixels past either edge pins the picture to that edge of the content rectangle and
    // starts the auto-scroll timer.
    Drag(source, press + QPointF(0, 500));
    EXPECT_EQ(image->y(), qRound(content.bottom() - image->height()));
    EXPECT_TRUE(source.DragTimer().isActive());
    Drag(source, press - QPointF(0, 500));
    EXPECT_EQ(image->y(), qRound(content.top()));
    EXPECT_TRUE(source.DragTimer().isActive());
    Release(source, press - QPointF(0, 500));
    // Releasing stops the timer even with the pointer outside the content.
    EXPECT_FALSE(source.DragTimer().isActive());
}

TEST_F(ListDragDrop, HoldingTheRowAboveTheTopScrollsOneRowPerTick)
{
    {
        const TKyrVexGanttListUpdateGuard update(source);
        // Roots 4 to 30 make the list long enough to scroll. The guard ends before a row is
        // picked, so the layout is current.
        for (int r = 4; r <= 30; ++r)
            source.Nodes().Add().SetTextValues({QString::number(r)});
    }
    source.Interaction().SetReorder(true);
    // With row 12 at the top, row 14 is on screen and can be picked.
    source.SetTopRow(12);
    ASSERT_EQ(source.TopRow(), 12);
    const QString text = source.GetNodeForRow(14)->GetText(0);
    PickUp(source, text);
    // A point 5 pixels above the content top lies beyond the upper edge, so the timer starts.
    Drag(source, QPointF(TextPoint(source, text).x(), source.GetContentRect().top() - 5));
    ASSERT_TRUE(source.DragTimer().isActive());
    // Each tick scrolls up by one row: from 12 to 11, 10 and 9.
    for (const int expected : {11, 10, 9}) {
        source.DragTimerTick();
        EXPECT_EQ(source.TopRow(), expected);
    }
    Release(source, QPointF(10, source.GetContentRect().top() - 5));
}

// ---------------------------------------------------------------- drag and drop

TEST_F(ListDragDrop, ADropOnEmptySpaceOfAnotherListWithMoveAppendsARootAndRemovesTheNode)
{
    source.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmMove);
    target.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmMove);
    // (100, 150) lies below the target's three rows, which end at 25 + 3 × 20 = 85 pixels.
    const QPointF empty(100, 150);
    bool accepted = false;
    QStringList drawnDuringDrag;
    // Runs while the source's drag is on: it records what the source draws, then asks the target
    // to accept and drop at the empty point.
    source.platformDrag = [&] {
        EXPECT_TRUE(source.DragModeStarted());
        drawnDuringDrag = KyrVexRecordControl(source).Texts();
        accepted = target.DragOverFrom(&source, empty);
        target.DropFrom(&source, empty);
    };
    // With drag and drop on, the press on the selected row starts the drag, so ExecDrag runs once
    // inside PickUp.
    PickUp(source, "2");
    EXPECT_EQ(source.drags, 1);
    EXPECT_TRUE(accepted);
    // The dragged row is not drawn while the drag is on.
    EXPECT_FALSE(drawnDuringDrag.contains("2"));
    EXPECT_TRUE(drawnDuringDrag.contains("2.1"));
    EXPECT_EQ(StructureTexts(target), "A A.1 B 2 2.1 2.2");
    EXPECT_EQ(StructureTexts(source), "1 1.1 1.2 3 3.1 3.2");
    // "2" sat at source row 3, after "1", "1.1" and "1.2"; "-" means there is no target node, only
    // empty space.
    EXPECT_EQ(log, QStringList({"BeforeDrop 2[3] -", "AfterDrop 2[3] -"}));
    // The dropped node receives the focus in the target.
    EXPECT_EQ(target.FocusedVirtualNode(), &At(target, "2"));
    // The drag swallowed the release: its state is gone all the same.
    EXPECT_FALSE(source.DragModeStarted());
    EXPECT_EQ(source.DragNode(), nullptr);
}

TEST_F(ListDragDrop, ADropOntoANodeMovesIntoItsChildrenAtTheTargetsOwnIndex)
{
    source.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmMove);
    struct Case {
        QString Dragged, Onto, Structure;
    };
    // Into "3.2"'s children at index 1 (clamped to the end), into "1.2"'s at 1.
    const std::vector<Case> cases{{"2.1", "3.2", "1 1.1 1.2 2 2.2 3 3.1 3.2 2.1"},
                                  {"3", "1.2", "1 1.1 1.2 3 3.1 3.2 2 2.1 2.2"}};
    for (const Case& c : cases) {
        // Each case starts from a fresh, fully expanded tree and an empty log.
        source.ClearNodes();
        FillTree(source, 3, 2, 0);
        source.ExpandAll();
        log.clear();
        source.platformDrag = [&] {
            const QPointF onto = TextPoint(source, c.Onto);
            // The drop happens only if the list accepts the point.
            if (source.DragOverFrom(&source, onto))
                source.DropFrom(&source, onto);
        };
        PickUp(source, c.Dragged);
        EXPECT_EQ(StructureTexts(source), c.Structure) << c.Dragged.toStdString();
        // The two entries are the before-drop and after-drop events of the one move.
        EXPECT_EQ(log.size(), 2);
    }
}

TEST_F(ListDragDrop, NoNodeIsCopiedIntoItsOwnSubtreeButCopiesCrossLists)
{
    source.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmCopy);
    target.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmCopy);
    bool ownChild = true;
    source.platformDrag = [&] {
        const QPointF child = TextPoint(source, "1.2");
        // "1.2" lies inside the dragged "1", so the list refuses it, and the DropFrom called
        // anyway changes nothing in the source.
        ownChild = source.DragOverFrom(&source, child);
        source.DropFrom(&source, child);
        const QPointF onto = TextPoint(target, "A.1");
        // In copy mode the source keeps "1", and the target gains a copy with its children below
        // "A.1".
        if (target.DragOverFrom(&source, onto))
            target.DropFrom(&source, onto);
    };
    PickUp(source, "1");
    EXPECT_FALSE(ownChild);
    EXPECT_EQ(StructureTexts(source), "1 1.1 1.2 2 2.1 2.2 3 3.1 3.2");
    EXPECT_EQ(StructureTexts(target), "A A.1 1 1.1 1.2 B");
    // The after-event reports the copy's new row 2 in the target.
    EXPECT_EQ(log, QStringList({"BeforeDrop 1[0] A.1[1]", "AfterDrop 1[2] A.1[1]"}));
}

TEST_F(ListDragDrop, ForeignSourcesAndPointsOutsideTheContentAreRefused)
{
    target.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmMove);
    source.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmMove);
    QWidget foreign;
    // A widget that is not a list, a null source, and a list with nothing picked up are all
    // refused.
    EXPECT_FALSE(target.DragOverFrom(&foreign, QPointF(100, 100)));
    EXPECT_FALSE(target.DragOverFrom(nullptr, QPointF(100, 100)));
    EXPECT_FALSE(target.DragOverFrom(&source, QPointF(100, 100))); // nothing picked up
    bool header = true;
    bool list = false;
    source.platformDrag = [&] {
        // y = 10 lies in the 25-pixel header, so the point is refused and the drop adds nothing.
        header = target.DragOverFrom(&source, QPointF(100, 10));
        target.DropFrom(&source, QPointF(100, 10));
        // Switching the target's mode to none during the drag makes it refuse even a point inside
        // its rows.
        target.Interaction().SetDragDropMode(TKyrVexGanttListDragDropMode::tdmNone);
        list = target.DragOverFrom(&source, QPointF(100, 100));
    };
    PickUp(source, "1");
    EXPECT_FALSE(header);
    EXPECT_FALSE(list);
    EXPECT_EQ(StructureTexts(target), "A A.1 B");
    EXPECT_TRUE(log.isEmpty());

    int custom = 0;
    // The custom hooks decide for sources the list itself refuses. Here they accept the foreign
    // widget even at (1, 1), inside the header, and the drop reaches the custom handler once.
    target.OnCustomDragOver = [&](List&, QObject* from, bool& accept, QPointF) { accept = from == &foreign; };
    target.OnCustomDragDrop = [&](List&, QObject*, QPointF) { ++custom; };
    EXPECT_TRUE(target.DragOverFrom(&foreign, QPointF(1, 1)));
    target.DropFrom(&foreign, QPointF(1, 1));
    EXPECT_EQ(custom, 1);
}
