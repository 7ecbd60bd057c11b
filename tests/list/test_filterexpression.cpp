// The filter matcher: a table of expressions and texts pins every rule, in a fixed
// locale (en_US: "M/d/yy" dates, "," thousands), plus its bounds on hostile input.
#include "list/ganttlistfilterexpression.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// One table row: the expression, the text it is matched against, whether case counts, and the
// expected result.
struct MatchCase {
    const char* Expression;
    const char* Text;
    bool CaseSensitive;
    bool Expected;
};

// gtest uses this to name a failing row, e.g. 'ab*' vs 'Abc' (case).
void PrintTo(const MatchCase& c, std::ostream* out)
{
    *out << "'" << c.Expression << "' vs '" << c.Text << "'" << (c.CaseSensitive ? " (case)" : "");
}

class FilterExpressionTable : public testing::TestWithParam<MatchCase> {};

// Each row builds its own expression, so no state carries from one row to the next.
TEST_P(FilterExpressionTable, MatchesAsTheRulesSay)
{
    const MatchCase& c = GetParam();
    const TKyrVexGanttListFilterExpression expression(QString::fromUtf8(c.Expression), c.CaseSensitive,
                                                      QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(expression.Match(QString::fromUtf8(c.Text)), c.Expected);
}

// Worked rows: "a|b&c" against "a" is false because operators run left to right, (a|b)&c;
// "2/30/2024" is no date, so it is compared as a string with "2/5/2024", and '3' (51) below '5'
// (53) makes ">" fail; ">x" against ">x" fails as a string comparison, since '>' is below 'x', and
// then matches as a literal pattern.
INSTANTIATE_TEST_SUITE_P(Rules, FilterExpressionTable, testing::Values(
    // patterns
    MatchCase{"ab*", "Abc", false, true}, MatchCase{"ab*", "ab", false, true}, MatchCase{"ab*", "cab", false, false},
    MatchCase{"ab*", "Abc", true, false}, MatchCase{"!ab*", "Abc", false, false}, MatchCase{"!ab*", "cab", false, true},
    MatchCase{"a?c", "abc", true, true}, MatchCase{"a?c", "ac", true, false}, MatchCase{"a**c", "abbc", true, true},
    MatchCase{"*", "anything", true, true}, MatchCase{"a*", "xa", true, false},
    // empty expression and empty text
    MatchCase{"", "", true, true}, MatchCase{"", "a", true, false}, MatchCase{"*", "", true, true},
    MatchCase{"a*", "", true, false}, MatchCase{"!a", "", true, false},
    // normalising: blanks outside quotes, a leading "=", quotes skipped in patterns
    MatchCase{"a b", "ab", true, true}, MatchCase{"\"a b\"", "a b", true, true}, MatchCase{"\"a b\"", "ab", true, false},
    MatchCase{"=abc", "abc", true, true}, MatchCase{"  =abc ", "abc", true, true},
    // operators, left to right, not inside quotes
    MatchCase{"A*&*z", "Abz", true, true}, MatchCase{"A*&*z", "Ab", true, false}, MatchCase{"a|b", "b", true, true},
    MatchCase{"a;b", "b", true, true}, MatchCase{"a^b", "b", true, true}, MatchCase{"a|b&c", "a", true, false},
    MatchCase{"\"a&b\"", "a&b", true, true}, MatchCase{"\"a|b\"", "a", true, false},
    // groups, nested, unbalanced, and what trails a group
    MatchCase{"(a|b)&b", "b", true, true}, MatchCase{"(a|b)&c", "b", true, false}, MatchCase{"c&(a|b)", "b", true, false},
    MatchCase{"((a|(b))|c)", "b", true, true}, MatchCase{"(a|b", "a", true, true}, MatchCase{"x&(a|b", "x", true, false},
    MatchCase{"()", "a", true, false}, MatchCase{"(a)zz|q", "a", true, true}, MatchCase{"\"(\"a", "(a", true, true},
    // numbers, thousands separators, >= and <=
    MatchCase{">10", "9", true, false}, MatchCase{">10", "10", true, false}, MatchCase{">10", "11", true, true},
    MatchCase{">10", "1,000", true, true}, MatchCase{">=10", "10", true, true}, MatchCase{"<=10", "10.5", true, false},
    MatchCase{"< 10", "2", true, true}, MatchCase{">2&<5", "3", true, true}, MatchCase{">2&<5", "7", true, false},
    // strings by character codes, and the pattern rule after a failed comparison
    MatchCase{">b", "c", true, true}, MatchCase{"<b", "a", true, true}, MatchCase{">x", ">x", true, true},
    MatchCase{">10", "abc", true, true}, MatchCase{">b", "B", false, false},
    // dates in the short format, times, impossible dates, quoted operands with blanks
    MatchCase{">1/15/2024", "2/1/2024", true, true}, MatchCase{">1/15/2024", "1/2/2024", true, false},
    MatchCase{">1/15/24", "1/16/2024", true, true}, MatchCase{"<\"1/15/2024 10:00\"", "1/15/2024 09:30", true, true},
    MatchCase{"<\"1/15/2024 10:00\"", "1/15/2024 10:30", true, false},
    // no dates (compared as strings, where a date would pass)
    MatchCase{">2/5/2024", "2/30/2024", true, false}, MatchCase{">1/5/2024", "1/32/2024", true, false},
    MatchCase{">1/5/2024", "1/16/2024 24:00", true, false}, MatchCase{">1/5/2024", "1/16/2024", true, true},
    // a quoted range: "&" both, "^" either
    MatchCase{"\">5&<10\"", "7", true, true}, MatchCase{"\">5&<10\"", "12", true, false},
    MatchCase{"\">10^<5\"", "3", true, true}, MatchCase{"\">10^<5\"", "7", true, false}));

TEST(FilterExpression, DatesFollowTheLocalesFieldOrder)
{
    const QLocale british(QStringLiteral("en_GB"));
    // en_GB reads day/month/year, so 15/01/2024 is 15 January and 01/02/2024 is 1 February, which
    // is later; compared as strings, "01/02/2024" would lose.
    EXPECT_TRUE(TKyrVexGanttListFilterExpression(QStringLiteral(">15/01/2024"), true, british).Match(u"01/02/2024"));
    EXPECT_FALSE(TKyrVexGanttListFilterExpression(QStringLiteral(">15/01/2024"), true, british).Match(u"14/01/2024"));
}

TEST(FilterExpression, NestingDeeperThanTheLimitMatchesNothing)
{
    // nested(2) gives "((a))".
    const auto nested = [](int depth) {
        return QString(depth, u'(') + QStringLiteral("a") + QString(depth, u')');
    };
    const int limit = TKyrVexGanttListFilterExpression::MaxDepth;
    // Exactly MaxDepth levels still match; one more makes the expression invalid, and an invalid
    // expression matches nothing.
    EXPECT_TRUE(TKyrVexGanttListFilterExpression(nested(limit), true).Match(u"a"));
    const TKyrVexGanttListFilterExpression deep(nested(limit + 1), true);
    EXPECT_FALSE(deep.IsValid());
    EXPECT_FALSE(deep.Match(u"a"));
    // A million open parentheses neither overflow the stack nor take long.
    EXPECT_FALSE(TKyrVexGanttListFilterExpression(QString(1'000'000, u'('), true).Match(u"a"));
}

TEST(FilterExpression, ManyStarsAgainstALongTextStayLinear)
{
    // Seven stars before a final b give a backtracking matcher many split points to retry over
    // 100,000 characters; the one-second bound holds only if the matcher stays close to linear.
    const TKyrVexGanttListFilterExpression expression(QStringLiteral("*a*a*a*a*a*a*a*b"), true);
    const QString text(100'000, u'a');
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(expression.Match(text));
    // With b appended the text matches, so the timed pair covers both a failing and a succeeding
    // scan.
    EXPECT_TRUE(expression.Match(text + u'b'));
    EXPECT_LT(clock.elapsed(), 1000);
}

// The textbook dynamic programme, to check the one-backtrack-point match against.
bool ReferenceWildcard(const QString& pattern, const QString& text)
{
    // match[p][t] is true when the first p pattern characters match the first t text characters.
    std::vector<std::vector<bool>> match(pattern.size() + 1, std::vector<bool>(text.size() + 1, false));
    // The empty pattern matches only the empty text; the rest of row 0 stays false.
    match[0][0] = true;
    for (qsizetype p = 1; p <= pattern.size(); ++p)
        for (qsizetype t = 0; t <= text.size(); ++t) {
            const QChar c = pattern[p - 1];
            // A star matches either nothing (match[p-1][t]) or one more character (match[p][t-1]);
            // e.g. "a*" against "ab": match[2][2] takes match[2][1], which takes match[1][1] =
            // true.
            if (c == u'*')
                match[p][t] = match[p - 1][t] || (t > 0 && match[p][t - 1]);
            else
                match[p][t] = t > 0 && (c == u'?' || c == text[t - 1]) && match[p - 1][t - 1];
        }
    return match[pattern.size()][text.size()];
}

TEST(FilterExpression, WildcardMatchAgreesWithTheReference)
{
    // A fixed seed makes all 5,000 rounds the same on every run, so a failure repeats.
    QRandomGenerator random(26);
    const auto draw = [&](const char* alphabet, int length) {
        QString s;
        for (int k = 0; k < length; ++k)
            s += QChar(alphabet[random.bounded(static_cast<int>(std::strlen(alphabet)))]);
        return s;
    };
    for (int round = 0; round < 5000; ++round) {
        // bounded(8) gives 0 to 7: patterns of up to 7 characters over a, b, * and ?, and texts of
        // up to 9 characters over a and b.
        const QString pattern = draw("ab*?", random.bounded(8));
        const QString text = draw("ab", random.bounded(10));
        // ASSERT stops at the first disagreement and prints the pattern and text.
        ASSERT_EQ(TKyrVexGanttListFilterExpression::MatchWildcard(pattern, text), ReferenceWildcard(pattern, text))
            << pattern.toStdString() << " vs " << text.toStdString();
    }
}

} // namespace
