// Delimited text records with minimal quoting.
//
// A field is quoted only when it holds the delimiter, a double quote, CR or LF; a quote
// inside is doubled. So a file that needs no quotes is plain "a;b;c" lines. On reading, a
// field that starts with a quote runs to the closing quote ("" is a quote, line breaks
// belong to the field); records end at CR LF, CR or LF; empty lines are skipped and a final
// line break starts no record. A quote that never closes is a plain character, so it
// swallows nothing beyond its own line.
//
// The reader hands out fields as views: slices of the text, except for a field that has to
// be put together (a doubled quote, or text after its closing quote), which the reader
// holds until the next record. So reading a file costs no string per field.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

using TKyrVexCSVRecord = std::vector<QString>;
// Valid until the next record is read, and no longer than the text.
using TKyrVexCSVFieldViews = std::vector<QStringView>;

class TKyrVexCSVRecordWriter
{
public:
    static void AppendField(QString& line, QStringView field, QChar delimiter);
};

class TKyrVexCSVRecordReader
{
public:
    TKyrVexCSVRecordReader(QStringView text, QChar delimiter);

    // The next record's fields; false at the end of the text.
    bool ReadRecord(TKyrVexCSVFieldViews& fields);
    // The same as texts of their own.
    bool ReadRecord(TKyrVexCSVRecord& fields);
    // The line of the text where the last record began, from 1.
    qsizetype RecordLine() const { return FRecordLine; }
    // The last record held a quote that never closed, read as a plain character.
    bool RecordHadUnclosedQuote() const { return FUnclosedQuote; }

    // The raw text of the first `count` records, found without knowing the delimiter (any
    // quote opens or closes a quoted stretch), for delimiter detection.
    static std::vector<QStringView> FirstLines(QStringView text, int count);
    // The number of fields of the first record of line when split at delimiter.
    static int CountFields(QStringView line, QChar delimiter);

private:
    QStringView ReadField();
    // Keeps a field that is not a slice of the text until the next record.
    QStringView Keep(QString field);

    QStringView FText;
    std::vector<QString> FBuiltFields;
    QChar FDelimiter;
    qsizetype FPos = 0;
    qsizetype FLine = 1;
    qsizetype FRecordLine = 0;
    bool FUnclosedQuote = false;
};

class TKyrVexCSVDelimiter
{
public:
    // The candidates, in order of preference: , ; # tab | @ * - + &
    static const QString& Candidates();
    // The delimiter that splits line 1 (and line 2, when given, into as many fields) best.
    // A candidate is consistent when both lines give the same count of at least 2 fields;
    // the best consistent candidate wins, else the one that splits line 1 most. With the
    // check on, the locale's decimal separator is skipped when another candidate splits
    // line 1 into at least 2 fields.
    static QChar GetBestDelimiter(QStringView line1, std::optional<QStringView> line2,
                                  bool checkDecimalSeparator, const QLocale& locale = QLocale());
};
