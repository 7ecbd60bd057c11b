// The text encoding of an exchange file: a codec name and whether a byte-order mark is
// written. "ANSI" is UTF-8 without a mark, the system encoding on Linux.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

class TKyrVexLoadWarnings;

struct TKyrVexCSVEncoding
{
    // Any name the string converters know: "UTF-8", "UTF-16LE", "windows-1252", ...
    QByteArray Name = QByteArrayLiteral("UTF-8");
    bool WriteBOM = false;

    static TKyrVexCSVEncoding Ansi() { return {}; }
    static TKyrVexCSVEncoding UTF8WithBOM() { return {QByteArrayLiteral("UTF-8"), true}; }

    // Raises EKyrVexFileError for an encoding name that no converter knows.
    QByteArray Encode(const QString& text) const;
    // An encoder for a text written in pieces, its mark (when written) before the first.
    // Raises like Encode.
    QStringEncoder Encoder() const;
    // A UTF-8, UTF-16 or UTF-32 byte-order mark overrides the encoding and is dropped.
    // UTF-8 follows the readers' decoding rule (see TKyrVexTextDecoding), which reports a
    // repair or a windows-1252 fallback in warnings. Raises EKyrVexFileError for an unknown
    // name.
    QString Decode(const QByteArray& data, TKyrVexLoadWarnings& warnings) const;
};
