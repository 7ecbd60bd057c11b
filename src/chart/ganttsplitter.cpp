/*
 * Lets the user resize one docked sibling by dragging the bar, and paints the bar and its
 * indicator. HandleMouseDown finds the neighbour, fixes the upper bound and records the starting
 * size. Each HandleMouseMove passes the pointer to ComputeSplit, which turns the offset from the
 * down point into a clamped size (FNewSize) and a bar offset (FSplit). In the continuous style
 * ApplySize resizes the neighbour at once; in the once style MoveGhost moves the ghost instead.
 * HandleMouseUp applies the last size, raises OnGanttSplitterMoved and clears the drag state, so a
 * later drag starts fresh.
 */
#include "chart/ganttsplitter.h"

#include "chart/ganttsplittercache.h"
#include "graphics/docklayout.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Used with IsHorizontalDrag to pick the siblings that share the drag axis, both in the neighbour
// search and when counting the room other docked controls take.
bool DockedLeftOrRight(TKyrVexAlign AAlign)
{
    return AAlign == alLeft || AAlign == alRight;
}

bool DockedTopOrBottom(TKyrVexAlign AAlign)
{
    return AAlign == alTop || AAlign == alBottom;
}

// Half-open, as the neighbour probe needs: the right and bottom edges are outside.
bool Contains(const QRectF& ARect, QPointF APoint)
{
    return APoint.x() >= ARect.left() && APoint.x() < ARect.right() && APoint.y() >= ARect.top()
           && APoint.y() < ARect.bottom();
}

} // namespace

TKyrVexCustomGanttSplitter::TKyrVexCustomGanttSplitter(QWidget* AParent)
    : TKyrVexCustomControl(AParent)
{
    DisableBackground();
    resize(10, 15);
    // Calls the base setter, so the parent is not relaid out and the size is not squared here.
    // Docked left, the 10 of 10 × 15 is the bar's thickness.
    TKyrVexCustomControl::SetAlign(alLeft);
    // Needed here because the base SetAlign does not set the cursor.
    UpdateCursor();
    // Changes to the look repaint and raise OnAppearanceChanged, not OnChanged.
    FAppearance.OnChange = [this](QObject*) {
        Invalidate();
        DoAppearanceChanged();
    };
}

TKyrVexCustomGanttSplitter::~TKyrVexCustomGanttSplitter()
{
    // Removes a ghost still alive because a drag never got its mouse up.
    DeleteGhost();
}

void TKyrVexCustomGanttSplitter::SetAlign(TKyrVexAlign AValue)
{
    if (AValue == Align())
        return;
    // The thickness survives the turn; the docking then stretches the other dimension.
    const int thickness = std::min(width(), height());
    TKyrVexCustomControl::SetAlign(AValue);
    resize(thickness, thickness);
    // Relays out the siblings at once, so the new side takes effect without waiting for another
    // layout pass.
    TKyrVexDockLayout::Apply(parentWidget());
    UpdateCursor();
}

void TKyrVexCustomGanttSplitter::UpdateCursor()
{
    // Top and bottom bars move vertically; all other alignments get the horizontal split cursor.
    setCursor(DockedTopOrBottom(Align()) ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TKyrVexCustomGanttSplitter::SetMinSize(float AValue)
{
    // A negative value or an unchanged one is dropped silently, without repainting or OnChanged.
    if (AValue < 0 || AValue == FMinSize)
        return;
    FMinSize = AValue;
    Changed();
}

void TKyrVexCustomGanttSplitter::SetResizeStyle(TKyrVexGanttSplitterResizeStyle AValue)
{
    if (FResizeStyle == AValue)
        return;
    FResizeStyle = AValue;
    Changed();
}

void TKyrVexCustomGanttSplitter::SetShowIndicator(bool AValue)
{
    if (FShowIndicator == AValue)
        return;
    FShowIndicator = AValue;
    Changed();
}

void TKyrVexCustomGanttSplitter::SetGanttSplitterIndicator(TKyrVexGanttSplitterIndicator AValue)
{
    if (FGanttSplitterIndicator == AValue)
        return;
    FGanttSplitterIndicator = AValue;
    Changed();
}

// Each Do method is the overridable hook for its event; the base raises the callback only when one
// is set.
void TKyrVexCustomGanttSplitter::DoAppearanceChanged()
{
    if (OnAppearanceChanged)
        OnAppearanceChanged(this);
}

void TKyrVexCustomGanttSplitter::DoAfterDrawIndicator(TKyrVexGraphics& AGraphics,
                                                      TKyrVexGanttSplitterIndicator AIndicator, const QRectF& ARect,
                                                      TKyrVexGanttSplitterResizeStyle AResizeStyle)
{
    if (OnAfterDrawIndicator)
        OnAfterDrawIndicator(this, AGraphics, AIndicator, ARect, AResizeStyle);
}

void TKyrVexCustomGanttSplitter::DoBeforeDrawIndicator(TKyrVexGraphics& AGraphics,
                                                       TKyrVexGanttSplitterIndicator AIndicator, const QRectF& ARect,
                                                       TKyrVexGanttSplitterResizeStyle AResizeStyle, bool& AAllow,
                                                       bool& ADefaultDraw)
{
    // AAllow and ADefaultDraw go by reference, so the handler's answer reaches DrawIndicator.
    if (OnBeforeDrawIndicator)
        OnBeforeDrawIndicator(this, AGraphics, AIndicator, ARect, AResizeStyle, AAllow, ADefaultDraw);
}

void TKyrVexCustomGanttSplitter::DoGanttSplitterMove(TKyrVexGanttSplitterResizeStyle AResizeStyle, QPointF ADownPos,
                                                     QPointF ACurrentPos, float ASplit)
{
    if (OnGanttSplitterMove)
        OnGanttSplitterMove(this, AResizeStyle, ADownPos, ACurrentPos, ASplit);
}

void TKyrVexCustomGanttSplitter::DoGanttSplitterMoved(TKyrVexGanttSplitterResizeStyle AResizeStyle,
                                                      QPointF ADownPos, QPointF ACurrentPos, float ASplit)
{
    if (OnGanttSplitterMoved)
        OnGanttSplitterMoved(this, AResizeStyle, ADownPos, ACurrentPos, ASplit);
}

void TKyrVexCustomGanttSplitter::Changed()
{
    Invalidate();
    if (OnChanged)
        OnChanged(this);
}

void TKyrVexCustomGanttSplitter::Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    // The bar first, so the indicator paints over it.
    DrawGanttSplitter(AGraphics, ARect);
    if (FShowIndicator)
        DrawIndicator(AGraphics, ARect);
}

void TKyrVexCustomGanttSplitter::DrawGanttSplitter(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    // In the once style the bar keeps its look during a drag; the ghost shows the pressed one.
    if (FMouseDown && FResizeStyle == rsContinuous) {
        AGraphics.SetFill(FAppearance.GanttSplitterDownFill());
        AGraphics.SetStroke(FAppearance.GanttSplitterDownStroke());
    } else if (FMouseHover) {
        AGraphics.SetFill(FAppearance.GanttSplitterHoverFill());
        AGraphics.SetStroke(FAppearance.GanttSplitterHoverStroke());
    } else {
        AGraphics.SetFill(FAppearance.GanttSplitterFill());
        AGraphics.SetStroke(FAppearance.GanttSplitterStroke());
    }
    AGraphics.DrawRectangle(ARect);
}

void TKyrVexCustomGanttSplitter::DrawIndicator(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    // Unlike the bar, the indicator takes its pressed look in both resize styles.
    if (FMouseDown) {
        AGraphics.SetFill(FAppearance.IndicatorDownFill());
        AGraphics.SetStroke(FAppearance.IndicatorDownStroke());
    } else if (FMouseHover) {
        AGraphics.SetFill(FAppearance.IndicatorHoverFill());
        AGraphics.SetStroke(FAppearance.IndicatorHoverStroke());
    } else {
        AGraphics.SetFill(FAppearance.IndicatorFill());
        AGraphics.SetStroke(FAppearance.IndicatorStroke());
    }

    const qreal w = ARect.width();
    const qreal h = ARect.height();
    const qreal m = FAppearance.IndicatorMargin();
    // Decides whether the three-shape kinds and the line are laid out along x or along y.
    const bool alongX = DockedTopOrBottom(Align()); // the splitter's length runs along x
    const TKyrVexGanttSplitterIndicator indicator = FGanttSplitterIndicator;

    // The centre square of side s inside R shrunk by m.
    const auto centreSquare = [&](qreal AMinimum) {
        // Example: R is 10 × 100, m is 1, the minimum is 1. Then hs = 98, ws = 8 and s = 8, so the
        // square spans x 1..9 and y 46..54. The minimum keeps a side of at least 1 when the
        // margins eat the whole bar.
        const qreal hs = std::max(h - 2 * m, AMinimum);
        const qreal ws = std::max(w - 2 * m, AMinimum);
        const qreal s = std::min(hs, ws);
        return QRectF(QPointF(ARect.left() + m + (ws - s) / 2, ARect.top() + m + (hs - s) / 2),
                      QPointF(ARect.left() + m + (ws + s) / 2, ARect.top() + m + (hs + s) / 2));
    };
    const auto shape = [&](const QRectF& AShape) {
        // Circle kinds draw ellipses inside the shape's rectangle; square kinds draw the rectangle
        // itself.
        if (indicator == siCircle || indicator == siCircles)
            AGraphics.DrawEllipse(AShape);
        else
            AGraphics.DrawRectangle(AShape);
    };

    // eventRect is what both events receive. paint holds the default drawing, which runs only if
    // the before handler allows it.
    QRectF eventRect;
    std::function<void()> paint;
    switch (indicator) {
    case siCircle:
    case siSquare:
        eventRect = centreSquare(1);
        paint = [&] { shape(eventRect); };
        break;
    case siCircles:
    case siSquares: {
        // No minimum here, so the side follows the shrunk bar directly.
        const QRectF centre = centreSquare(-std::numeric_limits<qreal>::infinity());
        // The gap between shapes is 2 units through ScalePaintValue. With side 8 and a gap that
        // scales to 2, the centres are 10 apart.
        const qreal step = centre.width() + ScalePaintValue(2.0);
        const QPointF offset = alongX ? QPointF(step, 0) : QPointF(0, step);
        // The union of the two outer shapes covers all three, so the events see the whole group.
        eventRect = centre.translated(-offset).united(centre.translated(offset));
        // centre and offset are copied because they go out of scope with the case block, and paint
        // runs after the switch.
        paint = [&, centre, offset] {
            shape(centre.translated(-offset));
            shape(centre);
            shape(centre.translated(offset));
        };
        break;
    }
    case siLine: {
        const qreal v = ScalePaintValue(10.0);
        const QPointF middle(w / 2, h / 2);
        const QPointF half = alongX ? QPointF(v, 0) : QPointF(0, v);
        eventRect = QRectF(middle - half, middle + half);
        // middle and half are copied for the same reason as in the three-shape case.
        paint = [&, middle, half] { AGraphics.DrawLine(middle + half, middle - half); };
        break;
    }
    case siImage: {
        const TKyrVexGraphicsPicture& bitmap = FAppearance.IndicatorBitmap();
        // With no picture, neither event is raised and nothing is drawn.
        if (bitmap.IsEmpty())
            return;
        // Centres the picture by its own size, so a picture larger than the bar gets a negative
        // offset.
        eventRect = QRectF(QPointF((w - bitmap.Width()) / 2, (h - bitmap.Height()) / 2), bitmap.Size());
        paint = [&] { AGraphics.DrawBitmap(eventRect.left(), eventRect.top(), bitmap); };
        break;
    }
    }

    bool allow = true;
    bool defaultDraw = true;
    DoBeforeDrawIndicator(AGraphics, indicator, eventRect, FResizeStyle, allow, defaultDraw);
    // A veto skips both the default painting and the after event.
    if (!allow)
        return;
    // With defaultDraw false, the handler has drawn the indicator itself; the after event is still
    // raised.
    if (defaultDraw)
        paint();
    DoAfterDrawIndicator(AGraphics, indicator, eventRect, FResizeStyle);
}

QWidget* TKyrVexCustomGanttSplitter::FindNeighbour() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect bounds = geometry();
    QPointF probe;
    // The probe sits one pixel past the edge that faces the neighbour. A top-docked bar at y
    // 200..209 probes y 199; a bottom-docked one probes y 210, just past its bottom.
    switch (Align()) {
    case alTop: probe = QPointF(bounds.left(), bounds.top() - 1); break;
    case alBottom: probe = QPointF(bounds.left(), bounds.top() + bounds.height()); break;
    case alLeft: probe = QPointF(bounds.left() - 1, bounds.top()); break;
    case alRight: probe = QPointF(bounds.left() + bounds.width(), bounds.top()); break;
    // Other alignments have no side to resize, so a drag then has no neighbour.
    default: return nullptr;
    }
    // Zero-sized candidates are widened towards the splitter's own side.
    const bool widenBackwards = Align() == alTop || Align() == alLeft;
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<TKyrVexCustomControlBaseCommon*>(child);
        // Skips non-control children, the splitter itself and hidden controls.
        if (!control || control == this || control->isHidden())
            continue;
        // Only a control docked on the drag axis can take the size this drag produces.
        const bool sameAxis = IsHorizontalDrag() ? DockedLeftOrRight(control->Align())
                                                 : DockedTopOrBottom(control->Align());
        if (!sameAxis)
            continue;
        QRectF rect(control->geometry());
        // Example: a left-docked neighbour collapsed to width 0 at x 0, beside a bar at x 0. It is
        // widened to x -1..0, which contains the probe at x -1.
        if (rect.width() == 0)
            rect.adjust(widenBackwards ? -1 : 0, 0, widenBackwards ? 0 : 1, 0);
        if (rect.height() == 0)
            rect.adjust(0, widenBackwards ? -1 : 0, 0, widenBackwards ? 0 : 1);
        // The first match in the parent's child order wins.
        if (Contains(rect, probe))
            return control;
    }
    return nullptr;
}

float TKyrVexCustomGanttSplitter::NeighbourSize() const
{
    // Precondition: FControl is set. It is called only during a drag that found a neighbour.
    return float(IsHorizontalDrag() ? FControl->width() : FControl->height());
}

float TKyrVexCustomGanttSplitter::LargestNeighbourSize() const
{
    const QWidget* parent = parentWidget();
    const bool horizontal = IsHorizontalDrag();
    float docked = 0;
    // The parent exists here, since the function is called only after FindNeighbour found a
    // sibling in it.
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<TKyrVexCustomControlBaseCommon*>(child);
        if (!control || control->isHidden())
            continue;
        // The sum includes the splitter's own thickness and the neighbour, because both are docked
        // on the drag axis.
        if (horizontal && DockedLeftOrRight(control->Align()))
            docked += float(control->width());
        else if (!horizontal && DockedTopOrBottom(control->Align()))
            docked += float(control->height());
    }
    const QRect client = parent->contentsRect();
    // Adding the neighbour back gives the neighbour everything the others leave, less MinSize.
    // Example: client 800, MinSize 20, bar 10, neighbour 200: 800 - 20 - 210 + 200 = 770.
    return float(horizontal ? client.width() : client.height()) - FMinSize - docked + NeighbourSize();
}

void TKyrVexCustomGanttSplitter::ComputeSplit(QPointF APoint)
{
    // The offset of the pointer from the down point along the drag axis; it is 0 at mouse down.
    float split = float(IsHorizontalDrag() ? APoint.x() - FDownPos.x() : APoint.y() - FDownPos.y());
    float size = 0;
    switch (Align()) {
    case alTop:
    // A neighbour on the left or top grows as the pointer moves forward; one on the right or
    // bottom shrinks.
    case alLeft: size = NeighbourSize() + split; break;
    case alBottom:
    case alRight: size = NeighbourSize() - split; break;
    default: break;
    }
    float clamped = size;
    if (clamped < FMinSize)
        clamped = FMinSize;
    if (clamped > FMaxSize)
        clamped = FMaxSize;
    // Pulls the split back by the clamped amount, so the ghost stops at the bound. Example:
    // alLeft, neighbour 200, split -305 gives size -105. This is clamped to 20, and the split
    // becomes -305 + 125 = -180.
    if (clamped != size)
        split += (Align() == alBottom || Align() == alRight) ? size - clamped : clamped - size;
    FNewSize = clamped;
    FSplit = split;
}

void TKyrVexCustomGanttSplitter::ApplySize()
{
    // FOldSize skips resizing when the target has not changed. The QPointer is null if the
    // neighbour was deleted during the drag.
    if (FNewSize != FOldSize && FControl) {
        const int s = int(std::lround(FNewSize));
        const QRect g = FControl->geometry();
        switch (Align()) {
        case alTop: FControl->resize(g.width(), s); break;
        // Bottom and right neighbours keep their far edge. Example: top 300, height 100 (bottom
        // 399), s = 150: the new top is 400 - 150 = 250.
        case alBottom: FControl->setGeometry(g.left(), g.bottom() + 1 - s, g.width(), s); break;
        case alLeft: FControl->resize(s, g.height()); break;
        case alRight: FControl->setGeometry(g.right() + 1 - s, g.top(), s, g.height()); break;
        default: break;
        }
    }
    // Updated even when nothing was applied, so the next compare is against the latest target.
    FOldSize = FNewSize;
}

void TKyrVexCustomGanttSplitter::MoveGhost()
{
    // The continuous style has no ghost.
    if (!FCache)
        return;
    const int split = int(std::lround(FSplit));
    // The ghost shares the splitter's parent, so it is placed at the bar's position shifted by the
    // split along the drag axis.
    if (IsHorizontalDrag())
        FCache->move(x() + split, y());
    else
        FCache->move(x(), y() + split);
}

void TKyrVexCustomGanttSplitter::DeleteGhost()
{
    // QPointer clears itself when the ghost is destroyed, and deleting a null pointer does
    // nothing, so repeated calls are harmless.
    delete FCache.data();
}

void TKyrVexCustomGanttSplitter::HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState, float AX, float AY)
{
    // Only the left button starts a drag. A parent is needed both for the neighbour search and for
    // the ghost.
    if (AButton != mbLeft || !parentWidget())
        return;
    FDownPos = QPointF(AX, AY);
    FControl = FindNeighbour();
    if (FControl) {
        // The upper bound is fixed once per drag, from the layout at mouse down.
        FMaxSize = LargestNeighbourSize();
        // Start from the neighbour's size now, whatever was applied before.
        FOldSize = FNewSize = NeighbourSize();
        // At the down point the split is 0, so this only clamps the starting size into the bounds.
        ComputeSplit(FDownPos);
    }
    // The ghost is shown even with no neighbour; the moves are then ignored and it stays over the
    // bar.
    if (FResizeStyle == rsOnce) {
        if (!FCache)
            FCache = new TKyrVexGanttSplitterCache(parentWidget(), FAppearance);
        // Starts exactly over the bar and is raised above the siblings so it stays visible while
        // moving.
        FCache->setGeometry(geometry());
        FCache->show();
        FCache->raise();
    }
    FMouseDown = true;
    Invalidate();
}

void TKyrVexCustomGanttSplitter::HandleMouseMove(TKyrVexShiftState, float AX, float AY)
{
    // Ignores moves with no drag, with no neighbour, or after the neighbour was hidden.
    if (!FMouseDown || !FControl || FControl->isHidden())
        return;
    const QPointF current(AX, AY);
    ComputeSplit(current);
    // When the parent is too small for MinSize, the minimum wins.
    if (FNewSize <= FMinSize)
        FNewSize = FMinSize;
    // The handler gets the clamped split before the neighbour or the ghost moves.
    DoGanttSplitterMove(FResizeStyle, FDownPos, current, FSplit);
    if (FResizeStyle == rsContinuous)
        ApplySize();
    else
        MoveGhost();
}

void TKyrVexCustomGanttSplitter::HandleMouseUp(TKyrVexMouseButton, TKyrVexShiftState, float AX, float AY)
{
    // In the once style this is where the neighbour is resized; in the continuous style it is
    // usually a no-op. Any button ends the drag.
    if (FControl) {
        ApplySize();
        DoGanttSplitterMoved(FResizeStyle, FDownPos, QPointF(AX, AY), FSplit);
    }
    DeleteGhost();
    FMouseDown = false;
    FControl = nullptr;
    // Back to the "no drag" value that DownPos reports outside a drag.
    FDownPos = QPointF(-1, -1);
    Invalidate();
}

void TKyrVexCustomGanttSplitter::HandleMouseEnter()
{
    FMouseHover = true;
    Invalidate();
}

void TKyrVexCustomGanttSplitter::HandleMouseLeave()
{
    FMouseHover = false;
    Invalidate();
}

void TKyrVexCustomGanttSplitter::ChangeDPIScale(int ANumerator, int ADenominator)
{
    // The base control scales first; the splitter then scales its own values.
    TKyrVexCustomControl::ChangeDPIScale(ANumerator, ADenominator);
    TKyrVexUpdateGuard guard(FAppearance);
    // Example: a 3/2 change turns MinSize 20 into 30. A zero denominator leaves MinSize as it is.
    if (ADenominator != 0)
        SetMinSize(FMinSize * float(ANumerator) / float(ADenominator));
    // The margin is an integer, so it is scaled with KyrVexMulDiv rather than float arithmetic.
    FAppearance.SetIndicatorMargin(KyrVexMulDiv(FAppearance.IndicatorMargin(), ANumerator, ADenominator));
}
