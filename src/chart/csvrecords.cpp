#include "chart/csvrecords.h"

namespace {

constexpr QChar Quote = u'"';

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Moves pos past one line break (CR LF, CR or LF) when it stands there; true when it did.
bool SkipLineBreak(QStringView text, qsizetype& pos)
{
    const qsizetype start = pos;
    if (pos < text.size() && text[pos] == u'\r')
        ++pos;
    if (pos < text.size() && text[pos] == u'\n')
        ++pos;
    return pos > start;
}

// The line breaks (CR LF, CR or LF) in text.
qsizetype LineBreaks(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++count;
    }
    return count;
}

} // namespace

void TKyrVexCSVRecordWriter::AppendField(QString& line, QStringView field, QChar delimiter)
{
    bool needsQuotes = false;
    for (const QChar c : field) {
        if (c == delimiter || c == Quote || IsLineBreak(c)) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes) {
        line += field;
        return;
    }
    line += Quote;
    for (const QChar c : field) {
        if (c == Quote)
            line += Quote;
        line += c;
    }
    line += Quote;
}

TKyrVexCSVRecordReader::TKyrVexCSVRecordReader(QStringView text, QChar delimiter)
    : FText(text)
    , FDelimiter(delimiter)
{
}

bool TKyrVexCSVRecordReader::ReadRecord(TKyrVexCSVFieldViews& fields)
{
    fields.clear();
    FBuiltFields.clear();
    FUnclosedQuote = false;
    while (FPos < FText.size() && IsLineBreak(FText[FPos])) {
        SkipLineBreak(FText, FPos); // empty lines carry no record
        ++FLine;
    }
    if (FPos >= FText.size())
        return false;
    FRecordLine = FLine;
    for (;;) { // every field consumes text or ends the record
        fields.push_back(ReadField());
        if (FPos < FText.size() && FText[FPos] == FDelimiter) {
            ++FPos;
            continue;
        }
        if (SkipLineBreak(FText, FPos))
            ++FLine;
        return true;
    }
}

bool TKyrVexCSVRecordReader::ReadRecord(TKyrVexCSVRecord& fields)
{
    TKyrVexCSVFieldViews views;
    const bool read = ReadRecord(views);
    fields.clear();
    fields.reserve(views.size());
    for (const QStringView field : views)
        fields.push_back(field.isEmpty() ? QString() : field.toString()); // empty fields are null, as ever
    return read;
}

QStringView TKyrVexCSVRecordReader::ReadField()
{
    QStringView quoted; // the quoted part while it is a plain slice
    QString built;      // or put together, once a doubled quote appears
    bool isBuilt = false;
    if (FPos < FText.size() && FText[FPos] == Quote) {
        const qsizetype open = FPos;
        const qsizetype lineAtOpen = FLine;
        ++FPos;
        while (FPos < FText.size()) {
            const qsizetype close = FText.indexOf(Quote, FPos);
            if (close < 0) {
                // No quote follows at all, so this is the only unclosed one: it is plain text
                // and the field ends with its line, leaving the later rows to themselves.
                FUnclosedQuote = true;
                quoted = {};
                built.clear();
                isBuilt = false;
                FLine = lineAtOpen;
                FPos = open;
                break;
            }
            const QStringView piece = FText.sliced(FPos, close - FPos);
            FLine += LineBreaks(piece);
            FPos = close + 1;
            const bool doubled = FPos < FText.size() && FText[FPos] == Quote;
            if (isBuilt || doubled) {
                built += piece;
                isBuilt = true;
            } else {
                quoted = piece;
            }
            if (doubled) {
                built += Quote;
                ++FPos;
                continue;
            }
            break;
        }
    }
    // Unquoted text, or stray text after a closing quote, runs to the delimiter or line end.
    const qsizetype start = FPos;
    while (FPos < FText.size() && FText[FPos] != FDelimiter && !IsLineBreak(FText[FPos]))
        ++FPos;
    const QStringView rest = FText.sliced(start, FPos - start);
    if (!isBuilt) {
        if (rest.isEmpty())
            return quoted;
        if (quoted.isEmpty())
            return rest;
        built = quoted.toString();
    }
    built += rest;
    return Keep(std::move(built));
}

QStringView TKyrVexCSVRecordReader::Keep(QString field)
{
    // Moving a string keeps its characters where they are, so earlier views stay valid.
    FBuiltFields.push_back(std::move(field));
    return FBuiltFields.back();
}

std::vector<QStringView> TKyrVexCSVRecordReader::FirstLines(QStringView text, int count)
{
    std::vector<QStringView> lines;
    qsizetype pos = 0;
    while (int(lines.size()) < count && pos < text.size()) {
        while (pos < text.size() && IsLineBreak(text[pos]))
            SkipLineBreak(text, pos);
        if (pos >= text.size())
            break;
        const qsizetype start = pos;
        bool quoted = false;
        qsizetype lastOpen = -1;
        while (pos < text.size() && (quoted || !IsLineBreak(text[pos]))) {
            if (text[pos] == Quote) {
                quoted = !quoted;
                lastOpen = pos;
            }
            ++pos;
        }
        // A quote that never closes is plain text, as the record reader takes it.
        if (quoted) {
            pos = lastOpen;
            while (pos < text.size() && !IsLineBreak(text[pos]))
                ++pos;
        }
        lines.push_back(text.mid(start, pos - start));
        SkipLineBreak(text, pos);
    }
    return lines;
}

int TKyrVexCSVRecordReader::CountFields(QStringView line, QChar delimiter)
{
    TKyrVexCSVRecordReader reader(line, delimiter);
    TKyrVexCSVFieldViews fields;
    return reader.ReadRecord(fields) ? int(fields.size()) : 0;
}

const QString& TKyrVexCSVDelimiter::Candidates()
{
    static const QString candidates = QStringLiteral(",;#\t|@*-+&");
    return candidates;
}

QChar TKyrVexCSVDelimiter::GetBestDelimiter(QStringView line1, std::optional<QStringView> line2,
                                            bool checkDecimalSeparator, const QLocale& locale)
{
    struct Count
    {
        QChar Candidate;
        int Line1;
        bool Consistent;
    };
    std::vector<Count> counts;
    for (const QChar c : Candidates()) {
        const int count1 = TKyrVexCSVRecordReader::CountFields(line1, c);
        const bool consistent = line2 && count1 >= 2 && TKyrVexCSVRecordReader::CountFields(*line2, c) == count1;
        counts.push_back({c, count1, consistent});
    }
    const QString point = locale.decimalPoint();
    const QChar decimal = checkDecimalSeparator && point.size() == 1 ? point.front() : QChar();
    bool anotherSplits = false;
    for (const Count& count : counts)
        anotherSplits = anotherSplits || (count.Candidate != decimal && count.Line1 >= 2);
    const auto skipped = [&](const Count& count) { return anotherSplits && count.Candidate == decimal; };

    const Count* bestConsistent = nullptr;
    Count fallback{u',', 0, false};
    for (const Count& count : counts) {
        if (skipped(count))
            continue;
        if (count.Consistent && (!bestConsistent || count.Line1 > bestConsistent->Line1))
            bestConsistent = &count;
        if (count.Line1 > fallback.Line1)
            fallback = count;
    }
    return bestConsistent ? bestConsistent->Candidate : fallback.Candidate;
}
