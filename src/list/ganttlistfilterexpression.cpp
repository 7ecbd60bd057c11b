/*
 * Compiles a filter expression into a flat list of steps (open a group, match a term, close a
 * group) plus the terms they point to, and evaluates those steps over a cell text with a stack of
 * frames. Terms are joined left to right by "&" (and) or by "|", ";" or "^" (or), with parentheses
 * for grouping. A term is a wildcard pattern that "!" inverts, optionally also a comparison (<, >,
 * <=, >=) against a number, a date or a text, or a quoted range of two comparisons. The
 * constructor reads the locale's short date and time formats, normalizes the text and uppercases
 * it when case-insensitive; Match uppercases the subject with the same locale.
 */
#include "list/ganttlistfilterexpression.h"

#include <QDate>
#include <algorithm>

namespace {

bool IsOperator(QChar c)
{
    // In Compile only "&" gives an and; the other three all give an or.
    return c == u'&' || c == u'|' || c == u';' || c == u'^';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Trimmed, blanks outside quotes removed, a leading "=" dropped.
QString Normalized(const QString& expression)
{
    const QString trimmed = expression.trimmed();
    QString result;
    result.reserve(trimmed.size());
    bool quoted = false;
    for (const QChar c : trimmed) {
        // A quote is toggled before the test, so quote characters are kept and blanks inside
        // quotes survive: ` a & "b c" ` becomes `a&"b c"`.
        if (c == u'"')
            quoted = !quoted;
        if (quoted || !IsBlank(c))
            result += c;
    }
    // Runs after blank removal, so " = x" also loses its "="; only one "=" is dropped.
    if (result.startsWith(u'='))
        result.remove(0, 1);
    return result;
}

// For every "(" outside quotes the position of its matching ")", the length of the
// expression for an unbalanced one.
std::vector<qsizetype> MatchingParentheses(const QString& s)
{
    // Every position defaults to the text length, but only the entries at a "(" are read; for
    // "(a|(b)" entry 3 becomes 5 and entry 0 stays 6.
    std::vector<qsizetype> closing(static_cast<std::size_t>(s.size()), s.size());
    std::vector<qsizetype> open;
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (s[i] == u'(')
            open.push_back(i);
        else if (s[i] == u')' && !open.empty()) {
            closing[static_cast<std::size_t>(open.back())] = i;
            open.pop_back();
        }
    }
    return closing;
}

// The first operator outside quotes at or behind i, or end.
qsizetype NextOperator(const QString& s, qsizetype i, qsizetype end)
{
    bool quoted = false;
    for (; i < end; ++i) {
        if (s[i] == u'"')
            quoted = !quoted;
        else if (!quoted && IsOperator(s[i]))
            return i;
    }
    return end;
}

// Digits only, at most four of them.
std::optional<int> Field(QStringView text)
{
    // Example: "0012" gives 12, while "12345", "" or "1a" give no value.
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

TKyrVexGanttListFilterExpression::TKyrVexGanttListFilterExpression(const QString& expression, bool caseSensitive,
                                                                   const QLocale& locale)
    : FLocale(locale)
    , FCaseSensitive(caseSensitive)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    int found = 0;
    for (const QChar c : format) {
        const char field = c == u'd' ? 'd' : c == u'M' ? 'M' : c == u'y' ? 'y' : 0;
        // Keeps the first d, M and y in the order they appear: "dd.MM.yyyy" gives d, M, y; a
        // format lacking one of them falls back to M, d, y.
        if (field && found < 3 && std::find(FDateOrder, FDateOrder + found, field) == FDateOrder + found)
            FDateOrder[found++] = field;
    }
    if (found < 3)
        std::copy_n("Mdy", 3, FDateOrder);
    const auto separator = [](const QString& text, QChar fallback) {
        // The first character that is neither a letter nor a blank: "." for "dd.MM.yyyy", ":" for
        // "HH:mm"; the fallback applies when there is none.
        const auto it = std::find_if(text.begin(), text.end(), [](QChar c) { return !c.isLetter() && !IsBlank(c); });
        return it != text.end() ? *it : fallback;
    };
    FDateSeparator = separator(format, u'/');
    FTimeSeparator = separator(locale.timeFormat(QLocale::ShortFormat), u':');
    // Uppercasing here means every term pattern and comparison operand is uppercase, which Match
    // matches by uppercasing the text the same way.
    Compile(caseSensitive ? Normalized(expression) : locale.toUpper(Normalized(expression)));
}

void TKyrVexGanttListFilterExpression::Compile(const QString& s)
{
    // Recorded so that Match can let an empty text pass an empty expression or a lone "*".
    FEmpty = s.isEmpty();
    FStarOnly = s == QLatin1String("*");
    if (FEmpty)
        return;
    const std::vector<qsizetype> closing = MatchingParentheses(s);
    const qsizetype n = s.size();
    // A stack of exclusive end positions; its top bounds the current term search, so a ")" is
    // never read as part of a term.
    std::vector<qsizetype> ends{n}; // the end of every open group, the whole text first
    Joint joint = Joint::First;
    qsizetype i = 0;
    for (;;) {
        if (i < ends.back() && s[i] == u'(') {
            // ends holds the whole text plus each open group, so a nesting deeper than MaxDepth
            // clears everything and Match then always fails.
            if (static_cast<int>(ends.size()) > MaxDepth) {
                FValid = false;
                FSteps.clear();
                FTerms.clear();
                return;
            }
            FSteps.push_back({Step::Open, joint, -1});
            // Clamped to the enclosing end, so a "(" with no ")" runs to the end of its enclosing
            // group or of the text.
            ends.push_back(std::min(closing[static_cast<std::size_t>(i)], ends.back()));
            ++i;
            joint = Joint::First;
            continue;
        }
        // A term may be empty: "a&" yields the term "a", then an empty term joined by and.
        const qsizetype end = NextOperator(s, i, ends.back());
        FTerms.push_back(MakeTerm(QStringView(s).mid(i, end - i)));
        FSteps.push_back({Step::MatchTerm, joint, static_cast<int>(FTerms.size()) - 1});
        i = end;
        // Behind a term or a closed group: an operator, or the end of the group.
        while (i >= ends.back()) {
            if (ends.size() == 1)
                return;
            const qsizetype groupEnd = ends.back();
            ends.pop_back();
            FSteps.push_back({Step::Close, Joint::First, -1});
            // Whatever stands between the ")" and the next operator is not part of any term.
            i = NextOperator(s, std::min(groupEnd + 1, n), ends.back());
        }
        // Any operator other than "&" joins by or, including "^".
        joint = s[i] == u'&' ? Joint::And : Joint::Or;
        ++i;
    }
}

TKyrVexGanttListFilterExpression::Term TKyrVexGanttListFilterExpression::MakeTerm(QStringView text) const
{
    Term term;
    // Operators inside quotes were not split by Compile, so `">1&<5"` arrives whole: inner is
    // `>1&<5`, split at the "&" into ">1" and "<5".
    if (text.size() > 2 && text.front() == u'"' && (text[1] == u'<' || text[1] == u'>')) {
        // A quoted range: two comparisons joined by "&" or "^".
        QStringView inner = text.mid(1);
        if (inner.endsWith(u'"'))
            inner.chop(1);
        const qsizetype joint = std::find_if(inner.begin(), inner.end(), [](QChar c) { return c == u'&' || c == u'^'; }) - inner.begin();
        // joint equals inner's size when neither "&" nor "^" occurs, which selects the single
        // comparison; a leading "&" gives neither.
        if (joint > 0 && joint < inner.size()) {
            const auto first = MakeComparison(inner.left(joint));
            const auto second = MakeComparison(inner.mid(joint + 1));
            // If either half is not a comparison, the term keeps no comparison and is matched by
            // its pattern alone.
            if (first && second) {
                term.Comparisons = {*first, *second};
                term.EitherComparison = inner[joint] == u'^';
            }
        } else if (const auto single = MakeComparison(inner)) {
            term.Comparisons = {*single};
        }
    } else if (const auto comparison = MakeComparison(text)) {
        term.Comparisons = {*comparison};
    }
    // The pattern is always built, comparison or not: each "!" sets Invert and is dropped, quotes
    // are dropped and runs of "*" collapse, so `!a**b` becomes pattern "a*b", inverted.
    term.Pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'!')
            term.Invert = true;
        else if (c != u'"' && !(c == u'*' && term.Pattern.endsWith(u'*')))
            term.Pattern += c;
    }
    return term;
}

std::optional<TKyrVexGanttListFilterExpression::Comparison>
TKyrVexGanttListFilterExpression::MakeComparison(QStringView text) const
{
    Comparison comparison;
    qsizetype at = 1;
    // Two-character relations are tested first, else ">=5" would be read as ">" with operand "=5".
    if (text.startsWith(u">="))
        comparison.Rel = Relation::GreaterEqual, at = 2;
    else if (text.startsWith(u"<="))
        comparison.Rel = Relation::LessEqual, at = 2;
    else if (text.startsWith(u'>'))
        comparison.Rel = Relation::Greater;
    else if (text.startsWith(u'<'))
        comparison.Rel = Relation::Less;
    else
        return std::nullopt;
    // Blanks can remain only inside quotes, since Normalized removed the others.
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    QStringView operand = text.mid(at);
    if (operand.startsWith(u'"')) {
        // A quoted operand may hold blanks: a date with its time.
        const qsizetype close = operand.indexOf(u'"', 1);
        // A missing closing quote keeps the rest of the operand: `"1/2/24 10:30` gives `1/2/24
        // 10:30`.
        operand = operand.mid(1, close < 0 ? -1 : close - 1);
    } else {
        const auto blank = std::find_if(operand.begin(), operand.end(), IsBlank);
        operand = operand.left(blank - operand.begin());
    }
    comparison.Operand = operand.toString();
    // The operand is tried as a number first and as a date only when that fails; the text is kept
    // for a text comparison.
    comparison.Number = ParseNumber(operand);
    if (!comparison.Number)
        comparison.Date = ParseDate(operand);
    return comparison;
}

bool TKyrVexGanttListFilterExpression::Match(QStringView text) const
{
    // Set false only when Compile exceeded MaxDepth.
    if (!FValid)
        return false;
    // An empty cell passes only an empty expression or a lone "*".
    if (text.isEmpty())
        return FEmpty || FStarOnly;
    if (FEmpty)
        return false;
    const QString upper = FCaseSensitive ? QString() : FLocale.toUpper(text.toString());
    const QStringView subject = FCaseSensitive ? text : QStringView(upper);

    struct Frame {
        bool Value = false;
        bool Any = false;
        Joint How = Joint::First;
    };
    // Operators have no precedence: values fold left to right, so "a|b&c" means (a|b)&c. The first
    // value of a frame, or one joined by First, replaces the frame's value.
    const auto join = [](Frame& frame, Joint how, bool value) {
        if (!frame.Any || how == Joint::First)
            frame.Value = value;
        else if (how == Joint::And)
            frame.Value = frame.Value && value;
        else
            frame.Value = frame.Value || value;
        frame.Any = true;
    };
    std::vector<Frame> frames(1);
    for (const Step& step : FSteps) {
        switch (step.What) {
        case Step::MatchTerm:
            join(frames.back(), step.How, MatchTerm(FTerms[static_cast<std::size_t>(step.TermIndex)], subject));
            break;
        case Step::Open:
            // The new frame remembers the joint that joins the whole group to its parent.
            frames.push_back({false, false, step.How});
            break;
        case Step::Close: {
            const Frame group = frames.back();
            frames.pop_back();
            // A group that received no value counts as false.
            join(frames.back(), group.How, group.Any && group.Value);
            break;
        }
        }
    }
    // Groups left open by an unbalanced "(" close at the end.
    while (frames.size() > 1) {
        const Frame group = frames.back();
        frames.pop_back();
        join(frames.back(), group.How, group.Any && group.Value);
    }
    // The outer frame holds the fold of all top-level terms and groups.
    return frames.back().Value;
}

bool TKyrVexGanttListFilterExpression::MatchTerm(const Term& term, QStringView text) const
{
    // A comparison that holds passes the term outright, even with "!"; otherwise the wildcard
    // pattern decides, flipped by Invert.
    if (!term.Comparisons.empty()) {
        const bool first = Holds(term.Comparisons[0], text);
        bool holds = first;
        if (term.Comparisons.size() == 2) {
            const bool second = Holds(term.Comparisons[1], text);
            holds = term.EitherComparison ? first || second : first && second;
        }
        if (holds)
            return true;
    }
    return MatchWildcard(term.Pattern, text) != term.Invert;
}

bool TKyrVexGanttListFilterExpression::Holds(const Comparison& comparison, QStringView text) const
{
    int order = 0;
    std::optional<double> value;
    // Numbers compare as numbers when both sides parse: ">5" passes "12", though "12" sorts before
    // "5" as text. Failing that dates are compared, then UTF-16 text.
    if (comparison.Number && (value = ParseNumber(text)))
        order = *value < *comparison.Number ? -1 : *value > *comparison.Number ? 1 : 0;
    else if (comparison.Date && (value = ParseDate(text)))
        order = *value < *comparison.Date ? -1 : *value > *comparison.Date ? 1 : 0;
    else
        order = text.compare(comparison.Operand);
    switch (comparison.Rel) {
    case Relation::Greater:
        return order > 0;
    case Relation::GreaterEqual:
        return order >= 0;
    case Relation::Less:
        return order < 0;
    case Relation::LessEqual:
        return order <= 0;
    }
    return false;
}

std::optional<double> TKyrVexGanttListFilterExpression::ParseNumber(QStringView text) const
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const QString group = FLocale.groupSeparator();
    // Group separators are removed before parsing, so with "," as group separator "1,234.5" gives
    // 1234.5 in a locale using "." as decimal point.
    const double value = text.contains(group) ? FLocale.toDouble(text.toString().remove(group), &ok) : FLocale.toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> TKyrVexGanttListFilterExpression::ParseDate(QStringView text) const
{
    const qsizetype blank = text.indexOf(u' ');
    const QStringView datePart = blank < 0 ? text : text.left(blank);
    // Only the part before the first space is the date; it needs exactly three fields, mapped to
    // day, month and year by FDateOrder.
    const QList<QStringView> fields = datePart.split(FDateSeparator);
    if (fields.size() != 3)
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        const std::optional<int> value = Field(fields[k]);
        if (!value)
            return std::nullopt;
        (FDateOrder[k] == 'd' ? day : FDateOrder[k] == 'M' ? month : year) = *value;
    }
    // With order M, d, y, "1/2/24" is 2 January 2024.
    if (year < 100)
        year += 2000;
    if (day < 1 || day >= 32 || month < 1 || month > 12 || !QDate::isValid(year, month, day))
        return std::nullopt;
    int seconds = 0;
    if (blank >= 0) {
        const QList<QStringView> parts = text.mid(blank + 1).split(FTimeSeparator);
        // Two or three time parts: hours below 24, minutes and seconds below 60.
        if (parts.size() < 2 || parts.size() > 3)
            return std::nullopt;
        int hms[3] = {0, 0, 0};
        for (int k = 0; k < parts.size(); ++k) {
            const std::optional<int> value = Field(parts[k]);
            if (!value || *value >= (k == 0 ? 24 : 60))
                return std::nullopt;
            hms[k] = *value;
        }
        seconds = hms[0] * 3600 + hms[1] * 60 + hms[2];
    }
    // Days and seconds share one scale: "1/2/24 10:30" gives the Julian day of 2 January 2024
    // times 86400, plus 37800.
    return static_cast<double>(QDate(year, month, day).toJulianDay()) * 86400.0 + seconds;
}

bool TKyrVexGanttListFilterExpression::MatchWildcard(QStringView pattern, QStringView text)
{
    // The classic greedy match: only the last "*" is ever returned to, which suffices
    // because a later "*" can absorb whatever an earlier one would have.
    qsizetype p = 0, t = 0, star = -1, mark = 0;
    // "?" takes any one character and "*" any run. For pattern "A*C" and text "ABC": "A" matches,
    // "*" marks position 1, "C" misses "B", so the star takes "B" and "C" matches.
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || (pattern[p] != u'*' && pattern[p] == text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            // The pattern must cover the whole text: "B" does not match "ABC", while "*B*" does.
            return false;
        }
    }
    // Trailing stars match the empty remainder, so "AB*" matches "AB".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
