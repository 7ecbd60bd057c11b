// Change notification shared by fill, stroke and font: setters compare, store
// and raise OnChanged unless an update bracket is open; EndUpdate raises once.
#pragma once

#include "graphics/graphicstypes.h"

#include <QObject>

class TKyrVexGraphicsObject : public QObject
{
    Q_OBJECT
public:
    explicit TKyrVexGraphicsObject(QObject* AParent = nullptr)
        : QObject(AParent)
    {
    }

    TKyrVexNotifyEvent OnChanged;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate()
    {
        if (FUpdateCount > 0 && --FUpdateCount == 0)
            Changed();
    }
    int UpdateCount() const { return FUpdateCount; }

protected:
    void Changed()
    {
        if (FUpdateCount == 0 && OnChanged)
            OnChanged(this);
    }

    template <typename T>
    void SetValue(T& AField, const T& AValue)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        Changed();
    }

private:
    int FUpdateCount = 0;
};

// Keeps an object's update bracket open for a scope.
template <typename TObject>
class TKyrVexUpdateGuard
{
public:
    explicit TKyrVexUpdateGuard(TObject& AObject)
        : FObject(AObject)
    {
        FObject.BeginUpdate();
    }
    ~TKyrVexUpdateGuard() { FObject.EndUpdate(); }
    TKyrVexUpdateGuard(const TKyrVexUpdateGuard&) = delete;
    TKyrVexUpdateGuard& operator=(const TKyrVexUpdateGuard&) = delete;

private:
    TObject& FObject;
};
