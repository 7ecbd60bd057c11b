/*
 * Lays out a parent's docked child controls by cutting strips from a shrinking free rectangle.
 * Apply gathers the visible children whose Align is not alNone, sorts them, and gives each a strip
 * from the parent's contents rectangle, or the whole remainder for alClient. A process-wide set of
 * parents being laid out is kept by an RAII guard, so a nested Apply for the same parent returns
 * at once.
 */
#include "graphics/docklayout.h"

#include "graphics/customcontrol.h"

#include <QSet>

#include <algorithm>

namespace {

// Shared by every parent; holds only those whose Apply is running now.
QSet<const QWidget*>& ApplyingParents()
{
    static QSet<const QWidget*> parents;
    return parents;
}

class TApplyingGuard
{
public:
    explicit TApplyingGuard(const QWidget* AParent)
        : FParent(AParent)
    {
        ApplyingParents().insert(FParent);
    }
    ~TApplyingGuard() { ApplyingParents().remove(FParent); }
    TApplyingGuard(const TApplyingGuard&) = delete;
    TApplyingGuard& operator=(const TApplyingGuard&) = delete;

private:
    const QWidget* FParent;
};

} // namespace

bool TKyrVexDockLayout::IsApplying(const QWidget* AParent)
{
    return ApplyingParents().contains(AParent);
}

void TKyrVexDockLayout::Apply(QWidget* AParent)
{
    if (!AParent || IsApplying(AParent))
        return;
    // The guard removes the parent again on every exit path.
    TApplyingGuard guard(AParent);

    struct TDocked {
        TKyrVexCustomControlBaseCommon* Control;
        int Order;
    };
    QList<TDocked> docked;
    int order = 0;
    // Order counts every child, controls or not, so it records the position in children().
    for (QObject* child : AParent->children()) {
        auto* control = qobject_cast<TKyrVexCustomControlBaseCommon*>(child);
        if (control && control->Align() != alNone && !control->isHidden())
            docked.append({control, order});
        ++order;
    }
    // Bottom and right use negated far edges, so the control nearest that edge sorts first and
    // takes the outermost strip.
    const auto position = [](const TDocked& ADocked) {
        const QRect g = ADocked.Control->geometry();
        switch (ADocked.Control->Align()) {
        case alTop: return g.top();
        case alBottom: return -(g.top() + g.height());
        case alLeft: return g.left();
        case alRight: return -(g.left() + g.width());
        default: return 0;
        }
    };
    // Groups by the numeric Align value, then by position, then by child order.
    std::stable_sort(docked.begin(), docked.end(), [&](const TDocked& A, const TDocked& B) {
        if (A.Control->Align() != B.Control->Align())
            return A.Control->Align() < B.Control->Align();
        if (position(A) != position(B))
            return position(A) < position(B);
        return A.Order < B.Order;
    });

    QRect remaining = AParent->contentsRect();
    for (const TDocked& entry : docked) {
        TKyrVexCustomControlBaseCommon* control = entry.Control;
        const QRect g = control->geometry();
        QRect target;
        switch (control->Align()) {
        case alTop:
            target = QRect(remaining.left(), remaining.top(), remaining.width(), g.height());
            remaining.setTop(remaining.top() + g.height());
            break;
        case alBottom:
            // QRect's bottom is inclusive, hence the +1: with bottom 99 and height 10 the strip
            // starts at 90 and the remainder then ends at 89.
            target = QRect(remaining.left(), remaining.bottom() + 1 - g.height(), remaining.width(), g.height());
            remaining.setBottom(remaining.bottom() - g.height());
            break;
        case alLeft:
            target = QRect(remaining.left(), remaining.top(), g.width(), remaining.height());
            remaining.setLeft(remaining.left() + g.width());
            break;
        case alRight:
            target = QRect(remaining.right() + 1 - g.width(), remaining.top(), g.width(), remaining.height());
            remaining.setRight(remaining.right() - g.width());
            break;
        case alClient:
            // The remainder is not reduced, so several client controls share one rectangle.
            target = remaining;
            break;
        case alNone:
            continue;
        }
        // Once the strips exceed the parent, the remainder goes negative; sizes are clamped to
        // zero.
        target.setWidth(qMax(0, target.width()));
        target.setHeight(qMax(0, target.height()));
        // Unchanged geometry is not set again, so no needless move or resize is issued.
        if (control->geometry() != target)
            control->setGeometry(target);
    }
}
