// What a load skipped or replaced, for the person who asked for it.
//
// Readers never fail on content: a value they cannot use is skipped or replaced, and each
// such decision is one warning here (where: a line of a CSV file or the member path of a
// JSON value; what was wrong; what was used instead). The list belongs to one load of one
// source, so the source's name is kept once and put in front of every line shown. The
// command line prints the list; the chart and the main window show the same lines.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TKyrVexLoadWarning
{
    // "line 12", "Tasks[0].PlannedDuration.Value", or empty for the source as a whole.
    QString Place;
    QString Message;
};

class TKyrVexLoadWarnings
{
public:
    // The file (or other source) the warnings are about; empty for text in memory.
    const QString& Source() const { return FSource; }
    void SetSource(const QString& source) { FSource = source; }

    void Add(QString place, QString message);
    void Append(const TKyrVexLoadWarnings& other);

    bool IsEmpty() const { return FItems.empty(); }
    int Count() const { return int(FItems.size()); }
    const std::vector<TKyrVexLoadWarning>& Items() const { return FItems; }

    // "source: place: message", leaving out what is empty.
    QString Text(const TKyrVexLoadWarning& warning) const;
    // At most maxLines lines; when there are more warnings, the last line counts the rest.
    QStringList Lines(int maxLines) const;

private:
    QString FSource;
    std::vector<TKyrVexLoadWarning> FItems;
};
