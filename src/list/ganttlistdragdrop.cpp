// Reorder and drag and drop. A press on a selected node picks it up: with drag and
// drop on, the platform's drag runs at once; with reorder on, a picture of the row
// (drawn by the row painter) follows the pointer, auto-scrolls beyond the content
// edges, and the release moves the node onto the position of the row under it.
//
// Drag over and drop are plain steps that the platform's events call; the target
// reads the drag node from the source list. A node is never moved or copied into its
// own subtree, and the after-events get the nodes' entries as they are after the move.

#include "list/ganttlist.h"

#include "graphics/graphicscolor.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

// A press that moves less than this stays a click.
constexpr double ReorderThreshold = 3;
const QString DragMimeType = QStringLiteral("application/x-kyrvex-ganttlist-node");

// Whether target lies in node's subtree (node itself excluded); both of one list.
bool InSubtree(const TKyrVexGanttListVirtualNode* target, const TKyrVexGanttListVirtualNode& node)
{
    return target && target->Row > node.Row && target->Row <= node.Row + node.TotalChildren;
}

// Appends a detached copy of node (with its subtree) to nodes at index.
TKyrVexGanttListNode& AdoptCopy(const TKyrVexGanttListNode& node, TKyrVexGanttListNodes& nodes, int index)
{
    TKyrVexGanttListNodes scratch(nullptr, nullptr);
    scratch.Add().Assign(node);
    return nodes.Adopt(scratch.Extract(0), std::clamp(index, 0, nodes.Count()));
}

} // namespace

TKyrVexGanttListVirtualNode* TKyrVexCustomGanttList::DragNode() const
{
    return StructureChangedSince(FDragGeneration) ? nullptr : FDragNode;
}

void TKyrVexCustomGanttList::ClearDragState()
{
    const bool hidden = FDragModeStarted;
    FDragTimer.stop();
    FDragBitmap.reset();
    FDragNode = nullptr;
    FReorderMode = FReorderMoved = FDragMode = FDragModeStarted = false;
    if (hidden)
        update(); // the dragged row is drawn again
}

// ---------------------------------------------------------------- press

bool TKyrVexCustomGanttList::StartDragOrReorder(TKyrVexShiftState shift, float x, float y)
{
    ClearDragState();
    VirtualNode* node = FDownNode;
    if (!node || !IsVirtualNodeSelected(node))
        return false;
    FDragNode = node;
    FDragGeneration = Structure().Generation();
    const bool plain = !FDblClicked && !shift.testFlag(ssCtrl) && !shift.testFlag(ssShift) && !XYToNodeExpand(*node, x, y)
                       && !XYToNodeExtra(*node, x, y) && !XYToNodeTitleExtra(*node, x, y) && !XYToNodeCheck(*node, x, y).ANode;
    if (!plain)
        return false;
    if (FInteraction.DragDropMode() != TKyrVexGanttListDragDropMode::tdmNone) {
        FDragMode = FDragModeStarted = true;
        update();
        QPointer<QDrag> drag = new QDrag(this);
        auto* data = new QMimeData; // owned by the drag
        data->setData(DragMimeType, NodesText({node}, true).toUtf8());
        drag->setMimeData(data);
        if (node->Cache)
            drag->setPixmap(RowPixmap(*node->Cache));
        ExecDrag(*drag);
        if (drag)
            drag->deleteLater();
        // The drag swallowed the release: the gesture ends here.
        ClearDragState();
        return true;
    }
    if (FInteraction.Reorder() && node->Cache) {
        FReorderMode = true;
        FDragRow = node->Row;
        FDragY = y;
        const QRectF rect = node->Cache->DrawRect;
        const double scale = ResourceScaleFactor();
        FDragBitmap = std::make_unique<QLabel>(this);
        FDragBitmap->setAttribute(Qt::WA_TransparentForMouseEvents);
        FDragBitmap->setPixmap(RowPixmap(*node->Cache));
        FDragBitmap->setGeometry(QRectF(rect.topLeft() / scale, rect.size() / scale).toRect());
        FDragBitmap->show();
        FSaveDragY = FDragBitmap->y();
    }
    return false;
}

Qt::DropAction TKyrVexCustomGanttList::ExecDrag(QDrag& drag)
{
    const bool copy = FInteraction.DragDropMode() == TKyrVexGanttListDragDropMode::tdmCopy;
    return drag.exec(Qt::MoveAction | Qt::CopyAction, copy ? Qt::CopyAction : Qt::MoveAction);
}

QPixmap TKyrVexCustomGanttList::RowPixmap(const TKyrVexGanttListCacheItem& item)
{
    const qreal ratio = devicePixelRatioF();
    const QRectF rect = item.DrawRect;
    QImage image((rect.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(KyrVexToQColor(Color()));
    QPainter painter(&image);
    painter.translate(-rect.topLeft());
    {
        TKyrVexGraphics g(painter, NativeCanvas());
        DrawRow(g, item);
    }
    // A frame tells the lifted row from the rows beneath it.
    painter.resetTransform();
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawRect(QRectF(QPointF(0.5, 0.5), rect.size() - QSizeF(1, 1)));
    return QPixmap::fromImage(image);
}

// ---------------------------------------------------------------- reorder

void TKyrVexCustomGanttList::MoveReorderImage(float y)
{
    if (std::abs(y - FMouseY) > ReorderThreshold)
        FReorderMoved = true;
    const QRectF content = GetContentRect();
    const double top = y - FDragY + FSaveDragY;
    const double lowest = content.bottom() - FDragBitmap->height();
    FSaveDragY = top;
    const bool pinned = top > lowest || top < content.top();
    // Pinned to the edge, the timer scrolls while the pointer stays beyond it.
    FDragBitmap->move(FDragBitmap->x(), int(std::lround(pinned ? (top < content.top() ? content.top() : lowest) : top)));
    if (pinned)
        FDragTimer.start();
    else
        FDragTimer.stop();
    // The row under the picture's top edge, where auto-scrolling goes on from.
    if (const VirtualNode* under = XYToNode(float(content.center().x()), float(FDragBitmap->y() + 1)))
        FDragRow = under->Row;
    FDragY = y;
}

void TKyrVexCustomGanttList::DragTimerTick()
{
    if (!FReorderMode) {
        FDragTimer.stop();
        return;
    }
    const QRectF content = GetContentRect();
    const bool up = FDragY <= content.top();
    if (!up && FDragY < content.bottom())
        return;
    // Visible rows, so that a collapsed subtree does not hold the scroll for many ticks.
    const VirtualNode* current = GetNodeForRow(FDragRow);
    int visIndex = current ? GetVisIndexOfVirtualNode(*current) : -1;
    if (visIndex < 0)
        visIndex = Structure().GetFirstVisIndexFromStructRow(FDragRow);
    VirtualNode* next = GetVisibleVirtualNodeAt(visIndex + (up ? -1 : 1));
    if (!next)
        return;
    FDragRow = next->Row;
    ScrollToVirtualNode(*next, false, up ? TKyrVexGanttListNodeScrollPosition::tvnspTop
                                         : TKyrVexGanttListNodeScrollPosition::tvnspBottom);
}

bool TKyrVexCustomGanttList::FinishReorder(float x, float y)
{
    FDragTimer.stop();
    if (!FReorderMode || !FReorderMoved) {
        ClearDragState();
        return false;
    }
    VirtualNode* from = DragNode();
    VirtualNode* to = XYToNode(x, y);
    ClearDragState();
    if (OnCustomReorder) {
        Raise(OnCustomReorder, from, to);
        return true;
    }
    if (!from || !to || from == to || !from->Node || !to->Node)
        return true;
    TKyrVexGanttListNode* moved = from->Node;
    TKyrVexGanttListNode* target = to->Node;
    const bool sameLevel = from->Level == to->Level;
    const int generation = Structure().Generation();
    bool allow = true;
    Raise(OnBeforeReorderNode, from, to, allow);
    if (!allow || StructureChangedSince(generation))
        return true;
    if (sameLevel) {
        MoveNode(moved, target->ParentCollectionNode(), target->Index());
        // The move made a new entry, which is not selected: it stays the selected and focused one.
        SelectVirtualNode(moved->VirtualNode);
    }
    // Handed out as they are now, not the entries the move freed.
    Raise(OnAfterReorderNode, moved->VirtualNode, target->VirtualNode);
    return true;
}

// ---------------------------------------------------------------- drag and drop

void TKyrVexCustomGanttList::HandleDragOver(QObject* source, QPointF point, bool& accept)
{
    accept = DragOverFrom(source, point);
}

void TKyrVexCustomGanttList::HandleDragDrop(QObject* source, QPointF point)
{
    DropFrom(source, point);
}

bool TKyrVexCustomGanttList::DragOverFrom(QObject* source, QPointF point)
{
    bool accept = false;
    if (OnCustomDragOver) {
        Raise(OnCustomDragOver, source, accept, point);
    } else {
        const auto* from = qobject_cast<TKyrVexCustomGanttList*>(source);
        const VirtualNode* dragged = from ? from->DragNode() : nullptr;
        accept = FInteraction.DragDropMode() != TKyrVexGanttListDragDropMode::tdmNone && dragged
                 && GetContentRect().contains(point)
                 && !(from == this && InSubtree(XYToNode(float(point.x()), float(point.y())), *dragged));
    }
    FAccepted = accept;
    return accept;
}

void TKyrVexCustomGanttList::DropFrom(QObject* source, QPointF point)
{
    if (OnCustomDragDrop) {
        Raise(OnCustomDragDrop, source, point);
        return;
    }
    auto* from = qobject_cast<TKyrVexCustomGanttList*>(source);
    if (!FAccepted || !from)
        return;
    const TKyrVexGanttListDragDropMode mode = from->Interaction().DragDropMode();
    VirtualNode* dragged = from->DragNode();
    if (mode == TKyrVexGanttListDragDropMode::tdmNone || !dragged || !dragged->Node)
        return;
    VirtualNode* to = XYToNode(float(point.x()), float(point.y()));
    if (to == dragged || !GetContentRect().contains(point) || (from == this && InSubtree(to, *dragged)))
        return;
    TKyrVexGanttListNode* node = dragged->Node;
    TKyrVexGanttListNode* target = to ? to->Node : nullptr;
    const int generation = Structure().Generation();
    bool allow = true;
    Raise(OnBeforeDropNode, dragged, to, allow);
    if (!allow || StructureChangedSince(generation) || from->DragNode() != dragged)
        return;
    const bool move = mode == TKyrVexGanttListDragDropMode::tdmMove;
    TKyrVexGanttListNode* dropped = node;
    {
        const TKyrVexGanttListUpdateGuard targetUpdate(*this);
        const TKyrVexGanttListUpdateGuard sourceUpdate(*from);
        if (target) {
            const int index = target->Index();
            if (!move)
                dropped = &AdoptCopy(*node, target->Nodes(), index);
            else if (from == this)
                MoveNode(node, target, index);
            else
                target->Nodes().Adopt(node->Collection()->Extract(node->Index()), std::clamp(index, 0, target->Nodes().Count()));
        } else if (!to) {
            dropped = &Nodes().Add();
            dropped->Assign(*node);
            if (move)
                from->RemoveNode(node);
        }
        from->FDragNode = nullptr;
    }
    if (dropped->GanttList() == this && dropped->VirtualNode)
        SelectVirtualNode(dropped->VirtualNode);
    Raise(OnAfterDropNode, dropped->VirtualNode, target ? target->VirtualNode : nullptr);
}
