#pragma once
// Date-times travel to and from the database as text ("yyyy-MM-dd HH:mm:ss.zzz"), never as
// QDateTime: both drivers would apply the local time zone and shift or lose wall-clock times
// around daylight-saving changes. A date-time here is a day count since 1899-12-30 00:00 whose
// fraction is the time of day; a value of 0 or below means "no date" and is stored as NULL.
#include <QString>
#include <QVariant>

namespace DateTimeText {

// Rounded to the millisecond (not truncated: 45371.3333333333 is 08:00:00.000, not 07:59:59.999).
// A null QString for values <= 0, NaN or beyond the year 9999.
QString fromDays(double days);

// Accepts "yyyy-MM-dd", optionally followed by " " or "T" and "HH:mm", ":ss" and a fraction of up
// to nine digits. Anything else reads as 0 (malformed dates never raise).
double toDays(QStringView text);

// A stored value of any type: text as above, numbers as day counts (written by other tools), NULL as 0.
double toDays(const QVariant& value);

} // namespace DateTimeText
