#pragma once
// The rules of the process search that need no database: the six methods, the
// settings each one gives the parameter field, the key rules of that field, and
// the statement each method runs with its parameters. The search panel of the
// Ficha (fichaconsulta.cpp) follows them; the search service (consulta.h) runs
// the statement.
#include <optional>
#include <utility>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "fb/value.h"

namespace kolvar::consulta {

// The methods, in the order of the combo box "Selecione o método de consulta:".
enum class Metodo { Placa = 0, Processo = 1, Ficha = 2, DataCadastro = 3, NomeCliente = 4, CpfCnpj = 5 };
inline constexpr int kQuantidadeMetodos = 6;

// "PLACA", "Nº PROCESSO", "FICHA", "DATA CADASTRO", "NOME CLIENTE", "CPF/CNPJ CLIENTE".
QStringList ItensMetodo();

// What a method change does with one input handler of the parameter field.
enum class Gancho {
    Nenhum,   // none attached; the one attached before is removed
    Ligado,   // the method's handler is attached
    Mantido,  // left as it was
};

struct AjusteMetodo {
    bool usaDatas = false;  // the two date pickers instead of the parameter field
    int tamanhoMaximo = 0;  // of the parameter field (unchanged when usaDatas)
    Gancho keyPress = Gancho::Mantido;  // NoKeyPress
    Gancho keyUp = Gancho::Mantido;     // NoKeyUp
    Gancho exit = Gancho::Mantido;      // NoExit
};

// The settings a method gives the parameter field.
AjusteMetodo AjusteDe(Metodo metodo);
// A combo index as a method; nullopt for an index outside the six.
std::optional<Metodo> MetodoDoIndice(int indice);

// NoKeyPress: backspace (character 8) and the digits 0 to 9 go through.
bool TeclaNumericaAceita(QChar tecla);

// NoKeyUp: after any key but backspace, a text of exactly eight characters
// (the date part of a process number) gets its point. Returns the new text and
// the caret position after the point, or nullopt when nothing changes.
std::optional<std::pair<QString, int>> PontoAutomatico(const QString& texto, bool teclaBackspace);

// NoExit: a typed process number must have its point in ninth position.
// An empty (blank) field is fine: the clerk may leave it to change method.
bool ProcessoDigitadoValido(const QString& texto);

// The message of a refused process number.
QString MensagemProcessoInvalido();  // "Número de Processo inválido"

// The statement every method starts with: six lines, padded as they stand.
QStringList LinhasConsulta();

// What a search does.
struct Comando {
    enum class Tipo {
        Nada,        // a blank parameter: the search does nothing at all
        Recusado,    // refused before the database: `mensagem` as an error box
        SemResultado,// nothing can match: the grid is left empty, no message
        Executar,    // run `linhas` with `parametros`
    };
    Tipo tipo = Tipo::Nada;
    QString mensagem;
    QStringList linhas;
    std::vector<std::pair<QString, fb::Value>> parametros;
};

// The search a method runs for the parameter text (or the two dates).
//  - A blank text does nothing (every method but the date one).
//  - "Nº PROCESSO": eight characters of date, a point and one to three digits;
//    anything else (an empty or non-numeric number part) is refused with
//    "Número de Processo inválido" instead of reaching the database, where the
//    number part, passed as text, would fail to convert.
//  - "FICHA": a text that is not a whole number of the column's range finds
//    nothing (it would fail the same way in the database).
//  - "NOME CLIENTE": "%" and "_" in the text keep their LIKE meaning, so
//    "JOSE%SILVA" finds "JOSE DA SILVA".
Comando MontarConsulta(Metodo metodo, const QString& texto, const QDate& data1, const QDate& data2);

}  // namespace kolvar::consulta
