/*
 * Formats TDateTime values for display. Format scans the pattern once, taking each run of one
 * letter (case ignored) as a token, copying quoted text, and mapping tokens to the decoded fields
 * or to the locale's names and formats. A prescan decides the 12-hour clock for the whole pattern.
 * An afterHour flag carried between tokens decides whether m means minutes or month. Fixed
 * bypasses the locale and writes digits straight into a buffer.
 */
#include "core/datetimeformat.h"

namespace {

// Pads with zeros to at least AWidth digits and never cuts a longer value: 123 at width 2 stays
// "123".
QString Padded(int AValue, int AWidth)
{
    return QStringLiteral("%1").arg(AValue, AWidth, 10, QLatin1Char('0'));
}

// First separator character of a locale format, skipping letters, quotes and blanks.
QChar SeparatorOf(const QString& AFormat, QChar AFallback)
{
    // For example, "dd.MM.yyyy" gives '.', while "d MMMM yyyy", made only of letters and blanks,
    // gives the fallback.
    for (const QChar c : AFormat)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    return AFallback;
}

QTime ToQTime(const TKyrVexDateTimeFields& f)
{
    return QTime(f.Hour, f.Minute, f.Second, f.MilliSecond);
}

QString LongTimeOf(const TKyrVexDateTimeFields& f, const QLocale& ALocale)
{
    // The long format names the zone ("t"); a TDateTime has none.
    QString format = ALocale.timeFormat(QLocale::LongFormat);
    // For example, "HH:mm:ss t" becomes "HH:mm:ss " and then "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return ALocale.toString(ToQTime(f), format.trimmed());
}

bool StartsWithNoCase(const QString& AText, qsizetype AIndex, QLatin1StringView AWhat)
{
    // mid stops at the end of the text, so a tail shorter than the marker never matches.
    return AText.mid(AIndex, AWhat.size()).compare(AWhat, Qt::CaseInsensitive) == 0;
}

// The am/pm marker forms of the pattern language, longest first.
constexpr QLatin1StringView MarkerAmPm("am/pm");
constexpr QLatin1StringView MarkerAP("a/p");
constexpr QLatin1StringView MarkerLocale("ampm");

bool UsesTwelveHourClock(const QString& APattern)
{
    // Text inside quotes is skipped, so a quoted "am/pm" does not switch the clock; an unclosed
    // quote skips the rest of the pattern.
    QChar quote;
    for (qsizetype i = 0; i < APattern.size(); ++i) {
        const QChar c = APattern.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (StartsWithNoCase(APattern, i, MarkerAmPm) || StartsWithNoCase(APattern, i, MarkerAP)
                 || StartsWithNoCase(APattern, i, MarkerLocale))
            return true;
    }
    return false;
}

} // namespace

QChar TKyrVexDateTimeFormat::DateSeparator(const QLocale& ALocale)
{
    return SeparatorOf(ALocale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar TKyrVexDateTimeFormat::TimeSeparator(const QLocale& ALocale)
{
    return SeparatorOf(ALocale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

QString TKyrVexDateTimeFormat::ShortDate(TDateTime AValue, const QLocale& ALocale)
{
    return ALocale.toString(TKyrVexDateTime::ToQDate(AValue), QLocale::ShortFormat);
}

QString TKyrVexDateTimeFormat::ShortTime(TDateTime AValue, const QLocale& ALocale)
{
    return ALocale.toString(ToQTime(TKyrVexDateTime::Decode(AValue)), QLocale::ShortFormat);
}

QString TKyrVexDateTimeFormat::LongTime(TDateTime AValue, const QLocale& ALocale)
{
    return LongTimeOf(TKyrVexDateTime::Decode(AValue), ALocale);
}

// Written straight from the date's fields, not through the pattern machinery: writers put
// one on every line.
QString TKyrVexDateTimeFormat::Fixed(TDateTime AValue)
{
    if (!TKyrVexDateTime::IsDate(AValue))
        return {};
    QChar text[FixedLength];
    return QString(text, Fixed(AValue, text) - text);
}

QChar* TKyrVexDateTimeFormat::Fixed(TDateTime AValue, QChar* AOut)
{
    // Nothing is written, so the caller sees a length of zero.
    if (!TKyrVexDateTime::IsDate(AValue))
        return AOut;
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(AValue);
    QChar* out = AOut;
    // At least `width` digits of a value that is never negative here.
    const auto digits = [&out](int value, int width) {
        // Digits are gathered lowest first, padded with zeros, then copied out reversed: 7 at
        // width 2 gives "07", and the do-while writes "0" for zero.
        char16_t reversed[12];
        int count = 0;
        do {
            reversed[count++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count < width)
            reversed[count++] = u'0';
        while (count > 0)
            *out++ = QChar(reversed[--count]);
    };
    digits(f.Day, 2);
    *out++ = u'/';
    digits(f.Month, 2);
    *out++ = u'/';
    digits(f.Year, 4);
    *out++ = u' ';
    digits(f.Hour, 2);
    *out++ = u':';
    digits(f.Minute, 2);
    return out;
}

QString TKyrVexDateTimeFormat::Format(const QString& APattern, TDateTime AValue, const QLocale& ALocale)
{
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(AValue);
    // Decided over the whole pattern first, so an hour before its marker is already on the 12-hour
    // clock: "h:nn am/pm" at 13:05 gives "1:05 pm" when ':' is the locale's separator.
    const bool twelveHour = UsesTwelveHourClock(APattern);
    const bool afternoon = f.Hour >= 12;
    QString out;
    out.reserve(APattern.size() * 2);
    bool afterHour = false; // "m" right after an hour token means minutes

    qsizetype i = 0;
    while (i < APattern.size()) {
        const QChar c = APattern.at(i);
        const QChar lower = c.toLower();
        // run counts the same letter in any case, so "Mm" is one two-letter month token.
        qsizetype run = 1;
        while (i + run < APattern.size() && APattern.at(i + run).toLower() == lower)
            ++run;

        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // The quote marks are dropped; without a closing one, the rest of the pattern is
            // literal and the loop ends.
            const qsizetype close = APattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? APattern.size() : close;
            out += APattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lower == QLatin1Char('a')) {
            if (StartsWithNoCase(APattern, i, MarkerAmPm)) {
                // Copies the marker's own half, keeping the pattern's case: at 15:00, "AM/PM"
                // writes "PM".
                out += APattern.mid(i + (afternoon ? 3 : 0), 2);
                i += MarkerAmPm.size();
            } else if (StartsWithNoCase(APattern, i, MarkerAP)) {
                out += APattern.at(i + (afternoon ? 2 : 0));
                i += MarkerAP.size();
            } else if (StartsWithNoCase(APattern, i, MarkerLocale)) {
                out += afternoon ? ALocale.pmText() : ALocale.amText();
                i += MarkerLocale.size();
            } else {
                // A lone 'a' is literal and, unlike the markers, leaves afterHour as it was.
                out += c;
                ++i;
                continue;
            }
            afterHour = false;
            continue;
        }

        bool isHour = false;
        switch (lower.unicode()) {
        case 'd':
            if (run <= 2)
                out += Padded(f.Day, static_cast<int>(run));
            else if (run == 3)
                out += ALocale.dayName(f.DayOfWeek, QLocale::ShortFormat);
            else if (run == 4)
                out += ALocale.dayName(f.DayOfWeek, QLocale::LongFormat);
            else if (run == 5)
                out += ALocale.toString(TKyrVexDateTime::ToQDate(AValue), QLocale::ShortFormat);
            else
                out += ALocale.toString(TKyrVexDateTime::ToQDate(AValue), QLocale::LongFormat);
            break;
        case 'm':
            // Separators and other literals continue before afterHour is updated, so in "hh:mm"
            // the "mm" still reads as minutes: 09:05 gives "09:05".
            if (run <= 2 && afterHour)
                out += Padded(f.Minute, static_cast<int>(run));
            else if (run <= 2)
                out += Padded(f.Month, static_cast<int>(run));
            else if (run == 3)
                out += ALocale.monthName(f.Month, QLocale::ShortFormat);
            else
                out += ALocale.monthName(f.Month, QLocale::LongFormat);
            break;
        case 'y':
            // The +100 keeps two digits for negative years, so -5 gives "95"; three letters fall
            // to the four-digit form.
            out += run <= 2 ? Padded(((f.Year % 100) + 100) % 100, 2) : Padded(f.Year, 4);
            break;
        case 'h': {
            int hour = f.Hour;
            if (twelveHour) {
                // Hours 0 and 12 both read 12, and 13 reads 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            // Runs longer than two still give two digits: "hhh" is one token.
            out += Padded(hour, run >= 2 ? 2 : 1);
            isHour = true;
            break;
        }
        case 'n':
            out += Padded(f.Minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Padded(f.Second, run >= 2 ? 2 : 1);
            break;
        case 'z':
            out += Padded(f.MilliSecond, run >= 3 ? 3 : 1);
            break;
        case 't':
            out += run >= 2 ? LongTimeOf(f, ALocale) : ALocale.toString(ToQTime(f), QLocale::ShortFormat);
            break;
        case 'c':
            out += ALocale.toString(TKyrVexDateTime::ToQDate(AValue), QLocale::ShortFormat);
            // The long time is added only when the moment is not exactly midnight.
            if (f.Hour != 0 || f.Minute != 0 || f.Second != 0 || f.MilliSecond != 0)
                out += QLatin1Char(' ') + LongTimeOf(f, ALocale);
            break;
        case '/':
            out += QString(run, DateSeparator(ALocale));
            i += run;
            continue;
        case ':':
            out += QString(run, TimeSeparator(ALocale));
            i += run;
            continue;
        default:
            out += APattern.mid(i, run);
            i += run;
            continue;
        }
        // Only an hour token sets afterHour; any other letter token clears it.
        afterHour = isHour;
        i += run;
    }
    return out;
}
