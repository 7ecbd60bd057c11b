/*
 * Collects load warnings in order and formats each as source, place and message. It caps the shown
 * lines with a final summary line.
 */
#include "model/loadwarnings.h"

#include <algorithm>
#include <utility>

void TKyrVexLoadWarnings::Add(QString place, QString message)
{
    FItems.push_back({std::move(place), std::move(message)});
}

void TKyrVexLoadWarnings::Append(const TKyrVexLoadWarnings& other)
{
    FItems.insert(FItems.end(), other.FItems.begin(), other.FItems.end());
}

QString TKyrVexLoadWarnings::Text(const TKyrVexLoadWarning& warning) const
{
    QString text;
    for (const QString* part : {&FSource, &warning.Place}) {
        if (!part->isEmpty())
            text += *part + QStringLiteral(": ");
    }
    return text + warning.Message;
}

QStringList TKyrVexLoadWarnings::Lines(int maxLines) const
{
    QStringList lines;
    const int count = Count();
    // Example: 12 warnings with maxLines 10 show 9 and then "... and 3 more warnings"; maxLines 0
    // shows only the summary line.
    const int shown = count <= maxLines ? count : std::max(maxLines - 1, 0);
    for (int i = 0; i < shown; ++i)
        lines << Text(FItems[std::size_t(i)]);
    if (shown < count)
        lines << QStringLiteral("... and %1 more warnings").arg(count - shown);
    return lines;
}
