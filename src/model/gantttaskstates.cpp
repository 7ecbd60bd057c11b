#include "model/gantttaskstates.h"

#include "model/ganttproject.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

int Channel(TColor color, int shift)
{
    return (color >> shift) & 0xFF;
}

// Each channel reduced twice by channel * 10 / 255, rounded, never below 0.
TColor Darker(TColor color)
{
    TColor result = 0;
    for (const int shift : {0, 8, 16}) {
        int channel = Channel(color, shift);
        for (int step = 0; step < 2; ++step)
            channel = std::max(0, channel - int(std::nearbyint(channel * 10.0 / 255.0)));
        result |= channel << shift;
    }
    return result;
}

} // namespace

TKyrVexGanttTaskState::TKyrVexGanttTaskState(TKyrVexGanttTaskStates* collection, TColor randomColor)
    : FCollection(collection)
    , FProgressFillColor(Darker(randomColor))
    , FProgressStrokeColor(Darker(randomColor))
    , FFillColor(randomColor)
    , FStrokeColor(randomColor)
{
}

void TKyrVexGanttTaskState::Assign(const TKyrVexGanttTaskState& source)
{
    FName = source.FName;
    FPriorityLevel = source.FPriorityLevel;
    FFillColor = source.FFillColor;
    FStrokeColor = source.FStrokeColor;
    FProgressFillColor = source.FProgressFillColor;
    FProgressStrokeColor = source.FProgressStrokeColor;
    FFontColor = source.FFontColor;
    FFontHeight = source.FFontHeight;
    Report();
}

template <class V>
void TKyrVexGanttTaskState::Store(V& field, V value)
{
    if (field == value)
        return;
    field = value;
    Report();
}

void TKyrVexGanttTaskState::SetName(const QString& value) { Store(FName, value); }
void TKyrVexGanttTaskState::SetPriorityLevel(int value) { Store(FPriorityLevel, value); }
void TKyrVexGanttTaskState::SetFillColor(TColor value) { Store(FFillColor, value); }
void TKyrVexGanttTaskState::SetStrokeColor(TColor value) { Store(FStrokeColor, value); }
void TKyrVexGanttTaskState::SetProgressFillColor(TColor value) { Store(FProgressFillColor, value); }
void TKyrVexGanttTaskState::SetProgressStrokeColor(TColor value) { Store(FProgressStrokeColor, value); }
void TKyrVexGanttTaskState::SetFontColor(TColor value) { Store(FFontColor, value); }
void TKyrVexGanttTaskState::SetFontHeight(int value) { Store(FFontHeight, value); }

void TKyrVexGanttTaskState::Report()
{
    if (FCollection)
        FCollection->DoStateChanged();
}

TKyrVexGanttTaskStates::TKyrVexGanttTaskStates(TKyrVexGanttProject* ownerProject)
    : FOwnerProject(ownerProject)
{
}

TColor TKyrVexGanttTaskStates::RandomColor() const
{
    auto draw = [this] { return int(FRandom ? FRandom(255) % 255 : QRandomGenerator::global()->bounded(255)); };
    const int red = draw();
    const int green = draw();
    const int blue = draw();
    return KyrVexRGB(red, green, blue);
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::Add()
{
    return AppendItem(std::make_unique<TKyrVexGanttTaskState>(this, RandomColor()));
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::Insert(int index)
{
    return InsertItem(index, std::make_unique<TKyrVexGanttTaskState>(this, RandomColor()));
}

void TKyrVexGanttTaskStates::StatesRemoved()
{
    if (FOwnerProject)
        FOwnerProject->DropTaskStateReferences();
}

void TKyrVexGanttTaskStates::Delete(int index)
{
    const std::unique_ptr<TKyrVexGanttTaskState> state = TakeItem(index);
    if (!state)
        return;
    StatesRemoved();
    DoStateChanged();
}

void TKyrVexGanttTaskStates::Clear()
{
    if (Count() == 0)
        return;
    const auto states = TakeAll();
    StatesRemoved();
    DoStateChanged();
}

void TKyrVexGanttTaskStates::Assign(const TKyrVexGanttTaskStates& source)
{
    if (&source == this)
        return;
    const auto old = TakeAll();
    for (const TKyrVexGanttTaskState* state : source) {
        TKyrVexGanttTaskState* copy = Add();
        copy->FName = state->FName;
        copy->FPriorityLevel = state->FPriorityLevel;
        copy->FFillColor = state->FFillColor;
        copy->FStrokeColor = state->FStrokeColor;
        copy->FProgressFillColor = state->FProgressFillColor;
        copy->FProgressStrokeColor = state->FProgressStrokeColor;
        copy->FFontColor = state->FFontColor;
        copy->FFontHeight = state->FFontHeight;
    }
    StatesRemoved();
    DoStateChanged();
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::AddStateWithStrokeColor(const QString& name, TColor fillColor,
                                                                       TColor strokeColor, int priorityLevel,
                                                                       TColor progressFillColor,
                                                                       TColor progressStrokeColor)
{
    TKyrVexGanttTaskState* state = Add();
    state->FName = name;
    state->FFillColor = fillColor;
    state->FStrokeColor = strokeColor;
    state->FPriorityLevel = priorityLevel;
    state->FProgressFillColor = progressFillColor;
    state->FProgressStrokeColor = progressStrokeColor;
    return state;
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::AddState(const QString& name, TColor color, int priorityLevel,
                                                        TColor progressColor)
{
    return AddStateWithStrokeColor(name, color, color, priorityLevel, progressColor, progressColor);
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::GetStateByName(const QString& name) const
{
    for (TKyrVexGanttTaskState* state : *this) {
        if (QString::compare(state->Name(), name, Qt::CaseInsensitive) == 0)
            return state;
    }
    return nullptr;
}

int TKyrVexGanttTaskStates::GetStateIndexByPriorityLevel(int level) const
{
    int lowest = -1;
    for (const TKyrVexGanttTaskState* state : *this) {
        if (state->PriorityLevel() == level)
            return state->Index();
        if (lowest < 0 || state->PriorityLevel() < Items(lowest)->PriorityLevel())
            lowest = state->Index();
    }
    return lowest;
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::GetStateByPriorityLevel(int level) const
{
    return Items(GetStateIndexByPriorityLevel(level));
}

void TKyrVexGanttTaskStates::ChangeScale(int numerator, int denominator)
{
    for (TKyrVexGanttTaskState* state : *this)
        state->FFontHeight = KyrVexMulDiv(state->FFontHeight, numerator, denominator);
    if (Count() > 0)
        DoStateChanged();
}

void TKyrVexGanttTaskStates::DoStateChanged()
{
    if (OnStateChanged)
        OnStateChanged();
}
