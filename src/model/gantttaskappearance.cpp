/*
 * Implements a task bar's look as one copy-on-write Look record held through QSharedDataPointer.
 * Every appearance starts on the same static default record, and many appearances can share one
 * record. A setter first compares the new value against the shared record and detaches only when
 * the value differs. Each real change is then reported to the owner. The colour and height setters
 * copy the current value, alter it and pass it through that same path.
 */
#include "model/gantttaskappearance.h"

#include <utility>

namespace {

// A fill, stroke or font value with another colour.
template <class V>
V WithColor(V value, TColor color)
{
    // The value arrives by copy, so the stored look is untouched until Store decides whether
    // anything changed.
    value.Color = color;
    return value;
}

} // namespace

TKyrVexGanttTaskAppearance::TKyrVexGanttTaskAppearance(TKyrVexGanttTaskAppearanceOwner* owner)
    : FOwner(owner)
{
    // Built once and shared by every new appearance: a new task costs a reference-count bump, not
    // an allocation.
    static const QSharedDataPointer<Look> defaultLook(new Look);
    FLook = defaultLook;
}

template <class V>
void TKyrVexGanttTaskAppearance::Store(V Look::*field, const V& value)
{
    // std::as_const selects the const data(), so the comparison never detaches; an equal value
    // leaves the look shared and reports nothing.
    if (std::as_const(FLook).data()->*field == value)
        return;
    FLook.data()->*field = value; // detaches a shared look
    DoChanged();
}

void TKyrVexGanttTaskAppearance::CopyFrom(const TKyrVexGanttTaskAppearance& source)
{
    const Look& from = *source.FLook;
    // With equal fonts, copying the other values would reproduce source's look exactly, so sharing
    // its record gives the same result without a detach.
    if (from.Font == std::as_const(FLook)->Font) { // everything but the font is copied: share the whole look
        FLook = source.FLook;
        return;
    }
    // Different fonts: detach and copy field by field so this appearance keeps its own font.
    Look& to = *FLook.data();
    to.Fill = from.Fill;
    to.Stroke = from.Stroke;
    to.ProgressFill = from.ProgressFill;
    to.ProgressStroke = from.ProgressStroke;
    to.Corners = from.Corners;
    to.Rounding = from.Rounding;
}

bool TKyrVexGanttTaskAppearance::SameLook(const TKyrVexGanttTaskAppearance& other) const
{
    const Look& a = *FLook;
    const Look& b = *other.FLook;
    return &a == &b || (a.Fill == b.Fill && a.Stroke == b.Stroke && a.ProgressFill == b.ProgressFill &&
                        a.ProgressStroke == b.ProgressStroke && a.Font == b.Font && a.Corners == b.Corners &&
                        a.Rounding == b.Rounding);
}

void TKyrVexGanttTaskAppearance::Assign(const TKyrVexGanttTaskAppearance& source)
{
    CopyFrom(source);
    // Reports even when the copy changed no value.
    DoChanged();
}

void TKyrVexGanttTaskAppearance::SetFill(const TKyrVexFillValue& value) { Store(&Look::Fill, value); }
void TKyrVexGanttTaskAppearance::SetStroke(const TKyrVexStrokeValue& value) { Store(&Look::Stroke, value); }
void TKyrVexGanttTaskAppearance::SetProgressFill(const TKyrVexFillValue& value) { Store(&Look::ProgressFill, value); }
void TKyrVexGanttTaskAppearance::SetProgressStroke(const TKyrVexStrokeValue& value)
{
    Store(&Look::ProgressStroke, value);
}
void TKyrVexGanttTaskAppearance::SetFont(const TKyrVexFontValue& value) { Store(&Look::Font, value); }
void TKyrVexGanttTaskAppearance::SetCorners(TKyrVexGraphicsCorners value) { Store(&Look::Corners, value); }
void TKyrVexGanttTaskAppearance::SetRounding(int value) { Store(&Look::Rounding, value); }

// Example: setting the fill colour already in use builds an equal fill, so Store neither detaches
// nor reports.
void TKyrVexGanttTaskAppearance::SetFillColor(TColor value) { SetFill(WithColor(std::as_const(FLook)->Fill, value)); }
void TKyrVexGanttTaskAppearance::SetStrokeColor(TColor value)
{
    SetStroke(WithColor(std::as_const(FLook)->Stroke, value));
}
void TKyrVexGanttTaskAppearance::SetProgressFillColor(TColor value)
{
    SetProgressFill(WithColor(std::as_const(FLook)->ProgressFill, value));
}
void TKyrVexGanttTaskAppearance::SetProgressStrokeColor(TColor value)
{
    SetProgressStroke(WithColor(std::as_const(FLook)->ProgressStroke, value));
}
void TKyrVexGanttTaskAppearance::SetFontColor(TColor value) { SetFont(WithColor(std::as_const(FLook)->Font, value)); }

void TKyrVexGanttTaskAppearance::SetFontHeight(int value)
{
    TKyrVexFontValue font = std::as_const(FLook)->Font;
    font.SetCharacterHeight(value);
    SetFont(font);
}

void TKyrVexGanttTaskAppearance::ChangeScale(int numerator, int denominator)
{
    // Detaches and reports unconditionally, even when numerator equals denominator.
    Look& look = *FLook.data();
    look.Font.SetCharacterHeight(KyrVexMulDiv(look.Font.CharacterHeight(), numerator, denominator));
    look.Rounding = KyrVexMulDiv(look.Rounding, numerator, denominator);
    DoChanged();
}

void TKyrVexGanttTaskAppearance::DoChanged()
{
    // The owner defaults to null; such an appearance changes silently.
    if (FOwner)
        FOwner->OwnedAppearanceChanged(*this);
}
