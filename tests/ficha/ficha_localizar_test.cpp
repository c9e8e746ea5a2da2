// Looking a process up: owner and plate, complement, payment list with its
// postings and colours, fees, and the totals table.
#include "ficha_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "untdados.h"
#include "untficha.h"

namespace kolvar::test {
namespace {

// Turns comma-decimal text such as "1234,5" into a Currency. The parse result is dereferenced
// without a check, so only text known to parse belongs here.
Currency reais(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto));
}

// Reads the texts of the first seven columns of one top-level row of the payment list. The row
// must exist, because topLevelItem gives a null item past the end.
QStringList linha(TFrmFicha* f, int row)
{
    QStringList texts;
    QTreeWidgetItem* item = f->LtvPgto->topLevelItem(row);
    for (int c = 0; c < 7; ++c)
        texts << item->text(c);
    return texts;
}

QStringList status(TFrmFicha* f)
{
    QStringList t;
    // Fifteen labels in a fixed order: the Loja, Cliente and Total rows, each as Orç, Rec, A Rec,
    // Déb, Créd. This is the layout that every esperado list in the totals test follows.
    for (QLabel* l : {f->LblLojaOrc, f->LblLojaRec, f->LblLojaARec, f->LblLojaDeb, f->LblLojaCred,
                      f->LblClienteOrc, f->LblClienteRec, f->LblClienteARec, f->LblClienteDeb, f->LblClienteCred,
                      f->LblTotalOrc, f->LblTotalRec, f->LblTotalARec, f->LblTotalDeb, f->LblTotalCred})
        t << l->text();
    return t;
}

TEST_F(FichaTest, PlateOrTaxIdIdentifiesTheProcess)
{
    Process semPlaca;
    semPlaca.nro = 2;
    semPlaca.chassis = "9BWZZZ377VT000000";  // registered, no plate
    Process semVeiculo;
    semVeiculo.nro = 3;
    semVeiculo.chassis = "NAOCADASTRADO";
    Process semDono;
    semDono.nro = 4;
    semDono.owner = 999;
    semDono.chassis = "NAOCADASTRADO";
    // All three processes are stored before any lookup, so each abrir finds its own row by number.
    for (const Process* p : {&semPlaca, &semVeiculo, &semDono})
        m_scenario->process(*p);

    TFrmFicha* f = abrir(semPlaca);
    // With no plate, the plate and the payment history field both fall back to the owner's tax id
    // number.
    EXPECT_EQ(f->Placa(), QStringLiteral("52998224725"));
    EXPECT_EQ(f->edtHistoricoPgto->text(), QStringLiteral("52998224725"));
    EXPECT_EQ(f->Chassi(), QStringLiteral("9BWZZZ377VT000000"));
    EXPECT_EQ(f->CodProprietario(), 10);

    f = abrir(semVeiculo);
    // A chassis with no registered vehicle still yields the owner's number.
    EXPECT_EQ(f->Placa(), QStringLiteral("52998224725"));

    f = abrir(semDono);
    // An owner code with no owner record leaves the plate and the name empty. The process label is
    // still built from its date and number, and no message is shown.
    EXPECT_EQ(f->Placa(), QString());
    EXPECT_EQ(f->NomeProprietario(), QString());
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261201.4"));
    EXPECT_TRUE(m_msgs->shown().empty());
}

TEST_F(FichaTest, ComplementFillsDatesValueDebitsAndCommissionDate)
{
    Process p;
    m_scenario->process(p);
    m_reg->exec("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCODATA_DUT, LCODATA_VISTORIA, "
                "LCODATA_INMETRO, LCOVALOR, LCODATA, LCODATA_AGENDA2, LCOCREDITO_LOJA, LCODEBITO_LOJA, "
                "LCODEBITO_CLIENTE, LCODATA_COMISSAO_LOJA) VALUES ('20261201', 1, '2026-11-30', '2026-12-02', "
                "NULL, 1234.5, '2026-12-03', '2026-12-20', 99, 30, 7, '2026-12-10')");
    TFrmFicha* f = abrir(p);
    EXPECT_EQ(f->dtpDut->Text(), QStringLiteral("30/11/2026"));
    EXPECT_EQ(f->dtpVistoria->Text(), QStringLiteral("02/12/2026"));
    // The NULL date and LCODATA_AGENDA1, which is left out of the insert, both show the empty mask
    // and give an invalid QDate.
    EXPECT_EQ(f->dtpInMetro->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(f->edtdata->Text(), QStringLiteral("03/12/2026"));
    EXPECT_EQ(f->EdtAgenda1->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(f->EdtAgenda2->Text(), QStringLiteral("20/12/2026"));
    EXPECT_EQ(f->LDataDUT, QDate(2026, 11, 30));
    EXPECT_EQ(f->LDataVistoria, QDate(2026, 12, 2));
    EXPECT_FALSE(f->LDataInmetro.isValid());
    EXPECT_EQ(f->LData, QDate(2026, 12, 3));
    EXPECT_EQ(f->LDataAgenda2, QDate(2026, 12, 20));
    // The stored 1234.5 is shown with a dot for thousands and a comma for decimals.
    EXPECT_EQ(f->edtValor->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f->LValor, reais("1234,5"));
    // Changing the state resets the payment amount, never the loaded value.
    f->edtValorPgto->setText("5,00");
    // SetCadState clears the payment amount even when the state stays the same.
    f->SetCadState(csBrowse);
    EXPECT_EQ(f->edtValor->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f->edtValorPgto->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("10/12/2026"));
    // Debits as stored; the stored credits are not taken.
    EXPECT_EQ(f->LblLojaDeb->text(), QStringLiteral("30,00"));
    EXPECT_EQ(f->LblClienteDeb->text(), QStringLiteral("7,00"));
    // The stored LCOCREDITO_LOJA of 99 does not reach the label.
    EXPECT_EQ(f->LblLojaCred->text(), QStringLiteral("0,00"));
}

TEST_F(FichaTest, NoComplementKeepsTheClearedFields)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    for (TDateMaskEdit* d : {f->dtpDut, f->edtdata, f->dtpVistoria, f->dtpInMetro, f->EdtAgenda1})
        EXPECT_EQ(d->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(f->edtValor->text(), QStringLiteral("0,00"));
    // The commission date button has its own empty text, different from the blank mask of the date
    // edits.
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(f->LValor.isZero());
    EXPECT_FALSE(f->LDataDUT.isValid());
}

TEST_F(FichaTest, PaymentListShowsPostingsSignsAndColours)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "100", "200");
    m_scenario->payment(p, {1, "C", "120", 501, "E", true, false, "DINHEIRO"});
    m_scenario->payment(p, {2, "C", "-50", 502, "S", true, false, "ESTORNO"});  // a reversal
    m_scenario->payment(p, {3, "L", "40", 503, "E", false, true, "CHEQUE"});  // reversed, not authorised
    // Posting 504 is deleted below, so this row keeps its amount but loses its type and method, as
    // row 3 shows.
    m_scenario->payment(p, {4, "L", "25", 504});  // posting deleted below
    m_fin->exec("DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO=504");
    // Only the register's reversal flag feeds PgtoEstornos. Here it marks payment 2, the row shown
    // as "1".
    m_reg->exec("UPDATE LCRENAVAM_PAGAMENTO SET LPGESTORNO=1 WHERE LPGCODIGO=2");
    TFrmFicha* f = abrir(p);

    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 4);
    EXPECT_EQ(linha(f, 0), QStringList({"01/12/2026", "E", "CLIENTE", "PGTO 1", "MARIA DO BALCAO", "DINHEIRO", "120,00"}));
    EXPECT_EQ(linha(f, 1), QStringList({"01/12/2026", "S", "CLIENTE", "PGTO 2", "MARIA DO BALCAO", "ESTORNO", "(50,00)"}));
    EXPECT_EQ(linha(f, 2), QStringList({"01/12/2026", "E", "LOJA", "PGTO 3", "MARIA DO BALCAO", "CHEQUE", "40,00"}));
    EXPECT_EQ(linha(f, 3), QStringList({"01/12/2026", "", "LOJA", "PGTO 4", "MARIA DO BALCAO", "", "25,00"}));
    EXPECT_EQ(f->PgtoCodigos, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(f->PgtoEstornos, QStringList({"0", "1", "0", "0"}));
    EXPECT_EQ(f->PgtoLancamentos, QStringList({"501", "502", "503", "504"}));
    EXPECT_EQ(f->PgtoAutorizados, QStringList({"S", "S", "N", "N"}));
    // Row 2 is the one posted as reversed and not authorised. It is the only row that cannot be
    // reversed, so it is the only row where btnEstorno stays hidden.
    EXPECT_EQ(f->PgtoEstornaveis, QStringList({"S", "S", "N", "S"}));

    // Received with sign: the reversal lowers the client's sum.
    EXPECT_EQ(f->VCRecebido(), reais("70"));
    // Shop received 40 + 25 = 65. Client received 120 - 50 = 70.
    EXPECT_EQ(f->VLRecebido(), reais("65"));
    EXPECT_EQ(f->LblClienteRec->text(), QStringLiteral("70,00"));
    // Client budget 200 minus 70 received leaves 130 to receive. The total received is 70 + 65 =
    // 135.
    EXPECT_EQ(f->LblClienteARec->text(), QStringLiteral("130,00"));
    EXPECT_EQ(f->LblTotalRec->text(), QStringLiteral("135,00"));

    // Lime for an authorised posting, red otherwise, as drawn on screen.
    EXPECT_EQ(f->LtvPgtoCustomDrawItem(0), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(f->LtvPgtoCustomDrawItem(3), QColor(0xFF, 0x00, 0x00));
    // Selection and current-item highlighting would paint over the row colour in the grabbed
    // image, so both are cleared first.
    f->LtvPgto->clearSelection();
    f->LtvPgto->setCurrentItem(nullptr);
    const QImage tela = f->LtvPgto->viewport()->grab().toImage();
    const QRect r0 = f->LtvPgto->visualItemRect(f->LtvPgto->topLevelItem(0));
    const QRect r3 = f->LtvPgto->visualItemRect(f->LtvPgto->topLevelItem(3));
    // visualItemRect is in logical pixels, while the grabbed image is in device pixels. Each point
    // is scaled by the ratio, 100 pixels into the row, before it is sampled.
    const qreal dpr = tela.devicePixelRatio();
    EXPECT_EQ(tela.pixelColor((QPointF(r0.left() + 100, r0.center().y()) * dpr).toPoint()), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(tela.pixelColor((QPointF(r3.left() + 100, r3.center().y()) * dpr).toPoint()), QColor(0xFF, 0x00, 0x00));

    // The reversal button: shown in an editing state for reversible rows only.
    f->LtvPgto->setFocus();
    f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(0));
    EXPECT_TRUE(f->btnEstorno->isVisible());
    EXPECT_EQ(f->btnEstorno->text(), QStringLiteral("Estorno"));
    f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(3));
    EXPECT_TRUE(f->btnEstorno->isVisible());
    // The row whose posting was deleted offers removal instead of reversal.
    EXPECT_EQ(f->btnEstorno->text(), QStringLiteral("Remover"));
    f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(2));
    EXPECT_FALSE(f->btnEstorno->isVisible());
    f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(0));
    f->edtObservacao->setFocus();
    EXPECT_FALSE(f->btnEstorno->isVisible());  // leaving the list hides it
    // In csBrowse the button stays hidden even on a row that can be reversed.
    f->SetCadState(csBrowse);
    f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(3));
    EXPECT_FALSE(f->btnEstorno->isVisible());
}

TEST_F(FichaTest, FeesCountOnlyTheirServiceCodes)
{
    Process p;
    m_scenario->process(p);
    const struct {
        std::optional<int> servico;
        const char* valor;
    } guias[] = {
        {1, "10"}, {24, "5.5"}, {9, "1"},           // TAXAS
        {61, "300"},                                // IPVA
        {62, "80.25"},                              // DPVAT
        {11, "12"},                                 // RELACRAÇÃO
        {12, "13"},                                 // LACR. LOCAL
        {std::nullopt, "7"}, {std::nullopt, "3"},   // OUTROS
        {8, "1000"}, {99, "2000"},                  // counted nowhere
    };
    // Guides are numbered from 1, one number per entry.
    int indice = 1;
    for (const auto& g : guias)
        m_scenario->guide(p, indice++, g.servico, g.valor);
    TFrmFicha* f = abrir(p);
    // Row 0 has no amount. TAXAS is 10 + 5,5 + 1 = 16,50, and OUTROS, the guides without a
    // service, is 7 + 3 = 10,00. Services 8 and 99 fall in no row.
    const QStringList esperado = {"", "16,50", "300,00", "80,25", "12,00", "13,00", "10,00"};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(f->GridSenha->item(r, 1)->text(), esperado[r]) << r;
    // 16,50 + 300 + 80,25 + 12 + 13 + 10 = 431,75. The 3000 in uncounted guides stays out of the
    // total.
    EXPECT_EQ(f->LblTotal->text(), QStringLiteral("431,75"));
}

TEST_F(FichaTest, NoGuidesShowZeroFees)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    // Row 0 has no amount, so it is not checked.
    for (int r = 1; r < 7; ++r)
        EXPECT_EQ(f->GridSenha->item(r, 1)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblTotal->text(), QStringLiteral("0,00"));
}

TEST_F(FichaTest, AccessHistoryStaysOpenOnlyWhenThereIsOne)
{
    Process p;
    m_scenario->process(p);
    Process outro;
    outro.nro = 2;
    m_scenario->process(outro);
    m_reg->exec("INSERT INTO LCRENAVAM_ACESSO (LAPROCESSO_DATA, LAPROCESSO_NRO, LAHISTORICO) "
                "VALUES ('20261201', 1, 'ABERTO EM 01/12/2026')");
    TFrmFicha* f = abrir(p);
    // A process with a history row leaves QAcesso open after the lookup, while QProcesso is
    // closed.
    EXPECT_TRUE(DtmDados->QAcesso->active());
    EXPECT_EQ(DtmDados->QAcesso->fieldByName("LAHISTORICO").asString(), QStringLiteral("ABERTO EM 01/12/2026"));
    EXPECT_FALSE(DtmDados->QProcesso->active());
    f->LimparCampos();
    // The second process has no history, so the same lookup closes QAcesso.
    ASSERT_TRUE(f->LocalizarProcesso(outro.data, outro.nro));
    EXPECT_FALSE(DtmDados->QAcesso->active());
}

// Budget shop 100, shop received 150, no debit: the excess is credit.
TEST_F(FichaTest, ShopPaidBeyondBudgetBecomesCredit)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "100", "0");
    m_scenario->payment(p, {1, "L", "150", 501});
    TFrmFicha* f = abrir(p);
    // Shop received is capped at the budget of 100, and the 50 beyond it is shown as credit.
    EXPECT_EQ(f->LblLojaRec->text(), QStringLiteral("100,00"));
    EXPECT_EQ(f->LblLojaARec->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblLojaCred->text(), QStringLiteral("50,00"));
    EXPECT_EQ(f->LblLojaDeb->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->VLRecebido(), reais("100"));

    // A second lookup on the same screen starts the credits from zero.
    f->LimparCampos();
    ASSERT_TRUE(f->LocalizarProcesso(p.data, p.nro));
    // If the credit carried over from the first lookup, this would show 100,00. LimparCampos
    // followed by a lookup must give the same 50,00.
    EXPECT_EQ(f->LblLojaCred->text(), QStringLiteral("50,00"));
    EXPECT_EQ(f->VLCredito(), reais("50"));
}

TEST_F(FichaTest, TotalsTableFollowsTheNineSteps)
{
    // An empty date and number 0 open the screen without a process, so only the setters below feed
    // MostrarValores.
    TFrmFicha* f = abrir(QString(), 0);
    const struct {
        const char* nome;
        const char *lo, *co, *lr, *cr, *lc, *cc, *ld, *cd;
        QStringList esperado;  // Loja, Cliente, Total rows: Orç, Rec, A Rec, Déb, Créd
    } casos[] = {
        {"shop over budget", "100", "0", "150", "0", "0", "0", "0", "0",
         {"100,00", "100,00", "0,00", "0,00", "50,00", "0,00", "0,00", "0,00", "0,00", "0,00",
          "100,00", "100,00", "0,00", "0,00", "50,00"}},
        {"shop debit below credit", "0", "0", "0", "0", "50", "0", "30", "0",
         {"0,00", "0,00", "0,00", "0,00", "20,00", "0,00", "0,00", "0,00", "0,00", "0,00",
          "0,00", "0,00", "0,00", "0,00", "20,00"}},
        {"shop debit above credit", "0", "0", "0", "0", "50", "0", "80", "0",
         {"0,00", "0,00", "0,00", "30,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
          "0,00", "0,00", "0,00", "30,00", "0,00"}},
        {"client debit equal to credit", "0", "10", "0", "4", "0", "25", "0", "25",
         {"0,00", "0,00", "0,00", "0,00", "0,00", "10,00", "4,00", "6,00", "0,00", "0,00",
          "10,00", "4,00", "6,00", "0,00", "0,00"}},
        {"client gave back more than received", "0", "100", "0", "-30", "0", "0", "0", "0",
         {"0,00", "0,00", "0,00", "0,00", "0,00", "100,00", "0,00", "100,00", "30,00", "0,00",
          "100,00", "0,00", "100,00", "30,00", "0,00"}},
        {"cents", "1000.10", "0.05", "999.99", "0.10", "0", "0", "0", "0",
         {"1.000,10", "999,99", "0,11", "0,00", "0,00", "0,05", "0,05", "0,00", "0,00", "0,05",
          "1.000,15", "1.000,04", "0,11", "0,00", "0,05"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The case texts use a point as decimal separator, unlike reais, which takes a comma.
        const auto v = [](const char* t) { return *Currency::fromDecimalText(QString::fromLatin1(t), QLatin1Char('.')); };
        f->SetVLOrcamento(v(c.lo));
        f->SetVCOrcamento(v(c.co));
        f->SetVLRecebido(v(c.lr));
        f->SetVCRecebido(v(c.cr));
        f->SetVLCredito(v(c.lc));
        f->SetVCCredito(v(c.cc));
        f->SetVLDebito(v(c.ld));
        f->SetVCDebito(v(c.cd));
        // Example from the "shop debit above credit" case: credit 50 and debit 80 net to a debit
        // of 30,00 and a credit of 0,00.
        f->MostrarValores();
        EXPECT_EQ(status(f), c.esperado);
        // A second pass without changes shows the same.
        f->MostrarValores();
        EXPECT_EQ(status(f), c.esperado);
        // After normalising, received never exceeds budget. The "client gave back" case shows a
        // received amount of -30 as 0,00, with 100,00 to receive and a debit of 30,00.
        EXPECT_FALSE(f->VLRecebido() > f->VLOrcamento() || f->VCRecebido() > f->VCOrcamento());
        // On each side, debit and credit are netted, so at most one of them is non-zero.
        EXPECT_TRUE(f->VLDebito().isZero() || f->VLCredito().isZero());
        EXPECT_TRUE(f->VCDebito().isZero() || f->VCCredito().isZero());
    }
}

}  // namespace
}  // namespace kolvar::test
