// Base of the chart's option and appearance objects and of the splitter's appearance:
// plain persistent values behind one change notification. Setters compare, store and
// report; an update bracket (BeginUpdate/EndUpdate, or TKyrVexUpdateGuard) collects every
// report inside it into one raise at the closing EndUpdate, so that an Assign or a
// rescale repaints the chart once.
//
// Fills, strokes, fonts and nested option objects the object owns are watched: their own
// notification counts as a change of the object. The subclass names the notification.
#pragma once

#include "graphics/graphicsobject.h"

#include <QObject>

#include <initializer_list>

// Getter pair and copying setter of an owned fill, stroke or font.
#define KYRVEX_GANTT_OWNED(Type, Name, SourceType)                  \
    Type& Name() { return F##Name; }                                \
    const Type& Name() const { return F##Name; }                    \
    void Set##Name(const SourceType& AValue) { F##Name.Assign(AValue); }

class TKyrVexGanttPersistent : public QObject
{
public:
    explicit TKyrVexGanttPersistent(QObject* AParent = nullptr) : QObject(AParent) {}

    void BeginUpdate() { ++FUpdateCount; }
    // The EndUpdate that closes the bracket reports once when anything changed inside.
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    // Reports a change: raised at once outside a bracket, else kept for its EndUpdate.
    void Changed();
    // The raiser of the subclass's notification.
    virtual void DoChanged() = 0;

    // Stores a different value and reports it; true when it changed.
    template <typename T>
    bool Store(T& AField, const T& AValue)
    {
        if (AField == AValue)
            return false;
        AField = AValue;
        Changed();
        return true;
    }

    // Binds the notification of owned drawing objects to this object's change report.
    void Watch(std::initializer_list<TKyrVexGraphicsObject*> AObjects);

private:
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

// The option objects of the chart, each with OnChanged.
class TKyrVexGanttOptionsObject : public TKyrVexGanttPersistent
{
public:
    using TKyrVexGanttPersistent::TKyrVexGanttPersistent;

    TKyrVexNotifyEvent OnChanged;

protected:
    void DoChanged() override
    {
        if (OnChanged)
            OnChanged(this);
    }
    // Binds an owned option object's OnChanged to this object's change report.
    void Watch(TKyrVexGanttOptionsObject& AObject)
    {
        AObject.OnChanged = [this](QObject*) { Changed(); };
    }
    using TKyrVexGanttPersistent::Watch;
};
