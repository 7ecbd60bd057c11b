#include "chart/csvencoding.h"

#include "chart/fileerror.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

EKyrVexFileError UnknownEncoding(const QByteArray& name)
{
    return EKyrVexFileError(QStringLiteral("Unknown text encoding \"%1\".").arg(QString::fromLatin1(name)));
}

bool IsUtf8Name(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    return lower == "utf-8" || lower == "utf8";
}

} // namespace

QByteArray TKyrVexCSVEncoding::Encode(const QString& text) const
{
    QStringEncoder encoder(Name.constData(),
                           WriteBOM ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    if (!encoder.isValid())
        throw UnknownEncoding(Name);
    return encoder.encode(text);
}

QString TKyrVexCSVEncoding::Decode(const QByteArray& data) const
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(data);
    }
    QStringDecoder decoder(Name.constData());
    if (!decoder.isValid())
        throw UnknownEncoding(Name);
    QString text = decoder.decode(data);
    if (decoder.hasError() && IsUtf8Name(Name)) {
        QStringDecoder fallback("windows-1252");
        if (fallback.isValid())
            return fallback.decode(data);
    }
    return text;
}
