/*
 * Reads and writes one column of its dataset's current record through currentValue and
 * setCurrentValue, holding only the column index and its ColumnInfo. The readers coerce whatever
 * type the driver returned into the requested type and fall back to 0 or an empty string instead
 * of raising. Setters go through convert, which maps the input to the column's kind or throws
 * DatabaseError naming the value and the field. The exceptions are clear and setAsDateTime on
 * non-numeric kinds, which store directly.
 */
#include "adapters/field.h"

#include "adapters/dataset.h"
#include "adapters/databaseerror.h"
#include "adapters/datetimetext.h"

#include <cmath>

namespace {

// Short and UShort count as integral here; neither isIntegral nor isNumeric accepts Bool, so
// callers test for it separately.
bool isIntegral(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumeric(const QVariant& value)
{
    return isIntegral(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

} // namespace

Field::Field(DataSet& dataSet, int index, ColumnInfo column)
    : m_dataSet(dataSet), m_index(index), m_column(std::move(column))
{
}

bool Field::isNull() const
{
    return m_dataSet.currentValue(m_index).isNull();
}

QVariant Field::value() const
{
    return m_dataSet.currentValue(m_index);
}

QString Field::textOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    return value.toString();
}

QString Field::asString() const
{
    return textOf(m_dataSet.currentValue(m_index));
}

qint64 Field::asInteger() const
{
    const QVariant& value = m_dataSet.currentValue(m_index);
    if (value.isNull())
        return 0;
    // Booleans read as 0 or 1. Floating values are rounded half away from zero by llround, so 2.5
    // reads as 3 and -2.5 as -3.
    if (isIntegral(value) || value.typeId() == QMetaType::Bool)
        return value.toLongLong();
    if (isNumeric(value))
        return std::llround(value.toDouble());
    // Text that is not a whole integer, such as "12.5", reads as 0.
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

double Field::asFloat() const
{
    const QVariant& value = m_dataSet.currentValue(m_index);
    if (value.isNull())
        return 0;
    bool ok = false;
    const double number = isNumeric(value) ? value.toDouble(&ok) : value.toString().trimmed().toDouble(&ok);
    return ok ? number : 0;
}

double Field::asDateTime() const
{
    return DateTimeText::toDays(m_dataSet.currentValue(m_index));
}

QVariant Field::convert(const QVariant& value) const
{
    if (value.isNull())
        return {};
    const auto refuse = [&](const char* what) {
        return DatabaseError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                 .arg(value.toString(), QLatin1String(what), m_column.name));
    };
    if (m_column.kind == FieldKind::Text)
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    if (m_column.kind == FieldKind::Other)
        return value;
    // From here on, any value that is neither a number nor a Boolean is handled in its text form.
    const bool text = !isNumeric(value) && value.typeId() != QMetaType::Bool;
    const QString trimmed = text ? value.toString().trimmed() : QString();
    if (text && trimmed.isEmpty())
        return {}; // an empty text clears a number or date

    switch (m_column.kind) {
    case FieldKind::Text:
    case FieldKind::Other:
        break;
    case FieldKind::Integer: {
        if (!text)
            return isIntegral(value) || value.typeId() == QMetaType::Bool ? QVariant(value.toLongLong())
                                                                          : QVariant(qint64(std::llround(value.toDouble())));
        bool ok = false;
        const qint64 number = trimmed.toLongLong(&ok);
        if (!ok)
            throw refuse("integer");
        return number;
    }
    case FieldKind::Float: {
        bool ok = false;
        const double number = text ? trimmed.toDouble(&ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            throw refuse("floating-point");
        return number;
    }
    case FieldKind::DateTime: {
        // A numeric value is taken as a day count as it stands. Only text that fails to parse is
        // refused; a count of 0 or below becomes NULL because fromDays returns a null string.
        const double days = text ? DateTimeText::toDays(QStringView(trimmed)) : value.toDouble();
        if (text && days <= 0)
            throw refuse("date-time");
        const QString stored = DateTimeText::fromDays(days);
        return stored.isNull() ? QVariant() : QVariant(stored);
    }
    case FieldKind::Boolean: {
        // Any nonzero number, 0.5 included, is true.
        if (!text)
            return value.toDouble() != 0;
        if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0 || trimmed == u"1")
            return true;
        if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0 || trimmed == u"0")
            return false;
        throw refuse("Boolean");
    }
    }
    return value;
}

void Field::setValue(const QVariant& value)
{
    m_dataSet.setCurrentValue(m_index, convert(value));
}

void Field::setAsString(const QString& text)
{
    setValue(QVariant(text));
}

void Field::setAsInteger(qint64 value)
{
    setValue(QVariant(value));
}

void Field::setAsFloat(double value)
{
    setValue(QVariant(value));
}

void Field::setAsDateTime(double days)
{
    // For these kinds the day count passes through convert, so an Integer column rounds it and a
    // Boolean column stores true for any positive count.
    if (m_column.kind == FieldKind::Float || m_column.kind == FieldKind::Integer || m_column.kind == FieldKind::Boolean) {
        setValue(days > 0 ? QVariant(days) : QVariant()); // a day count, as other tools store it
        return;
    }
    // Every other kind receives the text form directly, without convert, and a count of 0 or below
    // becomes NULL.
    const QString text = DateTimeText::fromDays(days);
    m_dataSet.setCurrentValue(m_index, text.isNull() ? QVariant() : QVariant(text));
}

void Field::clear()
{
    // Stores NULL directly, without going through convert, whatever the column's kind.
    m_dataSet.setCurrentValue(m_index, QVariant());
}
