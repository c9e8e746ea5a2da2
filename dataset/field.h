#pragma once
// Fields of a dataset: their definitions and a small handle to read and write
// one field of the current row.
#include <stdexcept>
#include <QString>

#include "fb/error.h"
#include "fb/value.h"
#include "kolvar_dataset_export.h"

namespace kolvar {

using fb::Value;
using FieldType = fb::ColumnType;

// Thrown by an event handler (beforePost, beforeDelete, afterInsert...) to
// abandon the operation silently: the dataset keeps its state (an edited row
// stays in edit), and the caller of post()/append() gets the Abort back. A
// screen catches it and shows nothing.
class KOLVAR_DATASET_EXPORT Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Misuse of a dataset or a refused value: unknown field, post outside edit,
// an empty required field, a dataset that is not open.
class KOLVAR_DATASET_EXPORT DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct KOLVAR_DATASET_EXPORT FieldDef {
    QString name;             // compared without case
    FieldType type = FieldType::String;
    int size = 0;             // characters for String; 0 otherwise
    bool required = false;    // post fails while null (or an empty text)
    bool calculated = false;  // filled by onCalcFields, never written back
    int scale = 0;            // for Currency columns of a query: the column's scale
    QString displayFormat;    // e.g. "###,##0.00" or "dd/MM/yyyy"; used by views
};

class DataSet;

// A value as views show it: formatted with the field's displayFormat
// ("###,##0.00" amounts, "dd/MM/yyyy" dates), else as text; null gives "".
KOLVAR_DATASET_EXPORT QString displayText(const Value& value, const FieldDef& def);

// A handle to one field of a dataset's current row. Cheap to copy; valid as long
// as the dataset and its field list are. Reading a null gives 0 / "" / an
// invalid date (as the screens expect); isNull() tells the difference.
class KOLVAR_DATASET_EXPORT Field {
public:
    Field(DataSet* dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    const FieldDef& def() const;
    QString fieldName() const { return def().name; }
    FieldType dataType() const { return def().type; }
    int size() const { return def().size; }
    bool required() const { return def().required; }
    bool calculated() const { return def().calculated; }
    int index() const { return m_index; }

    Value value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;  // text as stored; numbers plain ("1234.5"), dates dd/MM/yyyy
    int asInteger() const;
    int64_t asLargeInt() const;
    double asDouble() const;
    Currency asCurrency() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    // The value formatted with the field's displayFormat ("###,##0.00",
    // "dd/MM/yyyy"), or asString() without one; null gives "".
    QString displayText() const;

    // Setting needs the dataset in edit or insert state (or a calculated field
    // inside onCalcFields). The value is converted to the field's type; a
    // value that does not convert throws fb::Error.
    void setValue(const Value& v);
    void setAsString(const QString& v) { setValue(v); }
    void setAsInteger(int v) { setValue(v); }
    void setAsLargeInt(int64_t v) { setValue(v); }
    void setAsDouble(double v) { setValue(v); }
    void setAsCurrency(Currency v) { setValue(v); }
    void setAsDate(const QDate& v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsBytes(const QByteArray& v) { setValue(v); }
    void clear() { setValue(Value()); }

private:
    DataSet* m_dataSet;
    int m_index;
};

}  // namespace kolvar
