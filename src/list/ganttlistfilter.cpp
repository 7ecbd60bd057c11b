/*
 * Holds the filter's conditions as heap objects owned by the filter, each with a pointer back to
 * the filter so it can find its own position. A condition tests a cell text by stripping its
 * prefix and suffix, then either comparing the rest whole with the condition text or matching it
 * against a compiled expression. The compiled expression is cached in the condition and rebuilt
 * when the condition text, the case sensitivity or the default locale changes. Adding to an empty
 * filter and removing a column's conditions both leave the first condition joined by tfoNONE.
 */
#include "list/ganttlistfilter.h"

#include <algorithm>

int TKyrVexGanttListFilterData::Index() const
{
    if (!FCollection)
        return -1;
    // Linear search by pointer identity, so the result is -1 when the condition is not, or no
    // longer, in its collection's vector.
    const auto it = std::find_if(FCollection->begin(), FCollection->end(), [this](const auto& item) { return item.get() == this; });
    return it == FCollection->end() ? -1 : static_cast<int>(it - FCollection->begin());
}

void TKyrVexGanttListFilterData::SetCondition(const QString& condition)
{
    FCondition = condition;
    // Dropping the cache makes the next Expression() call compile the new text.
    FExpression.reset();
}

void TKyrVexGanttListFilterData::SetCaseSensitive(bool caseSensitive)
{
    FCaseSensitive = caseSensitive;
    FExpression.reset();
}

void TKyrVexGanttListFilterData::SetLiteral(bool literal)
{
    // The cache needs no reset here, because a literal condition in Matches compares FCondition
    // directly and never compiles it.
    FLiteral = literal;
}

const TKyrVexGanttListFilterExpression& TKyrVexGanttListFilterData::Expression() const
{
    const QLocale locale;
    // The expression is compiled against the default QLocale, which decides the date order, the
    // separators and the case folding, so a change of that locale forces a recompile.
    if (!FExpression || FExpressionLocale != locale) {
        FExpression = std::make_unique<TKyrVexGanttListFilterExpression>(FCondition, FCaseSensitive, locale);
        FExpressionLocale = locale;
    }
    return *FExpression;
}

bool TKyrVexGanttListFilterData::Matches(QStringView text) const
{
    // Example: with prefix "$" and suffix " h", the text "$12 h" becomes "12"; a text without the
    // prefix keeps its first characters.
    if (!FPrefix.isEmpty() && text.startsWith(FPrefix))
        text = text.mid(FPrefix.size());
    if (!FSuffix.isEmpty() && text.endsWith(FSuffix))
        text.chop(FSuffix.size());
    if (FLiteral)
        return text.compare(FCondition, FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    return Expression().Match(text);
}

TKyrVexGanttListFilterData* TKyrVexGanttListFilter::Items(int index) const
{
    // Returns nullptr for a negative index or one at or beyond Count(); Delete relies on this to
    // ignore bad indexes.
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

TKyrVexGanttListFilterData& TKyrVexGanttListFilter::Add()
{
    return Insert(Count());
}

TKyrVexGanttListFilterData& TKyrVexGanttListFilter::Insert(int index)
{
    auto item = std::make_unique<TKyrVexGanttListFilterData>(this);
    // The joint is chosen before insertion, so it is tfoNONE only when the filter was empty.
    item->SetOperation(FItems.empty() ? TKyrVexGanttListFilterOperation::tfoNONE : TKyrVexGanttListFilterOperation::tfoAND);
    // Taken before the move; the condition lives on the heap, so the reference stays valid when
    // the vector reallocates.
    TKyrVexGanttListFilterData& placed = *item;
    FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), std::move(item));
    return placed;
}

void TKyrVexGanttListFilter::Delete(int index)
{
    if (Items(index))
        FItems.erase(FItems.begin() + index);
}

TKyrVexGanttListFilterData& TKyrVexGanttListFilter::GetColFilter(int column)
{
    for (const auto& item : FItems)
        if (item->Column() == column)
            return *item;
    // The new condition is appended, joined by tfoAND unless it is the only one, and the column is
    // narrowed to qint16.
    TKyrVexGanttListFilterData& added = Add();
    added.SetColumn(static_cast<qint16>(column));
    return added;
}

bool TKyrVexGanttListFilter::HasFilter(int column) const
{
    return std::any_of(FItems.begin(), FItems.end(), [column](const auto& item) { return item->Column() == column; });
}

void TKyrVexGanttListFilter::RemoveColumnFilter(int column)
{
    std::erase_if(FItems, [column](const auto& item) { return item->Column() == column; });
    if (!FItems.empty())
        FItems.front()->SetOperation(TKyrVexGanttListFilterOperation::tfoNONE);
}
