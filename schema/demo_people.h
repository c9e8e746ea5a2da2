#pragma once
// Names, documents, plates and chassis numbers of the demo owners and
// vehicles: deterministic, unique per index, and valid where a check digit
// exists. Not exported.
#include <QString>

namespace kolvar::schema::demo {

struct Person {
    QString name;
    QString document;  // CPF (11 digits) or CNPJ (14 digits)
    bool company = false;
    QString father;
    QString mother;
    bool female = false;
};

Person personFor(int index);
// Unique plates: "ABC1D23" (current pattern) or, for every fourth vehicle, "ABC1234".
QString plateFor(int index);
// 17 characters; starts with the make's manufacturer code.
QString chassisFor(int index, const char* wmi, int modelCode);
QString renavamFor(int index);
QString streetFor(int index);
QString districtFor(int index);

}  // namespace kolvar::schema::demo
