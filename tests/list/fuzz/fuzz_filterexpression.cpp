// libFuzzer target: any expression against any text through the filter matcher, in
// one of four locales and both case modes. Besides crashes and hangs (the run's
// timeout), it checks the iterative wildcard match against a table-driven reference.
#include "list/ganttlistfilterexpression.h"

#include <QLocale>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The textbook dynamic programme over (pattern prefix, text prefix).
bool ReferenceWildcard(QStringView pattern, QStringView text)
{
    const auto columns = static_cast<std::size_t>(text.size()) + 1;
    std::vector<char> previous(columns, 0), current(columns, 0);
    previous[0] = 1;
    for (const QChar p : pattern) {
        current[0] = p == u'*' && previous[0];
        for (std::size_t t = 1; t < columns; ++t) {
            const QChar c = text[static_cast<qsizetype>(t - 1)];
            current[t] = p == u'*' ? (previous[t] || current[t - 1]) : ((p == u'?' || p == c) && previous[t - 1]);
        }
        previous.swap(current);
    }
    return previous[columns - 1] != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QLocale locales[] = {QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("en_GB")),
                                      QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("tr_TR"))};
    const std::uint8_t mode = data[0];
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // The first line is the expression, the rest the text.
    const qsizetype split = input.indexOf(u'\n');
    const QString expression = split < 0 ? input : input.left(split);
    const QString text = split < 0 ? QString() : input.mid(split + 1);

    const TKyrVexGanttListFilterExpression compiled(expression, (mode & 1) != 0, locales[(mode >> 1) & 3]);
    const bool matched = compiled.Match(text);
    Require(matched == compiled.Match(text)); // no state kept between matches
    if (!compiled.IsValid())
        Require(!matched);

    if (text.size() <= 512 && expression.size() <= 512) {
        QString pattern = expression;
        pattern.remove(u'!').remove(u'"');
        Require(TKyrVexGanttListFilterExpression::MatchWildcard(pattern, text) == ReferenceWildcard(pattern, text));
    }
    return 0;
}
