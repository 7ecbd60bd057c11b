// The splitter: finding and resizing its neighbour within its limits, both resize styles
// driven by QTest on real widgets, its look in each state and the indicator geometry.
#include "chart/ganttsplitter.h"
#include "chart/ganttsplittercache.h"
#include "graphics/docklayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

using Op = TKyrVexGraphicsOperationKind;

// A parent 600 × 200 with a list docked left (300 wide), the splitter right of it and
// a client control filling the rest, as the chart lays them out.
struct SplitterSetup {
    // The neighbour is 300 wide at x 0 or x 300 when docked left or right, or 100 high at y 0 or y
    // 100 when docked top or bottom. The splitter is 6 thick and placed next to it; for right and
    // bottom it keeps its current x, and the dock layout settles the final positions.
    explicit SplitterSetup(TKyrVexAlign AAlign = alLeft)
    {
        Parent.resize(600, 200);
        Neighbour = new TKyrVexCustomControl(&Parent);
        Splitter = new TKyrVexGanttSplitter(&Parent);
        Client = new TKyrVexCustomControl(&Parent);
        const bool horizontal = AAlign == alLeft || AAlign == alRight;
        if (horizontal)
            Neighbour->setGeometry(AAlign == alLeft ? 0 : 300, 0, 300, 200);
        else
            Neighbour->setGeometry(0, AAlign == alTop ? 0 : 100, 600, 100);
        Neighbour->SetAlign(AAlign);
        Splitter->SetAlign(AAlign);
        Splitter->resize(horizontal ? 6 : 600, horizontal ? 200 : 6);
        Splitter->move(AAlign == alLeft ? 300 : AAlign == alTop ? 0 : Splitter->x(), AAlign == alTop ? 100 : 0);
        Client->SetAlign(alClient);
        Parent.show();
        // Waits until the window is exposed, so the QTest mouse events and grabs act on a mapped
        // widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Parent));
        // Lays out the docked children by their alignment, so the neighbour, splitter and client
        // have their real geometry before any drag.
        TKyrVexDockLayout::Apply(&Parent);
        // MoveSplits collects the travel reported while dragging, and MovedSplits collects the
        // travel reported once at release.
        Splitter->OnGanttSplitterMove = [this](QObject*, TKyrVexGanttSplitterResizeStyle, QPointF, QPointF,
                                               float ASplit) { MoveSplits.append(ASplit); };
        Splitter->OnGanttSplitterMoved = [this](QObject*, TKyrVexGanttSplitterResizeStyle, QPointF, QPointF,
                                                float ASplit) { MovedSplits.append(ASplit); };
    }

    // Mouse points are given in the parent's coordinates; the splitter may move under the mouse.
    QPoint Local(QPoint AParentPoint) const { return AParentPoint - Splitter->pos(); }
    void Press(QPoint AAt) { QTest::mousePress(Splitter, Qt::LeftButton, {}, Local(AAt)); }
    void Move(QPoint ATo) { QTest::mouseMove(Splitter, Local(ATo)); }
    void Release(QPoint AAt) { QTest::mouseRelease(Splitter, Qt::LeftButton, {}, Local(AAt)); }
    // Only one move event is sent between press and release, so a continuous drag applies a single
    // size.
    void Drag(QPoint AFrom, QPoint ATo)
    {
        Press(AFrom);
        Move(ATo);
        Release(ATo);
    }
    int NeighbourWidth() const { return Neighbour->width(); }

    QWidget Parent;
    TKyrVexCustomControl* Neighbour;
    TKyrVexGanttSplitter* Splitter;
    TKyrVexCustomControl* Client;
    QList<float> MoveSplits;
    QList<float> MovedSplits;
};

// Counts the resize events a widget receives.
class ResizeCounter : public QObject
{
public:
    explicit ResizeCounter(QWidget& AWidget) { AWidget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            ++Count;
        // Returning false lets the resize reach the widget, so counting does not change its
        // behaviour.
        return false;
    }
};

} // namespace

TEST(GanttSplitter, StartsAsDocumented)
{
    const TKyrVexGanttSplitter splitter;
    EXPECT_EQ(splitter.size(), QSize(10, 15));
    EXPECT_EQ(splitter.Align(), alLeft);
    EXPECT_EQ(splitter.cursor().shape(), Qt::SplitHCursor);
    EXPECT_TRUE(splitter.ShowIndicator());
    EXPECT_EQ(splitter.GanttSplitterIndicator(), siCircle);
    EXPECT_EQ(splitter.ResizeStyle(), rsContinuous);
    EXPECT_EQ(splitter.MinSize(), 20);
    // (-1, -1) marks that no press is recorded; a later test checks that it returns to this value
    // after a release.
    EXPECT_EQ(splitter.DownPos(), QPointF(-1, -1));
    EXPECT_FALSE(splitter.IsMouseDown());
    EXPECT_FALSE(splitter.IsMouseHover());

    struct Row {
        const char* Name;
        std::function<const TKyrVexGraphicsObject&(const TKyrVexCustomGanttSplitterAppearance&)> Object;
        TColor Color;
    };
    // Wraps a generic accessor in a lambda with a fixed return type, so the fill and stroke
    // getters fit the one std::function type in Row.
    const auto fill = [](auto get) {
        return [get](const TKyrVexCustomGanttSplitterAppearance& a) -> const TKyrVexGraphicsObject& { return get(a); };
    };
    const Row rows[] = {
        {"IndicatorDownFill", fill([](auto& a) -> auto& { return a.IndicatorDownFill(); }), KyrVexRGB(0x1B, 0xAD, 0xF8)},
        {"IndicatorDownStroke", fill([](auto& a) -> auto& { return a.IndicatorDownStroke(); }), KyrVexRGB(128, 128, 128)},
        {"IndicatorFill", fill([](auto& a) -> auto& { return a.IndicatorFill(); }), gcWhite},
        {"IndicatorHoverFill", fill([](auto& a) -> auto& { return a.IndicatorHoverFill(); }), gcWhite},
        {"IndicatorHoverStroke", fill([](auto& a) -> auto& { return a.IndicatorHoverStroke(); }),
         KyrVexRGB(128, 128, 128)},
        {"IndicatorStroke", fill([](auto& a) -> auto& { return a.IndicatorStroke(); }), KyrVexRGB(128, 128, 128)},
        {"GanttSplitterDownFill", fill([](auto& a) -> auto& { return a.GanttSplitterDownFill(); }),
         KyrVexRGB(0xB8, 0xC0, 0xC8)},
        {"GanttSplitterDownStroke", fill([](auto& a) -> auto& { return a.GanttSplitterDownStroke(); }),
         KyrVexRGB(112, 128, 144)},
        {"GanttSplitterFill", fill([](auto& a) -> auto& { return a.GanttSplitterFill(); }), KyrVexRGB(0xE9, 0xE9, 0xE9)},
        {"GanttSplitterHoverFill", fill([](auto& a) -> auto& { return a.GanttSplitterHoverFill(); }),
         KyrVexRGB(0xBB, 0xC4, 0xCC)},
        {"GanttSplitterHoverStroke", fill([](auto& a) -> auto& { return a.GanttSplitterHoverStroke(); }),
         KyrVexRGB(119, 136, 153)},
        {"GanttSplitterStroke", fill([](auto& a) -> auto& { return a.GanttSplitterStroke(); }),
         KyrVexRGB(169, 169, 169)},
    };
    for (const Row& row : rows) {
        const TKyrVexGraphicsObject& object = row.Object(splitter.Appearance());
        // Rows whose object is not a fill are handled as strokes and checked for a solid stroke
        // kind.
        if (const auto* f = qobject_cast<const TKyrVexCustomGraphicsFill*>(&object)) {
            EXPECT_EQ(f->Kind(), gfkSolid) << row.Name;
            EXPECT_EQ(f->Color(), row.Color) << row.Name;
        } else {
            const auto& s = static_cast<const TKyrVexCustomGraphicsStroke&>(object);
            EXPECT_EQ(s.Kind(), gskSolid) << row.Name;
            EXPECT_EQ(s.Color(), row.Color) << row.Name;
        }
    }
    EXPECT_EQ(splitter.Appearance().IndicatorMargin(), 1);
    EXPECT_TRUE(splitter.Appearance().IndicatorBitmap().IsEmpty());
}

TEST(GanttSplitter, DraggingResizesTheNeighbourOnEverySide)
{
    // The same drag of +50 along the axis grows a neighbour above or left of the splitter
    // and shrinks one below or right of it.
    struct Row {
        TKyrVexAlign Align;
        QPoint From;
        QPoint To;
        QSize Expected;
    };
    const Row rows[] = {
        {alLeft, {303, 50}, {353, 50}, {350, 200}},
        {alRight, {297, 50}, {347, 50}, {250, 200}},
        {alTop, {50, 103}, {50, 153}, {600, 150}},
        {alBottom, {50, 97}, {50, 147}, {600, 50}},
    };
    for (const Row& row : rows) {
        SplitterSetup setup(row.Align);
        ASSERT_TRUE(setup.Splitter->geometry().contains(row.From)) << row.Align;
        setup.Drag(row.From, row.To);
        EXPECT_EQ(setup.Neighbour->size(), row.Expected) << row.Align;
        // The reported travel is the mouse movement along the axis, +50 in every case, whether the
        // neighbour grew or shrank.
        EXPECT_EQ(setup.MovedSplits, QList<float>{50}) << row.Align;
        // At release the splitter drops its neighbour, so the next press has to find it again.
        EXPECT_EQ(setup.Splitter->Neighbour(), nullptr);
        EXPECT_FALSE(setup.Splitter->IsMouseDown());
    }
    // The far edge stays for a neighbour right of the splitter.
    SplitterSetup right(alRight);
    right.Drag({297, 50}, {347, 50});
    // The neighbour now spans x 350 to 599: its near edge followed the drag and its far edge
    // stayed at the parent's right edge.
    EXPECT_EQ(right.Neighbour->geometry().right(), 599);
}

TEST(GanttSplitter, ContinuousDragFollowsTheMouseAndAppliesEachSizeOnce)
{
    SplitterSetup setup;
    ResizeCounter resizes(*setup.Neighbour);
    setup.Press({303, 50});
    // 343 − 303 = 40, so the neighbour becomes 340 wide, and the layout moves the splitter to 340,
    // under the mouse.
    setup.Move({343, 50});
    EXPECT_EQ(setup.NeighbourWidth(), 340);
    EXPECT_EQ(setup.Splitter->x(), 340) << "the dock layout moves the splitter along";
    // The splitter is now at 340, so 343 is the same local point as the press. The travel is 0 and
    // no resize is applied, which is why the count below is 2.
    setup.Move({343, 50}); // the same size again
    // The travel is measured from the moved splitter: 403 − 343 = 60, giving a width of 400.
    setup.Move({403, 50});
    EXPECT_EQ(setup.NeighbourWidth(), 400);
    setup.Release({403, 50});
    EXPECT_EQ(resizes.Count, 2);
    EXPECT_EQ(setup.MoveSplits, (QList<float>{40, 0, 60}));
    EXPECT_EQ(setup.Splitter->DownPos(), QPointF(-1, -1));
}

TEST(GanttSplitter, TheNeighbourStaysWithinMinSizeAndWhatTheParentLeaves)
{
    {
        SplitterSetup setup;
        // The mouse travels −503, but the neighbour stops at MinSize 20, and the reported travel
        // is 20 − 300 = −280.
        setup.Drag({303, 50}, {-200, 50});
        EXPECT_EQ(setup.NeighbourWidth(), 20);
        // The reported travel matches the clamped size.
        EXPECT_EQ(setup.MoveSplits, QList<float>{-280});
        EXPECT_EQ(setup.MovedSplits, QList<float>{-280});
    }
    {
        // 600 − MinSize 20 − (300 + 6 docked) + 300.
        SplitterSetup setup;
        setup.Drag({303, 50}, {900, 50});
        EXPECT_EQ(setup.NeighbourWidth(), 574);
        // The reported travel is the clamped growth, 574 − 300, not the mouse's 597.
        EXPECT_EQ(setup.MoveSplits, QList<float>{274});
    }
    {
        SplitterSetup setup;
        setup.Splitter->SetMinSize(100);
        // Pressing at local x 3 and releasing at 150 leaves the neighbour 147 wide. The second
        // drag starts at the same local x and would reach 47, which is clamped up to MinSize 100.
        setup.Drag({303, 50}, {150, 50});
        EXPECT_EQ(setup.NeighbourWidth(), 147);
        setup.Drag({150, 50}, {50, 50});
        EXPECT_EQ(setup.NeighbourWidth(), 100);
    }
}

TEST(GanttSplitter, OnceStyleMovesOnlyTheGhostUntilRelease)
{
    SplitterSetup setup;
    setup.Splitter->SetResizeStyle(rsOnce);
    ResizeCounter resizes(*setup.Neighbour);
    setup.Press({303, 50});
    // In the once style a press creates a ghost with the splitter's own geometry.
    ASSERT_NE(setup.Splitter->Ghost(), nullptr);
    // QPointer makes the ghost's deletion at release observable as a null pointer.
    QPointer<TKyrVexGanttSplitterCache> ghost = setup.Splitter->Ghost();
    EXPECT_EQ(ghost->geometry(), setup.Splitter->geometry());
    setup.Move({363, 50});
    setup.Move({383, 50});
    EXPECT_EQ(setup.NeighbourWidth(), 300);
    // The ghost follows the mouse to 383 − 3 = 380, while the neighbour and the real splitter stay
    // put until release.
    EXPECT_EQ(ghost->x(), 380);
    EXPECT_EQ(setup.Splitter->x(), 300);

    QImage during = setup.Parent.grab().toImage();
    // The grab is saved to the working directory so a person can look at the ghost.
    during.save(QDir::current().filePath(QStringLiteral("chart_splitter_ghost.png")));
    // x 382 lies inside the ghost, which is 6 wide and starts at 380.
    EXPECT_EQ(during.pixelColor(382, 50), QColor(0xB8, 0xC0, 0xC8)) << "the ghost shows the pressed fill";

    setup.Release({383, 50});
    EXPECT_EQ(setup.NeighbourWidth(), 380);
    // The whole drag is applied as a single resize to 380 at release.
    EXPECT_EQ(resizes.Count, 1);
    EXPECT_TRUE(ghost.isNull());
    // Each travel is measured from the press point, since the splitter did not move: 363 − 303 =
    // 60 and 383 − 303 = 80.
    EXPECT_EQ(setup.MoveSplits, (QList<float>{60, 80}));
}

TEST(GanttSplitter, EachDragStartsFromTheNeighboursSizeAtMouseDown)
{
    for (const TKyrVexGanttSplitterResizeStyle style : {rsContinuous, rsOnce}) {
        SplitterSetup setup;
        setup.Splitter->SetResizeStyle(style);
        setup.Drag({303, 50}, {403, 50});
        ASSERT_EQ(setup.NeighbourWidth(), 400);
        // The neighbour is put back to 300 by code between the drags. If the size were remembered
        // from the last drag, the second drag would end at 500 instead of 400.
        setup.Neighbour->resize(300, 200); // set by code in between
        TKyrVexDockLayout::Apply(&setup.Parent);
        setup.Drag({303, 50}, {403, 50});
        EXPECT_EQ(setup.NeighbourWidth(), 400) << style;
    }
}

TEST(GanttSplitter, AClickWithoutMovementAppliesNothing)
{
    SplitterSetup setup;
    setup.Splitter->SetResizeStyle(rsOnce);
    ResizeCounter resizes(*setup.Neighbour);
    setup.Press({303, 50});
    setup.Release({303, 50});
    // With no movement the once style applies no resize, yet it still reports a final travel of 0.
    EXPECT_EQ(resizes.Count, 0);
    EXPECT_EQ(setup.MovedSplits, QList<float>{0});
}

TEST(GanttSplitter, WithoutANeighbourItOnlyLooksPressed)
{
    SplitterSetup setup;
    setup.Neighbour->hide();
    TKyrVexDockLayout::Apply(&setup.Parent);
    // With the neighbour hidden, the layout puts the splitter at the parent's left edge, so it has
    // no neighbour to resize.
    ASSERT_EQ(setup.Splitter->x(), 0);
    setup.Press({3, 50});
    // The press still counts as mouse-down, so the splitter looks pressed, but no travel is
    // reported and the splitter does not move.
    EXPECT_TRUE(setup.Splitter->IsMouseDown());
    EXPECT_EQ(setup.Splitter->Neighbour(), nullptr);
    setup.Move({60, 50});
    setup.Release({60, 50});
    EXPECT_TRUE(setup.MoveSplits.isEmpty());
    EXPECT_TRUE(setup.MovedSplits.isEmpty());
    EXPECT_EQ(setup.Splitter->x(), 0);
}

TEST(GanttSplitter, ANeighbourHiddenDuringTheDragKeepsTheLastComputedSize)
{
    SplitterSetup setup;
    setup.Splitter->SetResizeStyle(rsOnce);
    setup.Press({303, 50});
    setup.Move({353, 50});
    // Hiding the neighbour after the first move stops further computation. The move to 453 reports
    // nothing, and release applies the 350 worked out before the neighbour was hidden.
    setup.Neighbour->hide();
    setup.Move({453, 50});
    EXPECT_EQ(setup.MoveSplits, QList<float>{50});
    setup.Release({453, 50});
    EXPECT_EQ(setup.NeighbourWidth(), 350);
}

TEST(GanttSplitter, ANeighbourDestroyedDuringTheDragIsForgotten)
{
    SplitterSetup setup;
    setup.Press({303, 50});
    // The neighbour is deleted while the mouse is down; the test expects the splitter to notice
    // this, report no travel and clear its pressed state.
    delete setup.Neighbour;
    setup.Move({353, 50});
    setup.Release({353, 50});
    EXPECT_TRUE(setup.MovedSplits.isEmpty());
    EXPECT_FALSE(setup.Splitter->IsMouseDown());
}

TEST(GanttSplitter, TurningItKeepsItsThickness)
{
    QWidget parent;
    parent.resize(500, 400);
    auto* splitter = new TKyrVexGanttSplitter(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    splitter->resize(6, 400);
    // The 6-pixel thickness carries over to the new axis, and the length comes from the parent:
    // 500 wide when docked top, 400 high when docked right.
    splitter->SetAlign(alTop);
    EXPECT_EQ(splitter->size(), QSize(500, 6));
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitVCursor);
    splitter->SetAlign(alRight);
    EXPECT_EQ(splitter->size(), QSize(6, 400));
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
}

TEST(GanttSplitter, SettersReportRealChangesOnly)
{
    TKyrVexGanttSplitter splitter;
    int changed = 0;
    int appearanceChanged = 0;
    splitter.OnChanged = [&](QObject*) { ++changed; };
    splitter.OnAppearanceChanged = [&](QObject*) { ++appearanceChanged; };
    splitter.SetMinSize(-1);
    // Neither call counts as a change: 20 is the default, and −1 leaves the value unchanged,
    // otherwise setting 20 again would count.
    splitter.SetMinSize(20);
    EXPECT_EQ(changed, 0);
    splitter.SetMinSize(0);
    splitter.SetResizeStyle(rsOnce);
    splitter.SetShowIndicator(false);
    splitter.SetGanttSplitterIndicator(siSquares);
    splitter.SetGanttSplitterIndicator(siSquares);
    // 0, rsOnce, hiding the indicator and siSquares make 4 changes; setting siSquares a second
    // time makes no further change.
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(splitter.MinSize(), 0);

    splitter.Appearance().GanttSplitterFill().SetColor(gcRed);
    splitter.Appearance().SetIndicatorMargin(3);
    EXPECT_EQ(appearanceChanged, 2);
    TKyrVexGanttSplitter other;
    splitter.SetAppearance(other.Appearance());
    // SetAppearance copies every setting from the other splitter, restoring margin 1, but reports
    // only one appearance change.
    EXPECT_EQ(appearanceChanged, 3) << "a copy is one change";
    EXPECT_EQ(splitter.Appearance().IndicatorMargin(), 1);
}

TEST(GanttSplitter, RescalingScalesMinSizeAndTheIndicatorMargin)
{
    TKyrVexGanttSplitter splitter;
    int appearanceChanged = 0;
    splitter.OnAppearanceChanged = [&](QObject*) { ++appearanceChanged; };
    // MinSize scales from 20 to 20 × 3 / 2 = 30, and the margin from 1 to 1.5, which comes out as
    // 2. Both are covered by a single appearance notification.
    splitter.ChangeScale(3, 2);
    EXPECT_FLOAT_EQ(splitter.MinSize(), 30);
    EXPECT_EQ(splitter.Appearance().IndicatorMargin(), 2);
    EXPECT_EQ(appearanceChanged, 1);
}

TEST(GanttSplitter, EachStatePaintsTheBarWithItsOwnColours)
{
    SplitterSetup setup;
    TKyrVexGanttSplitter& splitter = *setup.Splitter;
    const TKyrVexCustomGanttSplitterAppearance& a = splitter.Appearance();
    // Records one paint. The first FillRect is the bar, covering the whole 6 × 200, the first
    // DrawRect is its outline, and the first ellipse is the default circle indicator, or gcNull if
    // none was drawn.
    const auto barColors = [&] {
        const TKyrVexGraphicsRecording recording = KyrVexRecordControl(splitter);
        const auto fills = recording.Filter(Op::FillRect);
        const auto strokes = recording.Filter(Op::DrawRect);
        EXPECT_FALSE(fills.isEmpty());
        EXPECT_FALSE(strokes.isEmpty());
        EXPECT_EQ(fills.first().Rect, QRectF(0, 0, 6, 200));
        const auto ellipses = recording.Filter(Op::FillEllipse);
        return std::tuple(fills.first().Fill.Color, strokes.first().Stroke.Color,
                          ellipses.isEmpty() ? gcNull : ellipses.first().Fill.Color);
    };
    EXPECT_EQ(barColors(), std::tuple(a.GanttSplitterFill().Color(), a.GanttSplitterStroke().Color(),
                                      a.IndicatorFill().Color()));
    // Sending the enter event directly sets the hover state without moving the real cursor.
    QEnterEvent enter(QPointF(3, 50), QPointF(3, 50), QPointF(3, 50));
    QCoreApplication::sendEvent(&splitter, &enter);
    ASSERT_TRUE(splitter.IsMouseHover());
    EXPECT_EQ(barColors(), std::tuple(a.GanttSplitterHoverFill().Color(), a.GanttSplitterHoverStroke().Color(),
                                      a.IndicatorHoverFill().Color()));
    setup.Press({303, 50});
    EXPECT_EQ(barColors(), std::tuple(a.GanttSplitterDownFill().Color(), a.GanttSplitterDownStroke().Color(),
                                      a.IndicatorDownFill().Color()));
    setup.Release({303, 50});
    splitter.SetResizeStyle(rsOnce);
    setup.Press({303, 50});
    EXPECT_EQ(barColors(), std::tuple(a.GanttSplitterHoverFill().Color(), a.GanttSplitterHoverStroke().Color(),
                                      a.IndicatorDownFill().Color()))
        << "in the once style the bar keeps its look; the indicator shows the press";
    setup.Release({303, 50});
}

TEST(GanttSplitter, IndicatorGeometryFollowsItsKindAndTheDocking)
{
    struct Row {
        TKyrVexGanttSplitterIndicator Indicator;
        TKyrVexAlign Align;
        QSize Size;
        Op Kind;
        QList<QRectF> Shapes;
        QRectF EventRect;
    };
    const Row rows[] = {
        // s = min(200 − 2, 6 − 2) = 4, centred in R shrunk by the margin 1.
        {siCircle, alLeft, {6, 200}, Op::FillEllipse, {QRectF(1, 98, 4, 4)}, QRectF(1, 98, 4, 4)},
        {siSquare, alTop, {200, 6}, Op::FillRect, {QRectF(98, 1, 4, 4)}, QRectF(98, 1, 4, 4)},
        // Three copies 4 + 2 apart along the splitter's length, the lower one first.
        {siCircles, alLeft, {6, 200}, Op::FillEllipse,
         {QRectF(1, 92, 4, 4), QRectF(1, 98, 4, 4), QRectF(1, 104, 4, 4)}, QRectF(1, 92, 4, 16)},
        {siSquares, alBottom, {200, 6}, Op::FillRect,
         {QRectF(92, 1, 4, 4), QRectF(98, 1, 4, 4), QRectF(104, 1, 4, 4)}, QRectF(92, 1, 16, 4)},
    };
    for (const Row& row : rows) {
        TKyrVexGanttSplitter splitter;
        splitter.SetAlign(row.Align);
        splitter.resize(row.Size);
        splitter.SetGanttSplitterIndicator(row.Indicator);
        QRectF eventRect;
        int after = 0;
        splitter.OnBeforeDrawIndicator = [&](QObject*, TKyrVexGraphics&, TKyrVexGanttSplitterIndicator,
                                             const QRectF& ARect, TKyrVexGanttSplitterResizeStyle, bool&,
                                             bool&) { eventRect = ARect; };
        splitter.OnAfterDrawIndicator = [&](QObject*, TKyrVexGraphics&, TKyrVexGanttSplitterIndicator, const QRectF&,
                                            TKyrVexGanttSplitterResizeStyle) { ++after; };
        const auto shapes = KyrVexRecordControl(splitter).Filter(row.Kind);
        QList<QRectF> rects;
        for (const auto& shape : shapes)
            rects << shape.Rect;
        if (row.Kind == Op::FillRect)
            rects.removeFirst(); // the bar itself
        EXPECT_EQ(rects, row.Shapes) << row.Indicator;
        EXPECT_EQ(eventRect, row.EventRect) << row.Indicator;
        // The after-draw event fires once for each paint, however many shapes are drawn.
        EXPECT_EQ(after, 1) << row.Indicator;
    }

    TKyrVexGanttSplitter line;
    line.resize(6, 200);
    line.SetGanttSplitterIndicator(siLine);
    const auto lines = KyrVexRecordControl(line).Filter(Op::DrawLine);
    ASSERT_EQ(lines.size(), 1);
    // A 20-pixel line centred on the bar at x 3, drawn from y 110 up to y 90.
    EXPECT_EQ(lines.first().Points, QPolygonF({QPointF(3, 110), QPointF(3, 90)}));

    TKyrVexGanttSplitter image;
    image.resize(20, 200);
    image.SetGanttSplitterIndicator(siImage);
    EXPECT_EQ(KyrVexRecordControl(image).Count(Op::DrawBitmap), 0) << "no picture, nothing drawn";
    QImage picture(8, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    image.Appearance().SetIndicatorBitmap(TKyrVexGraphicsPicture(picture));
    const auto bitmaps = KyrVexRecordControl(image).Filter(Op::DrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1);
    // The 8 × 10 picture is centred: (20 − 8) / 2 = 6 and (200 − 10) / 2 = 95.
    EXPECT_EQ(bitmaps.first().Rect, QRectF(6, 95, 8, 10));
}

TEST(GanttSplitter, IndicatorEventsCanSuppressTheIndicatorOrOnlyItsDrawing)
{
    struct Row {
        const char* Name;
        bool ShowIndicator;
        bool Allow;
        bool DefaultDraw;
        int Befores;
        int Afters;
        qsizetype Ellipses;
    };
    const Row rows[] = {
        {"shown", true, true, true, 1, 1, 1},
        {"not allowed", true, false, true, 1, 0, 0},
        {"own drawing", true, true, false, 1, 1, 0},
        {"hidden", false, true, true, 0, 0, 0},
    };
    for (const Row& row : rows) {
        TKyrVexGanttSplitter splitter;
        splitter.resize(6, 200);
        splitter.SetShowIndicator(row.ShowIndicator);
        int befores = 0;
        int afters = 0;
        splitter.OnBeforeDrawIndicator = [&](QObject*, TKyrVexGraphics&, TKyrVexGanttSplitterIndicator, const QRectF&,
                                             TKyrVexGanttSplitterResizeStyle, bool& AAllow, bool& ADefaultDraw) {
            ++befores;
            AAllow = row.Allow;
            ADefaultDraw = row.DefaultDraw;
        };
        splitter.OnAfterDrawIndicator = [&](QObject*, TKyrVexGraphics&, TKyrVexGanttSplitterIndicator, const QRectF&,
                                            TKyrVexGanttSplitterResizeStyle) { ++afters; };
        const TKyrVexGraphicsRecording recording = KyrVexRecordControl(splitter);
        EXPECT_EQ(befores, row.Befores) << row.Name;
        EXPECT_EQ(afters, row.Afters) << row.Name;
        EXPECT_EQ(recording.Count(Op::FillEllipse), row.Ellipses) << row.Name;
    }
}

// For people to look at: the bar in its three states with each indicator kind, 4× enlarged.
TEST(GanttSplitter, RendersForPeopleToLookAt)
{
    const TKyrVexGanttSplitterIndicator kinds[] = {siCircle, siCircles, siLine, siSquare, siSquares};
    // 5 kinds × 3 states give 15 columns, each 14 pixels wide (a 10-pixel bar plus a gap), scaled
    // 4× like the 60-pixel height.
    QImage sheet(5 * 3 * 14 * 4, 60 * 4, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int column = 0;
    for (const TKyrVexGanttSplitterIndicator kind : kinds) {
        for (int state = 0; state < 3; ++state) {
            SplitterSetup setup;
            TKyrVexGanttSplitter& splitter = *setup.Splitter;
            setup.Parent.resize(600, 60);
            splitter.resize(10, 60);
            TKyrVexDockLayout::Apply(&setup.Parent);
            // Checks that the dock layout kept the 10-pixel width set just above before the image
            // is taken.
            EXPECT_EQ(splitter.size(), QSize(10, 60));
            splitter.SetGanttSplitterIndicator(kind);
            splitter.Appearance().SetIndicatorMargin(2);
            // State 0 is plain, state 1 adds hover, and state 2 adds a press on top of the hover.
            if (state >= 1) {
                QEnterEvent enter(QPointF(3, 30), QPointF(3, 30), QPointF(3, 30));
                QCoreApplication::sendEvent(&splitter, &enter);
            }
            if (state == 2)
                setup.Press(splitter.pos() + QPoint(3, 30));
            const QImage image = KyrVexRenderToImage(splitter);
            // Each 10 × 60 image is stretched 4× into its own column of the sheet.
            painter.drawImage(QRect(column * 14 * 4, 0, 10 * 4, 60 * 4), image);
            if (state == 2)
                setup.Release(splitter.pos() + QPoint(3, 30));
            ++column;
        }
    }
    painter.end();
    const QString file = QDir::current().filePath(QStringLiteral("chart_splitter_states.png"));
    ASSERT_TRUE(sheet.save(file));
}
