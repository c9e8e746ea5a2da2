// "Imprimir" of the Ficha: the ledger sheet of the current process. The
// sheet's values are read once, from the registry and from the screen as the
// clerk left it; then the print path draws them (as often as a preview
// needs); then, once the sheet was printed, the budget table is left on its
// last row, as the sheet's walk over the budget always left it.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTreeWidget>

#include "dataset/memtable.h"
#include "consultalivre.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "folhaficha.h"
#include "trabalho.h"
#include "untdados.h"
#include "untficha.h"

using kolvar::Query;
using kolvar::ficha::Fechar;
using kolvar::ficha::preparar;
using kolvar::ficha::FolhaFicha;
using kolvar::ficha::ProcessoFolha;

namespace {

// The first column of a look-up on QPesquisa; empty when it finds nothing.
QString consultar(const QStringList& linhas, const QString& parametro, const kolvar::fb::Value& valor,
                  const QString& coluna = QString())
{
    // Every look-up shares QPesquisa. Fechar closes it on each way out, including an exception
    // from open, so the next look-up finds it closed.
    Query* q = DtmDados->QPesquisa;
    Fechar fechar{q};
    preparar(q, linhas);
    q->setParam(parametro, valor);
    q->open();
    // An empty result gives an empty string instead of reading a field of no row. With no column
    // named, the first column is the answer.
    if (q->isEmpty())
        return QString();
    return coluna.isEmpty() ? q->field(0).asString() : q->fieldByName(coluna).asString();
}

ProcessoFolha lerProcesso(const QString& data, int nro)
{
    ProcessoFolha p;
    // The years start as "/", so a process that is not found, or a key that is too long, still
    // yields that separator and nothing else.
    p.anos = QStringLiteral("/");
    // A key longer than the column finds nothing (and must not reach the database).
    if (data.size() > 8)
        return p;
    // The process is read on the search's own query. Fechar closes it on return, so any search
    // result it held is gone once the sheet has been read.
    Query* q = DtmDados->QConsulta;
    Fechar fechar{q};
    preparar(q, {QStringLiteral("SELECT LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, PRONOME, "),
                 QStringLiteral("       VEIPLACA, MMMARCAMODELO, LROBSERVACAO, LRCHASSI,   "),
                 QStringLiteral("       VEIRENAVAN, LRCODMUNICIPIO_ANT, LRFINANCEIRA, PROTELEFONE,"),
                 QStringLiteral("       PRORG, PROCPF_CNPJ, PRODATANASCIMENTO, LRDATACADASTRO,"),
                 QStringLiteral("       VEIANOFAB, VEIANOMOD, CRCOR, CBCOMBUSTIVEL, PROTELEFONE2,"),
                 QStringLiteral("       PROTELEFONE_CELULAR, PROTELEFONE_COMERCIAL, VEICODRESTRICAO,"),
                 QStringLiteral("       LRARRENDATARIO"),
                 QStringLiteral("FROM LCRENAVAM"),
                 QStringLiteral("INNER JOIN CDPROPRIETARIO ON PROCODIGO=LRCODPROPRIETARIO"),
                 QStringLiteral("INNER JOIN CDVEICULO ON VEICHASSI=LRCHASSI"),
                 QStringLiteral("INNER JOIN CDMARCAMODELO ON MMCODIGO=VEICODVEICULO"),
                 QStringLiteral("INNER JOIN CDCOR ON CRCODIGO=VEICODCOR"),
                 QStringLiteral("INNER JOIN CDCOMBUSTIVEL ON CBCODIGO=VEICODCOMBUS"),
                 QStringLiteral("WHERE"),
                 QStringLiteral("  LRPROCESSO_DATA =:LRPROCESSO_DATA AND"),
                 QStringLiteral("  LRPROCESSO_NRO =:LRPROCESSO_NRO")});
    q->setParam(QStringLiteral("LRPROCESSO_DATA"), data);
    q->setParam(QStringLiteral("LRPROCESSO_NRO"), nro);
    q->open();
    // Each field is fetched by name from the first row the join returned.
    const auto campo = [q](const char* nome) { return q->fieldByName(QString::fromLatin1(nome)); };
    // No row: the captions, boxes and screen values with empty values.
    if (q->isEmpty())
        return p;
    p.nome = campo("PRONOME").asString();
    p.cadastro = campo("LRDATACADASTRO").asDate();
    p.marcaModelo = campo("MMMARCAMODELO").asString().trimmed();
    p.placa = campo("VEIPLACA").asString();
    // The municipality look-up runs on QPesquisa rather than QConsulta, so the process row being
    // read here stays open meanwhile.
    if (!campo("LRCODMUNICIPIO_ANT").isNull())
        p.procedencia = consultar({QStringLiteral("SELECT MUMUNICIPIO FROM CDMUNICIPIO WHERE MUCODIGO=:MUCODIGO")},
                                  QStringLiteral("MUCODIGO"), campo("LRCODMUNICIPIO_ANT").asString());
    // With 2010 made and 2011 model, the years read "2010/2011".
    p.anos = campo("VEIANOFAB").asString() + QLatin1Char('/') + campo("VEIANOMOD").asString();
    p.cor = campo("CRCOR").asString();
    p.combustivel = campo("CBCOMBUSTIVEL").asString();

    // The restriction code decides what the bank line holds. Code 1 gives the lessee's name, found
    // by CPF/CNPJ. Code 2 gives the reservation of title from QProcesso. Code 3 gives the
    // financing company's code and name. Any other code leaves it empty.
    switch (campo("VEICODRESTRICAO").asInteger()) {
    case 1:  // leased: the lessee
        p.banco = consultar({QStringLiteral("SELECT PRONOME FROM CDPROPRIETARIO WHERE"), QStringLiteral("PROCPF_CNPJ=:CPF")},
                            QStringLiteral("CPF"), campo("LRARRENDATARIO").asString(), QStringLiteral("PRONOME"));
        break;
    case 2: {  // reservation of title, on the process as the lookup left it
        Query* processo = DtmDados->QProcesso;
        Fechar fecharProcesso{processo};
        // Closing and opening runs QProcesso again with the statement and parameters it already
        // had. Its own Fechar closes it once this case ends.
        processo->close();
        processo->open();
        if (!processo->isEmpty())
            p.banco = processo->fieldByName(QStringLiteral("LRRESERVA_DOMINIO")).asString();
        break;
    }
    case 3:  // financed: the financing company
        if (!campo("LRFINANCEIRA").isNull())
            p.banco = campo("LRFINANCEIRA").asString() + QLatin1Char(' ')
                      + consultar({QStringLiteral("SELECT FNFINANCIADORA FROM CDFINANCIADORA WHERE FNCODIGO="),
                                   QStringLiteral(":FNCODIGO")},
                                  QStringLiteral("FNCODIGO"), campo("LRFINANCEIRA").asInteger());
        break;
    default:
        break;
    }

    // The gaps between numbers are kept and only the ends are trimmed. With just the mobile number
    // filled, the text is that number alone. An empty number between two filled ones still leaves
    // its spaces in the middle.
    p.telefones = (campo("PROTELEFONE").asString() + QStringLiteral("  ") + campo("PROTELEFONE2").asString()
                   + QStringLiteral("    ") + campo("PROTELEFONE_CELULAR").asString() + QStringLiteral("    ")
                   + campo("PROTELEFONE_COMERCIAL").asString())
                      .trimmed();
    // A null birth date leaves the field at its default; otherwise its string form is printed.
    if (!campo("PRODATANASCIMENTO").isNull())
        p.nascimento = campo("PRODATANASCIMENTO").asString();
    p.rg = campo("PRORG").asString();
    p.cpf = campo("PROCPF_CNPJ").asString();
    return p;
}

FolhaFicha lerFolha(TFrmFicha& tela)
{
    FolhaFicha f;
    f.processo = lerProcesso(tela.processoData(), tela.processoNro());
    f.observacao = tela.edtObservacao->text();
    f.nomeLoja = tela.NomeLoja();
    f.dut = tela.dtpDut->Text();
    f.vistoria = tela.dtpVistoria->Text();
    f.autoVistoria = tela.edtdata->Text();
    f.inmetro = tela.dtpInMetro->Text();
    TDateMaskEdit* const agenda[] = {tela.EdtAgenda1, tela.EdtAgenda2, tela.EdtAgenda3, tela.EdtAgenda4};
    // Text() gives the office's form, so a date nobody typed reaches the sheet as "  /  /    ".
    for (int i = 0; i < 4; ++i)
        f.agenda[i] = agenda[i]->Text();

    // The budget as posted, first row to last, without moving its cursor.
    kolvar::MemTable* cds = tela.CdsOrcamento;
    // Posting an open edit first puts the row being typed into the values read below. Reading by
    // index with valueAt leaves the table's cursor where it was.
    cds->checkBrowseMode();
    const int servico = cds->fieldIndex(QStringLiteral("SERVICO"));
    const int loja = cds->fieldIndex(QStringLiteral("VALOR_LOJA"));
    const int cliente = cds->fieldIndex(QStringLiteral("VALOR_CLIENTE"));
    for (int row = 0; row < cds->recordCount(); ++row)
        f.orcamento.push_back({cds->valueAt(row, servico).toString(), cds->valueAt(row, loja).toCurrency(),
                               cds->valueAt(row, cliente).toCurrency()});
    f.totalLoja = tela.LblOrcTotalLoja->text();
    f.totalCliente = tela.LblOrcTotalCliente->text();

    // The values sit in column 1 of GridSenha, and a row with no item gives an empty text. Row 0
    // holds the date and rows 1 to 6 hold the six senha cells.
    const auto celula = [&tela](int row) {
        const QTableWidgetItem* item = tela.GridSenha->item(row, 1);
        return item ? item->text() : QString();
    };
    f.senhaData = celula(0);
    f.senhaTotal = tela.LblTotal->text();
    for (int i = 0; i < 6; ++i)
        f.senhas[i] = celula(i + 1);

    for (int i = 0; i < tela.LtvPgto->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tela.LtvPgto->topLevelItem(i);
        // A payment is marked authorised only when PgtoAutorizados has an "S" at its index; a
        // shorter list leaves the remaining rows unauthorised. Columns 1 and 5 of the tree are not
        // taken.
        f.pagamentos.push_back({i < tela.PgtoAutorizados.size() && tela.PgtoAutorizados[i] == QLatin1String("S"),
                                item->text(0), item->text(2), item->text(3), item->text(4), item->text(6)});
    }
    return f;
}

}  // namespace

void TFrmFicha::BtnImprimirClick()
{
    // The sheet is read once, before printing. The callback, which may run again for a preview,
    // draws its own copy and does not touch the screen or the queries.
    const FolhaFicha folha = lerFolha(*this);
    const QString nome = QStringLiteral("Ficha %1.%2").arg(processoData()).arg(processoNro());
    const bool impresso = kolvar::impressao::imprimir(nome, [folha](QPainter& canvas, const kolvar::impressao::NovaPagina&) {
        kolvar::ficha::desenharFolhaFicha(canvas, folha);
    });
    // Only a finished print moves the budget to its last row. A cancelled one leaves the cursor
    // where the clerk had it, and an inactive or empty table is not touched.
    if (impresso && CdsOrcamento->active() && !CdsOrcamento->isEmpty())
        CdsOrcamento->last();
}
