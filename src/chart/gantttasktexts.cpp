/*
 * Converts numbers, durations, dependency lists and date-times between text and values. A number
 * is read by PlainDecimal when it is plain, and otherwise through the C locale after the locale's
 * decimal point is swapped for a dot. A duration is a number followed by one unit letter. A
 * dependency list is a series of entries, each a WBS, a two-letter type code and an optional
 * delay, split at "-" or "|" except where a "-" is the sign of a delay. Date-times are written in
 * one fixed layout and read by a hand-written parser that also accepts an offset.
 */
#include "chart/gantttasktexts.h"

#include "core/datetimeformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

// Only the ten ASCII digits count, so every character that PlainDecimal copies into its char
// buffer is a plain digit.
bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Plain decimal text ("12", "-0.25", "3,5" where the locale writes a comma): its value, read
// straight from the digits without a copy; nothing for any other text, which goes through the
// locale's reader. Both readers round correctly, so they agree wherever this one answers.
std::optional<double> PlainDecimal(QStringView text, const QLocale& locale)
{
    // Text of 32 or more characters is rejected up front; each accepted character adds exactly one
    // byte, so length stays inside the buffer.
    char digits[32];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof digits))
        return std::nullopt;
    int length = 0;
    qsizetype i = 0;
    // A leading minus is copied. A plus sign is not taken here, so "+3" falls through to the
    // locale reader.
    const bool negative = text[0] == u'-';
    if (negative)
        digits[length++] = char(text[i++].unicode());
    const qsizetype integerStart = i;
    while (i < text.size() && IsAsciiDigit(text[i]))
        digits[length++] = char(text[i++].unicode());
    const qsizetype integerDigits = i - integerStart;
    // At least one integer digit is required, and no leading zero: "0.5" and "7" pass, while
    // "007", ".5" and "-.5" go to the other reader.
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == u'0'))
        return std::nullopt;
    if (i < text.size()) {
        // The separator may be a dot or the locale's point. It is written as '.', because
        // from_chars reads only a dot.
        if (text[i] != u'.' && text.sliced(i, 1) != locale.decimalPoint())
            return std::nullopt;
        digits[length++] = '.';
        const qsizetype fractionStart = ++i;
        while (i < text.size() && IsAsciiDigit(text[i]))
            digits[length++] = char(text[i++].unicode());
        // At least one fraction digit is required, with nothing after the fraction, so "3." and
        // "3.5x" are rejected here.
        if (i == fractionStart || i < text.size())
            return std::nullopt;
    }
    double value = 0;
    // A negative zero such as "-0" or "-0.0" is left to the locale reader.
    if (std::from_chars(digits, digits + length, value).ec != std::errc() || (negative && value == 0))
        return std::nullopt;
    return value;
}

bool IsDependencySeparator(QChar c)
{
    return c == u'-' || c == u'|';
}

bool IsDecimalSeparator(QChar c, const QLocale& locale)
{
    // decimalPoint is a string, and only a one-character point can match a single QChar; '.' is
    // always accepted besides it.
    const QString point = locale.decimalPoint();
    return c == u'.' || (point.size() == 1 && c == point.front());
}

qsizetype SkipBlanks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    return pos;
}

// End of the unsigned number starting at pos (digits, a decimal part, an exponent); pos
// itself when no number starts there.
qsizetype ScanNumber(QStringView text, qsizetype pos, const QLocale& locale)
{
    // Digits before and after the separator both count, so ".5" is a number that ends after the 5.
    qsizetype k = pos;
    qsizetype digits = 0;
    while (k < text.size() && IsAsciiDigit(text[k])) {
        ++k;
        ++digits;
    }
    // A separator is consumed only when a digit follows it, so in "5.d" the number ends before the
    // dot.
    if (k + 1 < text.size() && IsDecimalSeparator(text[k], locale) && IsAsciiDigit(text[k + 1])) {
        ++k;
        while (k < text.size() && IsAsciiDigit(text[k])) {
            ++k;
            ++digits;
        }
    }
    if (digits == 0)
        return pos;
    // An exponent is taken only with at least one digit after its optional sign; in "2e" the
    // number ends at the 2, and the "e" stays free to be a unit letter.
    if (k < text.size() && (text[k] == u'e' || text[k] == u'E')) {
        qsizetype m = k + 1;
        if (m < text.size() && (text[m] == u'+' || text[m] == u'-'))
            ++m;
        if (m < text.size() && IsAsciiDigit(text[m])) {
            while (m < text.size() && IsAsciiDigit(text[m]))
                ++m;
            k = m;
        }
    }
    return k;
}

// The "-" at pos is a delay's sign when a number and a unit letter follow, then the end of
// the text or a separator.
bool IsDelaySignAt(QStringView text, qsizetype pos, const QLocale& locale)
{
    // For example, in "1FS-2d|3SS" the "-" is a sign, because "2d" is followed by "|". In
    // "1FS-2SS" it is a separator, because "2S" is followed by another letter, and "2SS" becomes
    // the next entry.
    qsizetype k = ScanNumber(text, pos + 1, locale);
    if (k == pos + 1)
        return false;
    k = SkipBlanks(text, k);
    if (k >= text.size() || !text[k].isLetter())
        return false;
    k = SkipBlanks(text, k + 1);
    return k == text.size() || IsDependencySeparator(text[k]);
}

std::optional<TKyrVexGanttTaskDependencyType> TypeOfCode(QStringView code)
{
    // The two arrays are paired: entry i of letters gives entry i of types.
    static constexpr std::array<std::pair<char16_t, char16_t>, 4> letters{
        {{u'F', u'S'}, {u'F', u'F'}, {u'S', u'F'}, {u'S', u'S'}}};
    static constexpr std::array<TKyrVexGanttTaskDependencyType, 4> types{gtdFinishToStart, gtdFinishToFinish,
                                                                          gtdStartToFinish, gtdStartToStart};
    if (code.size() != 2)
        return std::nullopt;
    // The code is compared case-insensitively, so "fs" reads as finish-to-start.
    const QChar first = code[0].toUpper();
    const QChar second = code[1].toUpper();
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (first == letters[i].first && second == letters[i].second)
            return types[i];
    return std::nullopt;
}

// Reads the entry starting at pos and leaves pos on the separator that ends it (or the end).
std::optional<TKyrVexGanttDependencyEntry> ReadDependencyEntry(QStringView text, qsizetype& pos,
                                                               const QLocale& locale)
{
    // On a failed entry, this moves pos on to the next separator, so Parse skips the whole part,
    // and it yields no entry.
    auto skipPart = [&] {
        while (pos < text.size() && !IsDependencySeparator(text[pos]))
            ++pos;
        return std::nullopt;
    };
    pos = SkipBlanks(text, pos);
    const qsizetype wbsStart = pos;
    // The WBS is the first run of digits and dots, and it may be empty: "FS" alone gives an entry
    // with an empty WBS.
    while (pos < text.size() && (IsAsciiDigit(text[pos]) || text[pos] == u'.'))
        ++pos;
    const QStringView wbs = text.mid(wbsStart, pos - wbsStart);
    pos = SkipBlanks(text, pos);
    // Near the end of the text, mid may return fewer than two characters; TypeOfCode then rejects
    // them by size.
    const std::optional<TKyrVexGanttTaskDependencyType> type = TypeOfCode(text.mid(pos, 2));
    if (!type)
        return skipPart();
    pos += 2;
    const qsizetype delayStart = pos;
    // A "-" right after the code joins the delay only when IsDelaySignAt confirms it. Otherwise
    // pos stays on it, and it ends the entry.
    if (pos < text.size() && text[pos] == u'-' && IsDelaySignAt(text, pos, locale))
        ++pos;
    // Stepping over the number first keeps an exponent sign, as in "1e-2h", from being taken for a
    // separator. The loop after it adds the unit and any blanks up to the next separator.
    pos = ScanNumber(text, pos, locale);
    while (pos < text.size() && !IsDependencySeparator(text[pos]))
        ++pos;

    TKyrVexGanttDependencyEntry entry;
    entry.WBS = wbs.toString();
    entry.Type = *type;
    // The delay text is parsed with the caller's locale. A missing or unreadable delay, or a zero
    // one such as in "1FS0d", leaves Delay unset.
    const auto delay = TKyrVexGanttDurationText::Parse(text.mid(delayStart, pos - delayStart), locale);
    if (delay && delay->Value != 0)
        entry.Delay = delay;
    return entry;
}

// Exactly `count` ASCII digits at pos.
std::optional<int> ReadDigits(QStringView text, qsizetype& pos, int count)
{
    // Fails when fewer than count characters remain or a non-digit appears; pos moves only on
    // success.
    if (pos + count > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (!IsAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    pos += count;
    return value;
}

bool ReadChar(QStringView text, qsizetype& pos, QChar expected)
{
    if (pos < text.size() && text[pos] == expected) {
        ++pos;
        return true;
    }
    return false;
}

// Milliseconds of a decimal fraction of a second, rounded to the nearest.
std::int64_t ReadFractionMs(QStringView text, qsizetype& pos)
{
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    while (pos < text.size() && IsAsciiDigit(text[pos])) {
        // At most nine digits are kept, since later ones cannot change the result and
        // numerator*1000 stays far inside int64. For example, ".1235" gives (1235000+5000)/10000 =
        // 124 ms, and ".9996" gives 1000 ms, a whole second.
        if (denominator < 1'000'000'000) { // later digits cannot change the millisecond
            numerator = numerator * 10 + (text[pos].unicode() - u'0');
            denominator *= 10;
        }
        ++pos;
    }
    return (numerator * 1000 + denominator / 2) / denominator;
}

// The offset in milliseconds east of UTC: "+hh:mm", "+hhmm" or "+hh".
std::optional<std::int64_t> ReadOffsetMs(QStringView text, qsizetype& pos)
{
    // An explicit sign is required; an offset without one is rejected.
    const int sign = ReadChar(text, pos, u'+') ? 1 : ReadChar(text, pos, u'-') ? -1 : 0;
    if (sign == 0)
        return std::nullopt;
    const std::optional<int> hours = ReadDigits(text, pos, 2);
    if (!hours || *hours > 23)
        return std::nullopt;
    int minutes = 0;
    // Minutes are read whenever anything follows the hours, with an optional colon. So "+05" is 5
    // hours, "+0530" and "+05:30" are both 330 minutes, and "+05x" fails.
    if (pos < text.size()) {
        ReadChar(text, pos, u':');
        const std::optional<int> read = ReadDigits(text, pos, 2);
        if (!read || *read > 59)
            return std::nullopt;
        minutes = *read;
    }
    // For example, "-05:30" gives -(5*60+30)*60000 = -19,800,000 ms.
    return sign * (*hours * 60LL + minutes) * 60'000;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Numbers

QLocale TKyrVexGanttNumberText::StorageLocale()
{
    // Built once, on the first call: the C locale with group separators neither written nor
    // accepted, so stored numbers are never grouped.
    static const QLocale storage = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return c;
    }();
    return storage;
}

QString TKyrVexGanttNumberText::FloatToText(double value, const QLocale& locale)
{
    // Formats with 'g' and 15 significant digits, so 0.1+0.2 prints as 0.3. The locale is copied
    // only when it would insert group separators, so 12345.5 never comes out grouped.
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return locale.toString(value, 'g', 15);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return plain.toString(value, 'g', 15);
}

std::optional<double> TKyrVexGanttNumberText::ParseFloat(QStringView text, const QLocale& locale)
{
    // Plain decimals take the fast path; text such as "+3", "1e3" or ".5" goes to the C-locale
    // reader below.
    if (const std::optional<double> plain = PlainDecimal(text.trimmed(), locale))
        return plain;
    QString normal = text.trimmed().toString();
    if (normal.isEmpty())
        return std::nullopt;
    const QString point = locale.decimalPoint();
    // With a comma locale, "1,5e3" becomes "1.5e3", which the C reader takes as 1500.
    if (point != QLatin1String("."))
        normal.replace(point, QLatin1String("."));
    bool ok = false;
    const double value = StorageLocale().toDouble(normal, &ok);
    // Infinities and NaN are refused even when the reader returns them as valid.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> TKyrVexGanttNumberText::ParseInteger(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // One leading sign is allowed, and an empty text or a lone sign fails. The digit check stops
    // anything else toInt might take, and its ok flag catches values outside int, such as
    // "3000000000".
    const qsizetype first = !trimmed.isEmpty() && (trimmed[0] == u'+' || trimmed[0] == u'-') ? 1 : 0;
    if (trimmed.size() == first)
        return std::nullopt;
    for (qsizetype i = first; i < trimmed.size(); ++i)
        if (!IsAsciiDigit(trimmed[i]))
            return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// ---------------------------------------------------------------------------------------
// Durations

QChar TKyrVexGanttDurationText::UnitLetter(TKyrVexGanttDurationType type)
{
    // Seconds, and any value outside the three named cases, fall through to 's'.
    switch (type) {
    case gdtMinutes:
        return u'm';
    case gdtHours:
        return u'h';
    case gdtWorkDays:
        return u'd';
    case gdtSeconds:
        break;
    }
    return u's';
}

QString TKyrVexGanttDurationText::ToText(double value, TKyrVexGanttDurationType type, const QLocale& locale)
{
    // Zero gives empty text, which is how a dependency with no delay prints no delay.
    if (value == 0)
        return {};
    return TKyrVexGanttNumberText::FloatToText(value, locale) + UnitLetter(type);
}

QString TKyrVexGanttDurationText::ToStorageText(const TKyrVexGanttDuration& duration)
{
    // Storage writes zero as "0s" instead of empty text, because Parse needs a number and a
    // letter; "0s" reads back as zero seconds.
    if (duration.Value() == 0)
        return QStringLiteral("0s");
    return ToText(duration.Value(), duration.DurationType(), TKyrVexGanttNumberText::StorageLocale());
}

std::optional<TKyrVexGanttDurationValue> TKyrVexGanttDurationText::Parse(QStringView text, const QLocale& locale)
{
    const QStringView trimmed = text.trimmed();
    // The last character must be a letter. Any letter other than d, h or m (in either case) means
    // seconds, so "5x" is 5 seconds. In "1.5 h" the text before the letter is "1.5 ", which
    // ParseFloat trims, giving 1.5 hours.
    if (trimmed.isEmpty() || !trimmed.back().isLetter())
        return std::nullopt;
    TKyrVexGanttDurationValue result;
    switch (trimmed.back().toLower().unicode()) {
    case u'd':
        result.Type = gdtWorkDays;
        break;
    case u'h':
        result.Type = gdtHours;
        break;
    case u'm':
        result.Type = gdtMinutes;
        break;
    default:
        result.Type = gdtSeconds;
        break;
    }
    const std::optional<double> value = TKyrVexGanttNumberText::ParseFloat(trimmed.chopped(1), locale);
    if (!value)
        return std::nullopt;
    result.Value = *value;
    return result;
}

bool TKyrVexGanttDurationText::Apply(QStringView text, TKyrVexGanttDuration& duration, const QLocale& locale)
{
    const std::optional<TKyrVexGanttDurationValue> parsed = Parse(text, locale);
    // A zero value is refused, so the call returns false and duration keeps its old value.
    if (!parsed || parsed->Value == 0)
        return false;
    duration.SetDuration(parsed->Type, parsed->Value);
    return true;
}

// ---------------------------------------------------------------------------------------
// Dependencies

QString TKyrVexGanttDependencyText::TypeCode(TKyrVexGanttTaskDependencyType type)
{
    switch (type) {
    case gtdFinishToFinish:
        return QStringLiteral("FF");
    case gtdStartToFinish:
        return QStringLiteral("SF");
    case gtdStartToStart:
        return QStringLiteral("SS");
    case gtdFinishToStart:
        break;
    }
    return QStringLiteral("FS");
}

QString TKyrVexGanttDependencyText::ToText(const TKyrVexGanttTaskDependencies& dependencies, QChar separator,
                                           const QLocale& locale)
{
    QString text;
    // Each entry is the WBS, the code and the delay text, with entries joined by the separator; a
    // zero delay adds nothing, so the entry ends with the code.
    for (const TKyrVexGanttTaskDependency* dependency : dependencies) {
        if (!text.isEmpty())
            text += separator;
        text += dependency->DependsOnWBS();
        text += TypeCode(dependency->DependencyType());
        text += TKyrVexGanttDurationText::ToText(dependency->Delay().Value(), dependency->Delay().DurationType(),
                                                 locale);
    }
    return text;
}

std::vector<TKyrVexGanttDependencyEntry> TKyrVexGanttDependencyText::Parse(QStringView text, const QLocale& locale)
{
    std::vector<TKyrVexGanttDependencyEntry> entries;
    qsizetype pos = 0;
    // Each round starts after the previous entry's separator, and ++pos steps over it. Empty or
    // unreadable parts add nothing: "1FS||2SS" gives two entries.
    while (pos < text.size()) { // every round consumes at least the separator it stops on
        if (std::optional<TKyrVexGanttDependencyEntry> entry = ReadDependencyEntry(text, pos, locale))
            entries.push_back(std::move(*entry));
        ++pos;
    }
    return entries;
}

TKyrVexGanttTaskDependency* TKyrVexGanttDependencyText::AddUnlinked(TKyrVexGanttTaskDependencies& dependencies,
                                                                   const TKyrVexGanttDependencyEntry& entry)
{
    // The dependency is added with no task; only the WBS text names the predecessor. A missing
    // delay becomes 0 seconds.
    TKyrVexGanttTaskDependency* dependency =
        dependencies.AddDependency(nullptr, entry.Type, entry.Delay ? entry.Delay->Value : 0,
                                   entry.Delay ? entry.Delay->Type : TKyrVexGanttDurationType::gdtSeconds);
    dependency->SetDependsOnText(entry.WBS);
    return dependency;
}

// ---------------------------------------------------------------------------------------
// Date-times

// A fixed layout, not a pattern: written from the shared decoding (same millisecond rounding
// as every pattern), without the pattern machinery, since files carry one per task.
QString TKyrVexGanttDateTimeText::ToText(TDateTime value)
{
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(value);
    char text[32];
    // The layout is always year-month-day, 'T', the time to milliseconds and a closing "Z",
    // whatever the local zone.
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", f.Year, f.Month,
                                     f.Day, f.Hour, f.Minute, f.Second, f.MilliSecond);
    // The clamp keeps the length inside the buffer even if snprintf reports a truncated or failed
    // write.
    return QString::fromLatin1(text, std::clamp(length, 0, int(sizeof text) - 1));
}

TDateTime TKyrVexGanttDateTimeText::Parse(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    // Every malformed part returns 0, which callers receive as the failure value.
    const std::optional<int> year = ReadDigits(trimmed, pos, 4);
    if (!year || !ReadChar(trimmed, pos, u'-'))
        return 0;
    const std::optional<int> month = ReadDigits(trimmed, pos, 2);
    if (!month || !ReadChar(trimmed, pos, u'-'))
        return 0;
    const std::optional<int> day = ReadDigits(trimmed, pos, 2);
    if (!day)
        return 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fractionMs = 0;
    // The time is optional and may follow 'T', 't' or a space. The seconds are optional too, and a
    // fraction may follow them after '.' or ','.
    if (ReadChar(trimmed, pos, u'T') || ReadChar(trimmed, pos, u't') || ReadChar(trimmed, pos, u' ')) {
        const std::optional<int> h = ReadDigits(trimmed, pos, 2);
        if (!h || !ReadChar(trimmed, pos, u':'))
            return 0;
        const std::optional<int> n = ReadDigits(trimmed, pos, 2);
        if (!n)
            return 0;
        hour = *h;
        minute = *n;
        if (ReadChar(trimmed, pos, u':')) {
            const std::optional<int> s = ReadDigits(trimmed, pos, 2);
            if (!s)
                return 0;
            second = *s;
            if (ReadChar(trimmed, pos, u'.') || ReadChar(trimmed, pos, u','))
                fractionMs = ReadFractionMs(trimmed, pos);
        }
    }
    // "Z" or nothing: the writer's unconverted local time.
    std::optional<std::int64_t> offsetMs;
    // After the time, only 'Z', 'z' or an offset may follow, and nothing after that; any trailing
    // text fails.
    if (pos < trimmed.size()) {
        if (!ReadChar(trimmed, pos, u'Z') && !ReadChar(trimmed, pos, u'z')) {
            offsetMs = ReadOffsetMs(trimmed, pos);
            if (!offsetMs)
                return 0;
        }
        if (pos != trimmed.size())
            return 0;
    }
    // A zero year, month or day is raised to 1 before validation; a value such as month 13 still
    // fails isValid.
    const QDate date(std::max(*year, 1), std::max(*month, 1), std::max(*day, 1));
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return 0;
    // Counts milliseconds from the TDateTime origin day. For example, "12:30:15.5" adds
    // ((12*60+30)*60+15)*1000 + 500 = 45,015,500 ms to the day's start.
    const std::int64_t ms = (date.toJulianDay() - TKyrVexDateTime::JulianDayOfOrigin) * TKyrVexDateTime::MsPerDay
                            + ((hour * 60LL + minute) * 60 + second) * 1000 + fractionMs;
    if (!offsetMs)
        return TKyrVexDateTime::FromMs(ms);
    // Subtracting the offset gives UTC, so "10:00+02:00" becomes 08:00 UTC, which is then
    // converted to the machine's local time. An explicit "+00:00" is converted in this way, while
    // "Z" keeps the time as written.
    const std::int64_t utcMs = ms - *offsetMs;
    const QDateTime utc(QDate::fromJulianDay(TKyrVexDateTime::JulianDayOfOrigin + TKyrVexDateTime::DayOfMs(utcMs)),
                        QTime::fromMSecsSinceStartOfDay(int(TKyrVexDateTime::TimeOfDayMs(utcMs))), Qt::UTC);
    return TKyrVexDateTime::FromQDateTime(utc.toLocalTime());
}

QString TKyrVexGanttDateTimeText::DefaultDatePattern(const QLocale& locale)
{
    // Rewrites the locale's short format in this program's pattern letters. A run of d is kept, up
    // to four; a run of M becomes lower-case m; a run of y becomes yy or yyyy; other letters are
    // wrapped in double quotes; and other characters are copied as they are. For example,
    // "dd.MM.yyyy" becomes "dd.mm.yyyy".
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString pattern;
    qsizetype pos = 0;
    while (pos < format.size()) { // every round consumes at least one character
        const QChar c = format[pos];
        if (c == u'\'') { // a quoted stretch is copied with its quotes ("''" stays a pair)
            const qsizetype close = format.indexOf(u'\'', pos + 1);
            // An unclosed quote copies the rest of the format.
            const qsizetype end = close < 0 ? format.size() : close + 1;
            pattern += format.mid(pos, end - pos);
            pos = end;
            continue;
        }
        qsizetype run = 1;
        while (pos + run < format.size() && format[pos + run] == c)
            ++run;
        if (c == u'd')
            pattern += QString(std::min<qsizetype>(run, 4), u'd');
        else if (c == u'M')
            pattern += QString(std::min<qsizetype>(run, 4), u'm');
        else if (c == u'y')
            pattern += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c.isLetter())
            pattern += u'"' + QString(run, c) + u'"';
        else
            pattern += QString(run, c);
        pos += run;
    }
    return pattern;
}

QString TKyrVexGanttDateTimeText::FormatDate(const QString& pattern, TDateTime value, const QLocale& locale)
{
    // A value that IsDate rejects prints as empty text.
    if (!TKyrVexDateTime::IsDate(value))
        return {};
    return TKyrVexDateTimeFormat::Format(pattern, value, locale);
}
