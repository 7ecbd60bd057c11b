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

    // Copies name, level, fills, strokes and font, then reports.
    void Assign(const TKyrVexGanttTaskState& source);

    QString Name() const { return FName; }
    void SetName(const QString& value);
    int PriorityLevel() const { return FPriorityLevel; }
    void SetPriorityLevel(int value);
    const TKyrVexFillValue& Fill() const { return FFill; }
    void SetFill(const TKyrVexFillValue& value);
    const TKyrVexStrokeValue& Stroke() const { return FStroke; }
    void SetStroke(const TKyrVexStrokeValue& value);
    const TKyrVexFillValue& ProgressFill() const { return FProgressFill; }
    void SetProgressFill(const TKyrVexFillValue& value);
    const TKyrVexStrokeValue& ProgressStroke() const { return FProgressStroke; }
    void SetProgressStroke(const TKyrVexStrokeValue& value);
    const TKyrVexFontValue& Font() const { return FFont; }
    void SetFont(const TKyrVexFontValue& value);

    TColor FillColor() const { return FFill.Color; }
    void SetFillColor(TColor value);
    TColor StrokeColor() const { return FStroke.Color; }
    void SetStrokeColor(TColor value);
    TColor ProgressFillColor() const { return FProgressFill.Color; }
    void SetProgressFillColor(TColor value);
    TColor ProgressStrokeColor() const { return FProgressStroke.Color; }
    void SetProgressStrokeColor(TColor value);
    TColor FontColor() const { return FFont.Color; }
    void SetFontColor(TColor value);
    // Character height in pixels.
    int FontHeight() const { return FFont.CharacterHeight(); }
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
    void Store(V& field, const V& value);
    void Report();
    // Name, level and look without a report.
    void CopyFrom(const TKyrVexGanttTaskState& source);

    TKyrVexGanttTaskStates* FCollection;
    int FTag = 0;
    QString FName;
    int FPriorityLevel = 0;
    TKyrVexFillValue FProgressFill;
    TKyrVexStrokeValue FProgressStroke;
    TKyrVexFillValue FFill;
    TKyrVexStrokeValue FStroke;
    TKyrVexFontValue FFont = KyrVexDefaultTaskFont();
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
