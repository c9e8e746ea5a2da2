#include "field.h"

#include "dataset.h"
#include "formato.h"

namespace kolvar {

DataSetError::DataSetError(const QString& message) : std::runtime_error(message.toStdString()) {}

const FieldDef& Field::def() const { return m_dataSet->fieldDefs().at(size_t(m_index)); }

Value Field::value() const { return m_dataSet->currentValue(m_index); }

QString Field::asString() const { return value().toString(); }
int Field::asInteger() const { return value().toInt(); }
int64_t Field::asLargeInt() const { return value().toInt64(); }
double Field::asDouble() const { return value().toDouble(); }
Currency Field::asCurrency() const { return value().toCurrency(); }
QDate Field::asDate() const { return value().toDate(); }
QDateTime Field::asDateTime() const { return value().toDateTime(); }
QByteArray Field::asBytes() const { return value().toBytes(); }

void Field::setValue(const Value& v) { m_dataSet->setCurrentValue(m_index, v); }

QString displayText(const Value& v, const FieldDef& def)
{
    if (v.isNull())
        return QString();
    const QString& format = def.displayFormat;
    if (format.isEmpty())
        return v.toString();
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Double:
    case FieldType::Currency:
        // The system's one amount pattern ("###,##0.00" and its longer twin).
        if (format.endsWith(QLatin1String("0.00")))
            return v.kind() == Value::Kind::Double ? formato::valor(v.toDouble()) : formato::valor(v.toCurrency());
        return v.toString();
    case FieldType::Date: return v.toDate().toString(format);
    case FieldType::DateTime:
        // Digits only: format the wall-clock parts without asking the zone for
        // an offset (a local QDateTime costs a mktime per cell). A format that
        // shows the zone ('t') needs the real thing.
        if (!format.contains(QLatin1Char('t')))
            return QDateTime(v.toDate(), v.toTime(), Qt::UTC).toString(format);
        return v.toDateTime().toString(format);
    default: return v.toString();
    }
}

QString Field::displayText() const { return kolvar::displayText(value(), def()); }

}  // namespace kolvar
