// Colours in JSON: -1 is "gcNull", any other value its RGB as "#RRGGBB" (red first).
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Writes the text into ABuffer (7 characters at most) and returns its length.
qsizetype KyrVexFormatJsonColor(qint64 AColor, char* ABuffer);
// Case-insensitive "#RRGGBB" or "gcNull"; nothing for any other text.
std::optional<qint64> KyrVexParseJsonColor(QStringView AText);
