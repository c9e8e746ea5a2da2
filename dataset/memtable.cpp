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
        throw DataSetError(QStringLiteral("O campo '%1' não pode ser criado com os dados abertos").arg(def.name));
    m_fieldDefs.push_back(def);
}

void MemTable::clearFields()
{
    if (active())
        throw DataSetError(QStringLiteral("Os campos não podem mudar com os dados abertos"));
    m_fieldDefs.clear();
}

void MemTable::emptyDataSet() { clearRows(); }

void MemTable::doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>&)
{
    if (m_fieldDefs.empty())
        throw DataSetError(QStringLiteral("%1: sem origem de dados").arg(objectName()));
    defs = m_fieldDefs;
}

void MemTable::doPost(std::vector<Value>&, const std::vector<Value>&, bool) {}

void MemTable::doDelete(const std::vector<Value>&) {}

}  // namespace kolvar
