/*
 * An in-memory DataSet whose field list comes from addField() calls made while it is closed.
 * doOpen() hands that list to the dataset, and posts and deletes write nowhere else, so rows live
 * only in the dataset's memory.
 */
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
    // Makes the next open hand over the new list.
    m_fieldsChanged = true;
}

void MemTable::clearFields()
{
    if (active())
        throw DataSetError(QStringLiteral("Os campos não podem mudar com os dados abertos"));
    m_fieldDefs.clear();
    m_fieldsChanged = true;
}

void MemTable::emptyDataSet() { clearRows(); }

bool MemTable::doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>&, bool lastFields)
{
    if (m_fieldDefs.empty())
        throw DataSetError(QStringLiteral("%1: sem origem de dados").arg(objectName()));
    // Returning true tells the dataset its last field list still holds; defs are left empty.
    if (lastFields && !m_fieldsChanged)
        return true;
    defs = m_fieldDefs;
    // No rows are given: each open starts empty.
    m_fieldsChanged = false;
    return false;
}

// Nothing to store beyond the dataset's own rows.
void MemTable::doPost(std::vector<Value>&, const std::vector<Value>&, bool) {}

void MemTable::doDelete(const std::vector<Value>&) {}

}  // namespace kolvar
