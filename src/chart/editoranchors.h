// Anchors for controls placed at absolute positions: a control keeps its distance to the
// container's edges it is anchored to. Left and top are always kept; anchored to the
// right as well it stretches, anchored only to the right it moves (likewise for the
// bottom). The distances are taken when the control is added.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class TKyrVexEditorAnchors : public QObject
{
public:
    // Follows the container's resizes; the anchors belong to the container.
    explicit TKyrVexEditorAnchors(QWidget& container);

    // Takes the control's current geometry as its place at the container's current size.
    // Edges may hold Qt::LeftEdge (keep the left distance; without it the control moves
    // with the right edge), Qt::RightEdge and Qt::BottomEdge.
    void Add(QWidget& control, Qt::Edges edges);
    // Places every control for the container's current size.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TAnchor
    {
        QPointer<QWidget> Control;
        Qt::Edges Edges;
        QRect Designed;
        QSize DesignedContainer;
    };

    QWidget& FContainer;
    std::vector<TAnchor> FAnchors;
};
