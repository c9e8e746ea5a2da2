#pragma once
// The Ficha's ledger sheet: one page of plain paper with the owner and the
// vehicle, the shop, the due dates, the budget and its totals, the paid fees
// ("SENHA PAGA"), the authorised payments and the scheduled dates.
//
// FolhaFicha holds every value the sheet prints, read once before the job
// from the registry and from the screen as the clerk left it; the drawing is
// a function of those values alone, so a preview can draw it again and again.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "currency.h"
#include "ficha_export.h"

class QPainter;

namespace kolvar::ficha {

struct LinhaOrcamentoFolha {
    QString servico;
    Currency loja;
    Currency cliente;
};

struct LinhaPagamentoFolha {
    bool autorizado = false;
    QString data;       // the row's caption
    QString agente;     // "CLIENTE" or "LOJA"
    QString historico;
    QString usuario;
    QString valor;      // as the list shows it
};

// The process row and its look-ups; all empty when the key matches no row.
struct ProcessoFolha {
    QString nome;           // PRONOME
    QDate cadastro;         // LRDATACADASTRO
    QString marcaModelo;    // MMMARCAMODELO, trimmed
    QString placa;          // VEIPLACA
    std::optional<QString> procedencia;  // town of origin, when LRCODMUNICIPIO_ANT is set
    QString anos;           // VEIANOFAB "/" VEIANOMOD
    QString cor;            // CRCOR
    QString combustivel;    // CBCOMBUSTIVEL
    QString banco;          // the bank line (restriction code)
    QString telefones;      // the four telephones joined and trimmed
    std::optional<QString> nascimento;  // PRODATANASCIMENTO as text; none when null
    QString rg;             // PRORG
    QString cpf;            // PROCPF_CNPJ
};

struct FolhaFicha {
    ProcessoFolha processo;
    // The screen.
    QString observacao;     // edtObservacao
    QString nomeLoja;       // NomeLoja
    QString dut, vistoria, autoVistoria, inmetro;  // date fields as shown ("  /  /    " is no date)
    QString agenda[4];      // EdtAgenda1 .. EdtAgenda4
    std::vector<LinhaOrcamentoFolha> orcamento;  // CdsOrcamento, first to last
    QString totalLoja;      // the budget's total labels (TOTAL_LOJA, TOTAL_CLIENTE)
    QString totalCliente;
    QString senhaData;      // GridSenha, column 1, row 0
    QString senhaTotal;     // LblTotal
    QString senhas[6];      // GridSenha, column 1, rows 1 to 6
    std::vector<LinhaPagamentoFolha> pagamentos;  // LtvPgto in list order
};

// The text the sheet prints for a date field: the field's text, or
// "____/_____/_____" when it holds the empty mask.
FICHA_EXPORT QString dataDaFolha(const QString& textoDoCampo);

// Draws the sheet on the canvas (a page already begun, its device's size the
// printable area).
FICHA_EXPORT void desenharFolhaFicha(QPainter& canvas, const FolhaFicha& folha);

}  // namespace kolvar::ficha
