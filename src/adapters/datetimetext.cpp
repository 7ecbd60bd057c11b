/*
 * Converts between day counts since 1899-12-30 and the fixed-width text the database stores.
 * fromDays splits one rounded millisecond total into a Julian day, turned into a date through
 * QDate, and a time of day written digit by digit. toDays checks each fixed position with digits
 * and adds the time parts in milliseconds before dividing back into days.
 */
#include "adapters/datetimetext.h"

#include <QDate>
#include <cmath>

namespace DateTimeText {
namespace {

constexpr qint64 msPerDay = 86'400'000;
const qint64 epochJulianDay = QDate(1899, 12, 30).toJulianDay();

// Reads exactly `count` digits at `pos`; -1 when any is missing.
int digits(QStringView text, qsizetype pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        // QChar::isDigit also accepts digits of other scripts; the range check keeps only ASCII 0
        // to 9, which the subtraction below assumes.
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

QString fromDays(double days)
{
    constexpr double lastDay = 2'958'466; // 10000-01-01: nothing later is a date we store
    // The negated comparisons also turn away NaN, since every comparison with NaN is false.
    if (!(days > 0) || !(days < lastDay))
        return {};
    const auto totalMs = static_cast<qint64>(std::llround(days * msPerDay));
    // The whole days and the remainder come from the same rounded total: 1.5 days is 129,600,000
    // ms, which is one day after the epoch plus 43,200,000 ms, giving 1899-12-31 12:00:00.000.
    const qint64 julianDay = epochJulianDay + totalMs / msPerDay;
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDay).getDate(&year, &month, &day);
    const auto msOfDay = static_cast<int>(totalMs % msPerDay);
    // Formatted by hand: this runs for every date field of every record a save writes.
    char16_t text[23];
    // Writes value into width places from right to left, so shorter numbers are padded with
    // leading zeros.
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char16_t>(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, month, 2);
    text[7] = u'-';
    put(8, day, 2);
    text[10] = u' ';
    put(11, msOfDay / 3'600'000, 2);
    text[13] = u':';
    put(14, msOfDay / 60'000 % 60, 2);
    text[16] = u':';
    put(17, msOfDay / 1000 % 60, 2);
    text[19] = u'.';
    put(20, msOfDay % 1000, 3);
    return QString(reinterpret_cast<const QChar*>(text), 23);
}

double toDays(QStringView text)
{
    text = text.trimmed();
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    // Reading the day's digits at positions 8 and 9 proves the text has at least ten characters,
    // so reading positions 4 and 7 stays in range.
    if (year < 0 || month < 0 || day < 0 || text[4] != u'-' || text[7] != u'-')
        return 0;
    const QDate date(year, month, day);
    if (!date.isValid())
        return 0;

    qint64 ms = 0;
    qsizetype pos = 10;
    if (pos < text.size()) {
        if (text[pos] != u' ' && text[pos] != u'T')
            return 0;
        const int hour = digits(text, pos + 1, 2);
        const int minute = digits(text, pos + 4, 2);
        // The minute digits at pos + 4 having been read proves that pos + 3 is in range.
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || text[pos + 3] != u':')
            return 0;
        ms = (hour * 60 + minute) * 60'000LL;
        pos += 6;
        if (pos < text.size()) {
            const int second = digits(text, pos + 1, 2);
            if (text[pos] != u':' || second < 0 || second > 59)
                return 0;
            ms += second * 1000LL;
            pos += 3;
            if (pos < text.size()) {
                if (text[pos] != u'.')
                    return 0;
                ++pos;
                double fraction = 0;
                double scale = 0.1;
                // Digits past the ninth stop the loop, and the length check below then rejects the
                // text; ".1234567" gives a fraction of 0.1234567 and so 123 ms.
                const qsizetype end = pos + 9;
                for (; pos < text.size() && pos < end; ++pos) {
                    const int d = digits(text, pos, 1);
                    if (d < 0)
                        return 0;
                    fraction += d * scale;
                    scale /= 10;
                }
                if (pos != text.size())
                    return 0;
                ms += std::llround(fraction * 1000);
            }
        }
    }
    return static_cast<double>(date.toJulianDay() - epochJulianDay) + static_cast<double>(ms) / msPerDay;
}

double toDays(const QVariant& value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return toDays(QStringView(value.toString()));
    }
}

} // namespace DateTimeText
