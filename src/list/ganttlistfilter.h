#pragma once
// The list's filter: conditions on column texts, evaluated in order, each joined to
// the result of those before it. The filter only decides which nodes get a row when
// the node structure is built; it never changes the node collections.

#include "list/ganttlistfilterexpression.h"

#include <QString>
#include <memory>
#include <vector>

enum class TKyrVexGanttListFilterOperation { tfoSHORT, tfoNONE, tfoAND, tfoXOR, tfoOR };

class TKyrVexGanttListFilter;

// One condition: a column's text (prefix and suffix removed) against an expression,
// or, when Literal, equal to the condition text itself.
class TKyrVexGanttListFilterData {
public:
    explicit TKyrVexGanttListFilterData(TKyrVexGanttListFilter* collection) : FCollection(collection) {}

    TKyrVexGanttListFilter* Collection() const { return FCollection; }
    int Index() const;

    qint16 Column() const { return FColumn; }
    void SetColumn(qint16 column) { FColumn = column; }
    const QString& Condition() const { return FCondition; }
    void SetCondition(const QString& condition);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    const QString& Prefix() const { return FPrefix; }
    void SetPrefix(const QString& prefix) { FPrefix = prefix; }
    const QString& Suffix() const { return FSuffix; }
    void SetSuffix(const QString& suffix) { FSuffix = suffix; }
    TKyrVexGanttListFilterOperation Operation() const { return FOperation; }
    void SetOperation(TKyrVexGanttListFilterOperation operation) { FOperation = operation; }
    // The condition is a value to equal, not an expression (a choice of the drop-down:
    // "R&D" or "a*b" then mean themselves).
    bool Literal() const { return FLiteral; }
    void SetLiteral(bool literal);

    // Whether a cell text passes: the prefix when the text begins with it and the
    // suffix when the text ends with it are removed, then the text is matched.
    bool Matches(QStringView text) const;

private:
    const TKyrVexGanttListFilterExpression& Expression() const;

    TKyrVexGanttListFilter* FCollection;
    qint16 FColumn = 0;
    QString FCondition;
    bool FCaseSensitive = true;
    QString FPrefix;
    QString FSuffix;
    TKyrVexGanttListFilterOperation FOperation = TKyrVexGanttListFilterOperation::tfoNONE;
    bool FLiteral = false;
    // Compiled on first use, for the locale it was compiled in.
    mutable std::unique_ptr<TKyrVexGanttListFilterExpression> FExpression;
    mutable QLocale FExpressionLocale;
};

class TKyrVexGanttListFilter {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // The condition at index, nil outside the collection.
    TKyrVexGanttListFilterData* Items(int index) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // Appends a condition joined by tfoNONE when it is the only one, else by tfoAND.
    TKyrVexGanttListFilterData& Add();
    // Inserts a condition (index clamped) joined by tfoNONE when it is the only one, else by tfoAND.
    TKyrVexGanttListFilterData& Insert(int index);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // The first condition of the column, or a new one added for it.
    TKyrVexGanttListFilterData& GetColFilter(int column);
    bool HasFilter(int column) const;
    // Deletes every condition of the column; the new first condition stands alone
    // (joined by tfoNONE), so that an "or" does not let every node pass.
    void RemoveColumnFilter(int column);

private:
    std::vector<std::unique_ptr<TKyrVexGanttListFilterData>> FItems;
};
