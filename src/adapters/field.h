#pragma once
// One column of a DataSet, read and written through the dataset's current record: the cached
// row while browsing, the edit buffer in edit or insert state. NULL reads as "", 0 or 0.0;
// malformed stored values read as 0 without raising. Writes convert to the column's kind and
// raise DatabaseError when the text does not convert, the field is read-only or the dataset is
// not editing.
#include "adapters/tableschema.h"

#include <QString>
#include <QVariant>

class DataSet;

class Field
{
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const QString& fieldName() const { return m_column.name; }
    FieldKind kind() const { return m_column.kind; }
    // Generated keys and computed columns; the dataset never writes them.
    bool isReadOnly() const { return m_column.readOnly; }

    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    // Days since 1899-12-30; NULL and unreadable text give 0.
    double asDateTime() const;

    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    // A value <= 0 stores NULL, so "no date" round-trips.
    void setAsDateTime(double days);
    void clear();

    // The stored form of a value for this column's kind; throws DatabaseError when it does not convert.
    QVariant convert(const QVariant& value) const;
    // The text form used by asString and by Locate's exact comparison.
    static QString textOf(const QVariant& value);

private:
    friend class DataSet;
    Field(DataSet& dataSet, int index, ColumnInfo column);

    DataSet& m_dataSet;
    int m_index;
    ColumnInfo m_column;
};
