/*
 * Converts exchange-file text to and from bytes in a named encoding. Decode lets a byte-order mark
 * choose the encoding, sends UTF-8 through the shared detecting decoder, and leaves other
 * encodings to Qt's converters. An unknown encoding name becomes an EKyrVexFileError.
 */
#include "chart/csvencoding.h"

#include "chart/fileerror.h"
#include "model/textdecoding.h"

#include <QStringDecoder>

#include <optional>

namespace {

EKyrVexFileError UnknownEncoding(const QByteArray& name)
{
    return EKyrVexFileError(QStringLiteral("Unknown text encoding \"%1\".").arg(QString::fromLatin1(name)));
}

bool IsUtf8Name(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    // Only these two spellings count as UTF-8, in any letter case; other aliases go through
    // QStringDecoder.
    return lower == "utf-8" || lower == "utf8";
}

} // namespace

QByteArray TKyrVexCSVEncoding::Encode(const QString& text) const
{
    QStringEncoder encoder = Encoder();
    return encoder.encode(text);
}

QStringEncoder TKyrVexCSVEncoding::Encoder() const
{
    QStringEncoder encoder(Name.constData(),
                           WriteBOM ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    if (!encoder.isValid())
        throw UnknownEncoding(Name);
    return encoder;
}

QString TKyrVexCSVEncoding::Decode(const QByteArray& data, TKyrVexLoadWarnings& warnings) const
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(data);
    if (marked == QStringConverter::Utf8 || (!marked && IsUtf8Name(Name))) {
        // A UTF-8 mark is three bytes; it is cut off before detection, and its length is passed
        // along to Detect.
        const qsizetype mark = marked ? 3 : 0;
        const QByteArrayView text = QByteArrayView(data).sliced(mark);
        const TKyrVexTextDecoding decoding = TKyrVexTextDecoding::Detect(text, mark);
        decoding.Report(warnings);
        return decoding.Decode(text);
    }
    // A UTF-16 or UTF-32 mark picks the decoder, and the name is then not consulted.
    QStringDecoder decoder = marked ? QStringDecoder(*marked) : QStringDecoder(Name.constData());
    if (!decoder.isValid())
        throw UnknownEncoding(Name);
    return decoder.decode(data);
}
