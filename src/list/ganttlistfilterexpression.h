#pragma once
// A filter condition expression, compiled once and matched against many texts.
//
// An expression is a row of terms joined by "&" (and) or "|", ";", "^" (or), read from
// left to right without precedence. Blanks outside double quotes do not count, and a
// leading "=" is dropped. A term that begins with "(" reaches to its matching ")" (an
// unbalanced one to the end) and counts as a whole expression. Any other term is
//  - a comparison ">v", ">=v", "<v", "<=v": text and operand compared as numbers when
//    both are numbers (thousands separators ignored), else as short-format dates, else
//    as strings by character codes; a quoted '">5&<10"' needs both parts, '">5^<1"'
//    either; a comparison that fails still gets the pattern test below;
//  - a pattern matched against the whole text: "*" any run, "?" one character, '"'
//    skipped, any "!" inverts the answer, every other character itself.
// The empty expression matches only the empty text; the empty text matches only the
// empty expression and "*". Without case sensitivity both sides are upper-cased with
// the locale.
//
// The work is bounded on any input: compiling is one pass over the expression; groups
// are evaluated with an explicit stack and nest at most MaxDepth deep (deeper makes the
// expression invalid: it matches nothing); a pattern is matched iteratively with one
// backtrack point, in at most (pattern length + 1) × (text length + 1) steps.

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class TKyrVexGanttListFilterExpression {
public:
    static constexpr int MaxDepth = 64;

    // The empty expression.
    TKyrVexGanttListFilterExpression() = default;
    TKyrVexGanttListFilterExpression(const QString& expression, bool caseSensitive, const QLocale& locale = QLocale());

    // False when the groups nest deeper than MaxDepth; such an expression matches nothing.
    bool IsValid() const { return FValid; }
    bool Match(QStringView text) const;

    // The pattern rule on a pattern of "*", "?" and plain characters only.
    static bool MatchWildcard(QStringView pattern, QStringView text);

private:
    enum class Joint : unsigned char { First, And, Or };
    enum class Relation : unsigned char { Greater, GreaterEqual, Less, LessEqual };

    struct Comparison {
        Relation Rel = Relation::Greater;
        QString Operand;
        std::optional<double> Number;
        std::optional<double> Date;
    };
    struct Term {
        std::vector<Comparison> Comparisons; // none: a pattern only; two: a quoted range
        bool EitherComparison = false;       // a range joined by "^"
        QString Pattern;                     // quotes and "!" removed, runs of "*" as one
        bool Invert = false;
    };
    struct Step {
        enum Kind : unsigned char { MatchTerm, Open, Close } What;
        Joint How;
        int TermIndex;
    };

    void Compile(const QString& expression);
    Term MakeTerm(QStringView text) const;
    std::optional<Comparison> MakeComparison(QStringView text) const;
    bool MatchTerm(const Term& term, QStringView text) const;
    bool Holds(const Comparison& comparison, QStringView text) const;
    std::optional<double> ParseNumber(QStringView text) const;
    std::optional<double> ParseDate(QStringView text) const;

    QLocale FLocale;
    bool FCaseSensitive = true;
    bool FValid = true;
    bool FEmpty = true;     // the expression is empty
    bool FStarOnly = false; // the expression is "*"
    std::vector<Term> FTerms;
    std::vector<Step> FSteps;
    // The short date format of the locale: field order ('d', 'M', 'y') and separators.
    char FDateOrder[3] = {'M', 'd', 'y'};
    QChar FDateSeparator = u'/';
    QChar FTimeSeparator = u':';
};
