// Task states: named categories with a priority level and colours, kept by the project.
#pragma once

#include "model/gantttaskappearance.h"
#include "model/ownedcollection.h"

#include <QObject>
#include <QString>

#include <functional>

class TKyrVexGanttProject;
class TKyrVexGanttTaskStates;

class TKyrVexGanttTaskState : public TKyrVexCollectionItem
{
public:
    // A new state gets a random colour c and darker progress colours.
    TKyrVexGanttTaskState(TKyrVexGanttTaskStates* collection, TColor randomColor);

    // Copies name, level and colours, then reports.
    void Assign(const TKyrVexGanttTaskState& source);

    QString Name() const { return FName; }
    void SetName(const QString& value);
    int PriorityLevel() const { return FPriorityLevel; }
    void SetPriorityLevel(int value);
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor value);
    TColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(TColor value);
    TColor ProgressFillColor() const { return FProgressFillColor; }
    void SetProgressFillColor(TColor value);
    TColor ProgressStrokeColor() const { return FProgressStrokeColor; }
    void SetProgressStrokeColor(TColor value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int FontHeight() const { return FFontHeight; }
    void SetFontHeight(int value);
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // Free slots for the application; the model never reads them.
    QString DataString;
    QObject* DataObject = nullptr;
    int DataInteger = 0;

private:
    friend class TKyrVexGanttTaskStates;
    template <class V>
    void Store(V& field, V value);
    void Report();

    TKyrVexGanttTaskStates* FCollection;
    int FTag = 0;
    QString FName;
    int FPriorityLevel = 0;
    TColor FProgressFillColor;
    TColor FProgressStrokeColor;
    TColor FFillColor;
    TColor FStrokeColor;
    TColor FFontColor = 4539717;
    int FFontHeight = KyrVexDefaultFontHeight;
};

class TKyrVexGanttTaskStates : public TKyrVexOwnedCollection<TKyrVexGanttTaskState>
{
public:
    // Draws a number in [0, bound); replaceable so that tests get known colours.
    using RandomBounded = std::function<quint32(quint32 bound)>;

    explicit TKyrVexGanttTaskStates(TKyrVexGanttProject* ownerProject = nullptr);

    TKyrVexGanttTaskState* Add();
    TKyrVexGanttTaskState* Insert(int index);
    // The project's tasks drop their reference to the deleted state and resolve again.
    void Delete(int index);
    void Clear();
    void Assign(const TKyrVexGanttTaskStates& source);

    TKyrVexGanttTaskState* AddStateWithStrokeColor(const QString& name, TColor fillColor, TColor strokeColor,
                                                   int priorityLevel, TColor progressFillColor,
                                                   TColor progressStrokeColor);
    TKyrVexGanttTaskState* AddState(const QString& name, TColor color, int priorityLevel, TColor progressColor);

    // First state with that name, ignoring letter case.
    TKyrVexGanttTaskState* GetStateByName(const QString& name) const;
    // First state with that level, else the lowest level (first on a tie); nil when empty.
    TKyrVexGanttTaskState* GetStateByPriorityLevel(int level) const;
    int GetStateIndexByPriorityLevel(int level) const;
    // The display scale changed by numerator/denominator: every font height follows.
    void ChangeScale(int numerator, int denominator);

    TKyrVexGanttProject* OwnerProject() const { return FOwnerProject; }
    void SetRandomSource(RandomBounded source) { FRandom = std::move(source); }

    std::function<void()> OnStateChanged;

protected:
    friend class TKyrVexGanttTaskState;
    virtual void DoStateChanged();

private:
    TColor RandomColor() const;
    void StatesRemoved();

    TKyrVexGanttProject* FOwnerProject;
    RandomBounded FRandom;
};
