/*
 * A task state holds a name, a priority level and a look made of fill, stroke, progress fill,
 * progress stroke and font. Each setter stores a value only when it differs and then reports to
 * the collection, which calls OnStateChanged. A new state gets a random base color, and its
 * progress colors are a darker form of that color. Deleting, clearing or assigning states first
 * makes the project drop task references to states, then reports once. Delete and Clear keep the
 * removed objects alive until after those calls.
 */
#include "model/gantttaskstates.h"

#include "model/ganttproject.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

int Channel(TColor color, int shift)
{
    // This extracts one 8-bit channel. RandomColor puts red at shift 0, green at shift 8 and blue
    // at shift 16.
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
        // Only the three channels are rebuilt, so any bits above bit 23 of the input are dropped.
        result |= channel << shift;
    }
    return result;
}

} // namespace

// The fill and stroke both take the random color, and both progress colors take its darker form.
TKyrVexGanttTaskState::TKyrVexGanttTaskState(TKyrVexGanttTaskStates* collection, TColor randomColor)
    : FCollection(collection)
    , FProgressFill{.Color = Darker(randomColor)}
    , FProgressStroke{.Color = Darker(randomColor)}
    , FFill{.Color = randomColor}
    , FStroke{.Color = randomColor}
{
}

void TKyrVexGanttTaskState::Assign(const TKyrVexGanttTaskState& source)
{
    CopyFrom(source);
    // Assign always reports, even when nothing differed. CopyFrom alone reports nothing.
    Report();
}

void TKyrVexGanttTaskState::CopyFrom(const TKyrVexGanttTaskState& source)
{
    FName = source.FName;
    FPriorityLevel = source.FPriorityLevel;
    FFill = source.FFill;
    FStroke = source.FStroke;
    FProgressFill = source.FProgressFill;
    FProgressStroke = source.FProgressStroke;
    FFont = source.FFont;
}

template <class V>
void TKyrVexGanttTaskState::Store(V& field, const V& value)
{
    // Any field type used here must support ==. An equal value neither writes nor reports.
    if (field == value)
        return;
    field = value;
    Report();
}

void TKyrVexGanttTaskState::SetName(const QString& value) { Store(FName, value); }
void TKyrVexGanttTaskState::SetPriorityLevel(int value) { Store(FPriorityLevel, value); }
void TKyrVexGanttTaskState::SetFill(const TKyrVexFillValue& value) { Store(FFill, value); }
void TKyrVexGanttTaskState::SetStroke(const TKyrVexStrokeValue& value) { Store(FStroke, value); }
void TKyrVexGanttTaskState::SetProgressFill(const TKyrVexFillValue& value) { Store(FProgressFill, value); }
void TKyrVexGanttTaskState::SetProgressStroke(const TKyrVexStrokeValue& value) { Store(FProgressStroke, value); }
void TKyrVexGanttTaskState::SetFont(const TKyrVexFontValue& value) { Store(FFont, value); }
void TKyrVexGanttTaskState::SetFillColor(TColor value) { Store(FFill.Color, value); }
void TKyrVexGanttTaskState::SetStrokeColor(TColor value) { Store(FStroke.Color, value); }
void TKyrVexGanttTaskState::SetProgressFillColor(TColor value) { Store(FProgressFill.Color, value); }
void TKyrVexGanttTaskState::SetProgressStrokeColor(TColor value) { Store(FProgressStroke.Color, value); }
void TKyrVexGanttTaskState::SetFontColor(TColor value) { Store(FFont.Color, value); }

void TKyrVexGanttTaskState::SetFontHeight(int value)
{
    // The whole font is compared, so a height that leaves the font unchanged sends no report.
    TKyrVexFontValue font = FFont;
    font.SetCharacterHeight(value);
    Store(FFont, font);
}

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
    // Both sources give channels from 0 to 254. The injected FRandom result is reduced modulo 255,
    // and bounded(255) excludes 255. So no channel is ever 255.
    auto draw = [this] { return int(FRandom ? FRandom(255) % 255 : QRandomGenerator::global()->bounded(255)); };
    const int red = draw();
    const int green = draw();
    const int blue = draw();
    return red | (green << 8) | (blue << 16);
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
    // The taken state stays alive until the function returns, after the project has dropped its
    // references and the change has been reported.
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
    // The old states stay alive until the end of Assign. Each copy's random colors from Add are
    // overwritten by CopyFrom, and the whole Assign makes one report.
    const auto old = TakeAll();
    for (const TKyrVexGanttTaskState* state : source) {
        TKyrVexGanttTaskState* copy = Add();
        copy->CopyFrom(*state);
    }
    StatesRemoved();
    DoStateChanged();
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::AddStateWithStrokeColor(const QString& name, TColor fillColor,
                                                                       TColor strokeColor, int priorityLevel,
                                                                       TColor progressFillColor,
                                                                       TColor progressStrokeColor)
{
    // The fields are written directly, so this add reports nothing, and the font keeps the value
    // from Add.
    TKyrVexGanttTaskState* state = Add();
    state->FName = name;
    state->FFill.Color = fillColor;
    state->FStroke.Color = strokeColor;
    state->FPriorityLevel = priorityLevel;
    state->FProgressFill.Color = progressFillColor;
    state->FProgressStroke.Color = progressStrokeColor;
    return state;
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::AddState(const QString& name, TColor color, int priorityLevel,
                                                        TColor progressColor)
{
    // One color serves as both fill and stroke, and one serves as both progress colors.
    return AddStateWithStrokeColor(name, color, color, priorityLevel, progressColor, progressColor);
}

TKyrVexGanttTaskState* TKyrVexGanttTaskStates::GetStateByName(const QString& name) const
{
    for (TKyrVexGanttTaskState* state : *this) {
        // The first name that matches in list order wins, ignoring case.
        if (QString::compare(state->Name(), name, Qt::CaseInsensitive) == 0)
            return state;
    }
    return nullptr;
}

int TKyrVexGanttTaskStates::GetStateIndexByPriorityLevel(int level) const
{
    // An exact level returns the first state that has it. Otherwise the first state with the
    // lowest level is returned, and -1 if the list is empty. For example, with levels [3,1,1] a
    // request for 2 gives index 1.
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
        state->FFont.SetCharacterHeight(KyrVexMulDiv(state->FFont.CharacterHeight(), numerator, denominator));
    if (Count() > 0)
        DoStateChanged();
}

void TKyrVexGanttTaskStates::DoStateChanged()
{
    if (OnStateChanged)
        OnStateChanged();
}
