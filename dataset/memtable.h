#pragma once
// An in-memory table (CdsOrcamento, CdsCaixa, CdsEstorno...): fields defined in
// code, rows appended/edited/posted/deleted in memory with the same events as a
// query, and sums kept current through aggregateSum().
//
//   MemTable t;
//   t.addField("CODIGO", FieldType::Integer);
//   t.addField("VALOR_LOJA", FieldType::Currency);
//   t.open();
//   t.append(); t.fieldByName("CODIGO").setAsInteger(7); t.post();
//   t.aggregateSum("VALOR_LOJA");
#include "dataset.h"
#include "kolvar_dataset_export.h"

namespace kolvar {

class KOLVAR_DATASET_EXPORT MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr);
    ~MemTable() override;

    // Field definitions; only while the table is closed.
    void addField(const QString& name, FieldType type, int size = 0, bool required = false);
    void addField(const FieldDef& def);
    void clearFields();

    // Removes every row (the table stays open; no delete events).
    void emptyDataSet();

protected:
    bool doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows, bool lastFields) override;
    void doPost(std::vector<Value>& values, const std::vector<Value>& old, bool isNew) override;
    void doDelete(const std::vector<Value>& values) override;

private:
    std::vector<FieldDef> m_fieldDefs;
    bool m_fieldsChanged = true;  // since the dataset last took them
};

}  // namespace kolvar
