/*
 * Keeps absolutely placed controls in step with their container. Add records each control's
 * rectangle together with the container's size at that moment, and the event filter calls Apply on
 * every container resize. Apply always works from that recorded pair, never from the control's
 * current geometry, so repeated resizes cannot drift.
 */
#include "chart/editoranchors.h"

#include <QEvent>

#include <algorithm>

TKyrVexEditorAnchors::TKyrVexEditorAnchors(QWidget& container)
    : QObject(&container)
    , FContainer(container)
{
    container.installEventFilter(this);
}

void TKyrVexEditorAnchors::Add(QWidget& control, Qt::Edges edges)
{
    FAnchors.push_back({&control, edges, control.geometry(), FContainer.size()});
}

void TKyrVexEditorAnchors::Apply()
{
    for (const TAnchor& anchor : FAnchors) {
        // A control deleted since Add leaves a null guarded pointer and is skipped.
        if (!anchor.Control)
            continue;
        // Offsets are taken from the designed size. A container grown from 400 to 500 wide gives
        // dx = 100, so a right-only control moves 100 and a left-and-right one grows 100 wider,
        // never below zero.
        const int dx = FContainer.width() - anchor.DesignedContainer.width();
        const int dy = FContainer.height() - anchor.DesignedContainer.height();
        QRect place = anchor.Designed;
        if (anchor.Edges & Qt::RightEdge) {
            if (anchor.Edges & Qt::LeftEdge)
                place.setWidth(std::max(0, place.width() + dx));
            else
                place.translate(dx, 0);
        }
        // Bottom anchoring always stretches the height; nothing here moves a control down.
        if (anchor.Edges & Qt::BottomEdge)
            place.setHeight(std::max(0, place.height() + dy));
        anchor.Control->setGeometry(place);
    }
}

bool TKyrVexEditorAnchors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FContainer && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}
