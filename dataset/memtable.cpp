#include "memtable.h"

namespace kolvar {

MemTable::MemTable(QObject* parent) : DataSet(parent) {}

MemTable::~MemTable() { close(); }

void MemTable::addField(const QString& name, FieldType type, int size, bool required)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.required = required;
    addField(d);
}

void MemTable::addField(const FieldDef& def)
{
    if (active())
        throw DataSetError(QStringLiteral("Cannot add field '%1' to an open dataset").arg(def.name));
    m_fieldDefs.push_back(def);
}

void MemTable::clearFields()
{
    if (active())
        throw DataSetError(QStringLiteral("Cannot change the fields of an open dataset"));
    m_fieldDefs.clear();
}

void MemTable::emptyDataSet() { clearRows(); }

void MemTable::doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>&)
{
    if (m_fieldDefs.empty())
        throw DataSetError(QStringLiteral("%1: Missing data provider or data packet").arg(objectName()));
    defs = m_fieldDefs;
}

void MemTable::doPost(std::vector<Value>&, const std::vector<Value>&, bool) {}

void MemTable::doDelete(const std::vector<Value>&) {}

}  // namespace kolvar
