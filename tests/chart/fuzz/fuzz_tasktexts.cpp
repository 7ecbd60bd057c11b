// libFuzzer target: any text through every task text parser, in one of four locales.
// Besides crashes it checks that each parser reads its own writer's text back.
#include "chart/csvrecords.h"
#include "chart/gantttasktexts.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Aborts instead of throwing or returning, so libFuzzer records a failed round trip as a crash,
// together with the input that caused it.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Text that does not parse, or that parses to a zero value, ends the check. Otherwise the value is
// written back in the same locale and read again. The type must survive, and writing the reread
// value must give the same text, so only the written form has to be stable, not the fuzzed one.
void CheckDuration(const QString& text, const QLocale& locale)
{
    const auto parsed = TKyrVexGanttDurationText::Parse(text, locale);
    if (!parsed || parsed->Value == 0)
        return;
    const QString written = TKyrVexGanttDurationText::ToText(parsed->Value, parsed->Type, locale);
    const auto again = TKyrVexGanttDurationText::Parse(written, locale);
    Require(again && again->Type == parsed->Type);
    Require(TKyrVexGanttDurationText::ToText(again->Value, again->Type, locale) == written);
}

// Rebuilds a dependency text from the parsed entries, joined by '-', each as WBS, then type code,
// then an optional delay, and parses it in the same locale. Count, WBS, type and whether a delay
// is present must match; delay values are not compared.
void CheckDependencies(const QString& text, const QLocale& locale)
{
    const std::vector<TKyrVexGanttDependencyEntry> entries = TKyrVexGanttDependencyText::Parse(text, locale);
    QString written;
    for (const TKyrVexGanttDependencyEntry& entry : entries) {
        if (!written.isEmpty())
            written += u'-';
        written += entry.WBS + TKyrVexGanttDependencyText::TypeCode(entry.Type);
        // The delay is written in the storage locale while the reparse uses the fuzzed locale, so
        // this requires the parser to find a delay written that way in each of the four locales.
        if (entry.Delay)
            written += TKyrVexGanttDurationText::ToText(entry.Delay->Value, entry.Delay->Type,
                                                        TKyrVexGanttNumberText::StorageLocale());
    }
    const std::vector<TKyrVexGanttDependencyEntry> again = TKyrVexGanttDependencyText::Parse(written, locale);
    Require(again.size() == entries.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        Require(again[i].WBS == entries[i].WBS && again[i].Type == entries[i].Type
                && again[i].Delay.has_value() == entries[i].Delay.has_value());
}

void CheckDateTime(const QString& text)
{
    const TDateTime value = TKyrVexGanttDateTimeText::Parse(text);
    // Within four-digit years the written text reads back to the same millisecond.
    if (value <= 0 || value > 2958465) // 31/12/9999
        return;
    // The values are compared after ToMs, so the check is at the resolution ToMs gives rather than
    // the full floating-point date.
    Require(TKyrVexDateTime::ToMs(TKyrVexGanttDateTimeText::Parse(TKyrVexGanttDateTimeText::ToText(value)))
            == TKyrVexDateTime::ToMs(value));
}

// The delimiter guess over the first two lines only has to not crash; its result is dropped and
// the round trip always uses ';'. bound is raised after each successful read, so at most 63
// records are checked, however long the input is.
void CheckRecords(const QString& text, const QLocale& locale)
{
    const std::vector<QStringView> lines = TKyrVexCSVRecordReader::FirstLines(text, 2);
    if (!lines.empty())
        TKyrVexCSVDelimiter::GetBestDelimiter(lines[0], lines.size() > 1 ? std::optional(lines[1]) : std::nullopt,
                                              true, locale);
    // Written records read back field for field.
    TKyrVexCSVRecordReader reader(text, u';');
    TKyrVexCSVRecord record;
    int bound = 0;
    while (reader.ReadRecord(record) && ++bound < 64) {
        if (record.size() == 1 && record[0].isEmpty())
            continue; // writes an empty line, which is no record
        QString line;
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                line += u';';
            TKyrVexCSVRecordWriter::AppendField(line, record[i], u';');
        }
        TKyrVexCSVRecordReader back(line, u';');
        TKyrVexCSVRecord again;
        Require(back.ReadRecord(again) && again == record);
    }
}

} // namespace

// The first byte picks one of four locales (data[0] % 4) and the rest is decoded as UTF-8. An
// empty input has no selector byte, so it returns before data[0] is read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Static, so the four locales are built once per process rather than once per input.
    static const QLocale locales[] = {QLocale::c(), QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
                                      QLocale(QStringLiteral("fr_FR"))};
    const QLocale& locale = locales[data[0] % 4];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    CheckDuration(text, locale);
    CheckDependencies(text, locale);
    CheckDateTime(text);
    CheckRecords(text, locale);
    // The results of both number parsers are discarded; these two calls only look for crashes.
    TKyrVexGanttNumberText::ParseInteger(text);
    TKyrVexGanttNumberText::ParseFloat(text, locale);
    return 0;
}
