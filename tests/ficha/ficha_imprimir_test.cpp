// "Imprimir" of the Ficha on real databases, read back from the PDF with
// poppler: the process's values where the sheet puts them, the bank line of
// each restriction, the print path's cancel and preview, and the budget
// table's row moved once, after the job.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include "dataset/memtable.h"
#include "ficha_test.h"
#include "pdf.h"
#include "visualizacao.h"
#include "untficha.h"

using kolvar::PrintChoice;
using kolvar::test::acharFrase;
using kolvar::test::palavrasPdf;

namespace kolvar::test {
namespace {

// A4 in points, the page a PDF of the sheet has.
constexpr double kLarguraPt = 595.28;
constexpr double kAlturaPt = 841.89;
// xPt and yPt scale sheet units, 200 across and 200 down, to A4 points, so xPt(174) is 174 ×
// 595.28 / 200 ≈ 517.9 pt and yPt(10) ≈ 42.1 pt.
double xPt(double unidades) { return unidades * kLarguraPt / 200; }
double yPt(double unidades) { return unidades * kAlturaPt / 200; }

// Fills the lookup tables and the process rows so that every field the sheet prints has a known
// value to look for in the PDF.
class FichaImprimir : public FichaTest {
protected:
    void SetUp() override
    {
        FichaTest::SetUp();
        // The model name is stored with spaces around it, while the sheet is expected to show the
        // words VW/GOL 1.0.
        m_reg->exec(QStringLiteral("INSERT INTO CDMARCAMODELO (MMCODIGO, MMMARCAMODELO) VALUES (1, ' VW/GOL 1.0 ')"));
        m_reg->exec(QStringLiteral("INSERT INTO CDCOR (CRCODIGO, CRCOR) VALUES (1, 'PRATA')"));
        m_reg->exec(QStringLiteral("INSERT INTO CDCOMBUSTIVEL (CBCODIGO, CBCOMBUSTIVEL) VALUES (1, 'FLEX')"));
        // Bank 12 matches LRFINANCEIRA=12 below, and restriction 3 prints it as "12 BANCO X".
        m_reg->exec(QStringLiteral("INSERT INTO CDFINANCIADORA (FNCODIGO, FNFINANCIADORA) VALUES (12, 'BANCO X')"));
        m_reg->exec(QStringLiteral("INSERT INTO CDMUNICIPIO (MUCODIGO, MUMUNICIPIO, MUUF) VALUES ('06291', 'CAMPINAS', 'SP')"));
        // This owner's CPF_CNPJ equals LRARRENDATARIO below, so restriction 1 prints the name
        // ARRENDA LEASING on the bank line.
        m_reg->exec(QStringLiteral("INSERT INTO CDPROPRIETARIO (PROCODIGO, PRONOME, PROCPF_CNPJ) "
                                   "VALUES (11, 'ARRENDA LEASING', '11222333000181')"));
        m_reg->exec(QStringLiteral("UPDATE CDVEICULO SET VEICODVEICULO=1, VEICODCOR=1, VEICODCOMBUS=1, VEIANOFAB='2019', "
                                   "VEIANOMOD='2020', VEICODRESTRICAO=3 WHERE VEICHASSI='9BWZZZ377VT004251'"));
        // Owner 10's phone and birth date are the values expected at sheet positions 20,30 and
        // 20,35.
        m_reg->exec(QStringLiteral("UPDATE CDPROPRIETARIO SET PROTELEFONE='1111-2222', PROTELEFONE_CELULAR='99999-0000', "
                                   "PRORG='12345678', PRODATANASCIMENTO='01/02/1980' WHERE PROCODIGO=10"));
        // The LCRENAVAM UPDATE below has no WHERE clause and changes every row present at that
        // point, so it runs after process().
        m_scenario->process(m_p);
        // LRDATACADASTRO is expected on the sheet as 15/12/2026, and LRRESERVA_DOMINIO is the text
        // restriction 2 prints.
        m_reg->exec(QStringLiteral("UPDATE LCRENAVAM SET LRFINANCEIRA=12, LRCODMUNICIPIO_ANT='06291', "
                                   "LRARRENDATARIO='11222333000181', LRRESERVA_DOMINIO='RESERVA BANCO Y', "
                                   "LRDATACADASTRO='2026-12-15 09:00:00'"));
        // The shop amount 80 and the client amount 1234.50 are expected as "80,00" and "1.234,50".
        m_scenario->budgetRow(m_p, 4, "80", "0");
        m_scenario->budgetRow(m_p, 2, "0", "1234.50");
        Payment autorizado;
        autorizado.code = 1;
        autorizado.value = "150";
        m_scenario->payment(m_p, autorizado);
        // An unauthorised payment, which the sheet must leave out; only the authorised 150
        // appears, as "150,00".
        Payment naoAutorizado;
        naoAutorizado.code = 2;
        naoAutorizado.side = QStringLiteral("L");
        naoAutorizado.value = "70";
        naoAutorizado.authorised = false;
        m_scenario->payment(m_p, naoAutorizado);
        // The guide's 300 is the IPVA value that is expected right-aligned at X 193.
        m_scenario->guide(m_p, 1, 61, "300");
    }

    // The Ficha as after "Gravar": viewing, so "Imprimir" is enabled.
    TFrmFicha* abrirParaImprimir()
    {
        // The Ficha opens in editing, where print is disabled; switching to csBrowse enables it.
        TFrmFicha* f = abrir(m_p);
        EXPECT_FALSE(f->BtnImprimir->isEnabled()) << "editing: print after saving";
        f->SetCadState(csBrowse);
        EXPECT_TRUE(f->BtnImprimir->isEnabled());
        return f;
    }

    // Each call writes a new file (ficha1.pdf, ficha2.pdf, …), so repeated prints in one test keep
    // their PDFs apart. Full-page mode measures coordinates from the paper edge, matching xPt and
    // yPt.
    QString imprimirEmPdf(TFrmFicha* f)
    {
        const QString arquivo = m_saida.filePath(QStringLiteral("ficha%1.pdf").arg(++m_impressos));
        m_msgs->answerPrint(PrintChoice::Print, [arquivo](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(arquivo);
            p->setFullPage(true);
        });
        // The returned path is read at once, so the click must have finished writing the PDF
        // before it returns.
        f->BtnImprimir->click();
        return arquivo;
    }

    Process m_p;
    QTemporaryDir m_saida;
    int m_impressos = 0;
};

// Checks the left and top of the phrase's box within 1.5 pt horizontally and 3 pt vertically. A
// missing phrase fails with every word found listed.
void naPosicao(const std::vector<PalavraPdf>& palavras, const QString& frase, double x, double y)
{
    const auto p = acharFrase(palavras, frase);
    if (!p) {
        QStringList todas;
        for (const auto& w : palavras)
            todas << w.texto;
        // FAIL() returns from this void function, so p is not dereferenced when the phrase is
        // absent.
        FAIL() << frase.toStdString() << " not in the PDF: " << todas.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_NEAR(p->caixa.left(), xPt(x), 1.5) << frase.toStdString();
    EXPECT_NEAR(p->caixa.top(), yPt(y), 3.0) << frase.toStdString();
}

TEST_F(FichaImprimir, TheLedgerSheetInAPdfHasEachValueWhereTheSheetPutsIt)
{
    TFrmFicha* f = abrirParaImprimir();
    const auto palavras = palavrasPdf(imprimirEmPdf(f));
    naPosicao(palavras, QStringLiteral("Obs.:"), 5, 5);
    naPosicao(palavras, QStringLiteral("CLIENTE VOLTA SEXTA"), 20, 5);
    naPosicao(palavras, QStringLiteral("JOAO DA SILVA"), 20, 10);
    naPosicao(palavras, QStringLiteral("15/12/2026"), 174, 10);
    naPosicao(palavras, QStringLiteral("VW/GOL 1.0"), 20, 15);
    naPosicao(palavras, QStringLiteral("KLV1A23"), 174, 15);
    naPosicao(palavras, QStringLiteral("CAMPINAS"), 152, 25);
    naPosicao(palavras, QStringLiteral("2019/2020"), 30, 20);
    naPosicao(palavras, QStringLiteral("12 BANCO X"), 20, 25);
    naPosicao(palavras, QStringLiteral("1111-2222"), 20, 30);  // then PROTELEFONE2 (empty) and the mobile
    naPosicao(palavras, QStringLiteral("01/02/1980"), 20, 35);
    naPosicao(palavras, QStringLiteral("AUTO CENTRO LESTE"), 23, 43);
    naPosicao(palavras, QStringLiteral("SENHA PAGA"), 140, 81);
    naPosicao(palavras, QStringLiteral("Agenda para:"), 5, 195);

    // The budget (service 3's template rows with the stored amounts): the
    // amounts end at X 78 (shop) and 108 (client).
    const auto loja = acharFrase(palavras, QStringLiteral("80,00"));
    ASSERT_TRUE(loja);
    EXPECT_NEAR(loja->caixa.right(), xPt(78), 1.5);
    const auto cliente = acharFrase(palavras, QStringLiteral("1.234,50"));
    ASSERT_TRUE(cliente);
    EXPECT_NEAR(cliente->caixa.right(), xPt(108), 1.5);
    // IPVA paid, right-aligned on X 193 at Y 101; the total at Y 91.
    const auto ipva = acharFrase(palavras, QStringLiteral("300,00"));
    ASSERT_TRUE(ipva);
    EXPECT_NEAR(ipva->caixa.right(), xPt(193), 1.5);

    // Only the authorised payment, on the first payment line.
    naPosicao(palavras, QStringLiteral("PGTO 1"), 72, 146);
    EXPECT_FALSE(acharFrase(palavras, QStringLiteral("PGTO 2")));
    const auto valor = acharFrase(palavras, QStringLiteral("150,00"));
    ASSERT_TRUE(valor);
    EXPECT_NEAR(valor->caixa.right(), xPt(193), 1.5);
    EXPECT_NEAR(valor->caixa.top(), yPt(146), 3.0);
    // The page count is the highest page index plus one; the whole sheet must fit on one page.
    int paginas = 0;
    for (const auto& p : palavras)
        paginas = std::max(paginas, p.pagina + 1);
    EXPECT_EQ(paginas, 1);
}

TEST_F(FichaImprimir, TheBankLineFollowsTheRestrictionCode)
{
    // The cases are: restriction 3 with the bank's code and name; 1 with the lessee owner's name;
    // 2 with the reservation text; 3 with a NULL bank; and 0, which prints nothing.
    const struct {
        int codigo;
        const char* financeira;
        const char* esperado;  // nullptr: nothing on the line
    } casos[] = {{3, "12", "12 BANCO X"}, {1, "12", "ARRENDA LEASING"}, {2, "12", "RESERVA BANCO Y"},
                 {3, "NULL", nullptr}, {0, "12", nullptr}};
    for (const auto& c : casos) {
        m_reg->exec(QStringLiteral("UPDATE CDVEICULO SET VEICODRESTRICAO=%1").arg(c.codigo));
        // The text goes into the SQL unquoted, so "NULL" stores SQL NULL.
        m_reg->exec(QStringLiteral("UPDATE LCRENAVAM SET LRFINANCEIRA=%1").arg(QString::fromLatin1(c.financeira)));
        TFrmFicha* f = abrirParaImprimir();
        const auto palavras = palavrasPdf(imprimirEmPdf(f));
        const auto banco = acharFrase(palavras, QStringLiteral("Banco:"));
        ASSERT_TRUE(banco);
        // Whatever stands on the bank line right of its caption.
        QStringList linha;
        // Keeps the words within 3 pt of Y 25 and between X 19 and 129. The upper bound leaves out
        // CAMPINAS, which stands at X 152 on the same line.
        for (const auto& p : palavras)
            if (std::abs(p.caixa.top() - yPt(25)) < 3 && p.caixa.left() > xPt(19) && p.caixa.left() < xPt(129))
                linha << p.texto;
        EXPECT_EQ(linha.join(QLatin1Char(' ')), QString::fromLatin1(c.esperado ? c.esperado : "")) << c.codigo;
        // Drops the open Ficha so the next case opens a new one on the updated rows.
        m_ficha.reset();
    }
}

TEST_F(FichaImprimir, CancelDrawsNothingAndAPrintMovesTheBudgetRowOnceAfterTheJob)
{
    TFrmFicha* f = abrirParaImprimir();
    ASSERT_GE(f->CdsOrcamento->recordCount(), 2);
    f->CdsOrcamento->first();
    m_msgs->answerPrint(PrintChoice::Cancel);
    f->BtnImprimir->click();
    // A cancelled print leaves the budget cursor on its first row.
    EXPECT_EQ(f->CdsOrcamento->recNo(), 0);

    // A preview that is closed without printing changes nothing either.
    ScriptedWindows janelas;
    m_msgs->answerPrint(PrintChoice::Preview);
    // Passing false closes the preview without printing.
    kolvar::test::responderVisualizacao(janelas, 3, false);
    f->BtnImprimir->click();
    EXPECT_EQ(f->CdsOrcamento->recNo(), 0);

    // Previewed (drawn four times), then printed: the table ends on its last row.
    const QString arquivo = m_saida.filePath(QStringLiteral("visto.pdf"));
    // The printer setup is applied when the preview goes on to print, so the printed sheet can be
    // read back from visto.pdf.
    m_msgs->answerPrint(PrintChoice::Preview, [arquivo](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(arquivo);
    });
    kolvar::test::responderVisualizacao(janelas, 3, true);
    f->BtnImprimir->click();
    // After the job the cursor stands on the last row; with the two budget rows from SetUp, recNo
    // is 1.
    EXPECT_EQ(f->CdsOrcamento->recNo(), f->CdsOrcamento->recordCount() - 1);
    EXPECT_TRUE(acharFrase(palavrasPdf(arquivo), QStringLiteral("SENHA PAGA")));
}

TEST_F(FichaImprimir, AKeyLongerThanTheColumnPrintsTheEmptySheetWithoutADatabaseError)
{
    // This key is longer than the column; opening with it must still reach csBrowse and print the
    // captions.
    TFrmFicha* f = abrir(QStringLiteral("202612011"), 1);
    ASSERT_EQ(f->CadState(), csBrowse);
    const auto palavras = palavrasPdf(imprimirEmPdf(f));
    // No message box means no database error was shown during the print.
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    naPosicao(palavras, QStringLiteral("Cliente:"), 5, 10);
}

TEST_F(FichaImprimir, AProcessThatIsNotFoundPrintsCaptionsBoxesAndScreenValues)
{
    // A process that is not found still prints its captions and boxes.
    TFrmFicha* f = abrir(QStringLiteral("20991231"), 9);
    ASSERT_EQ(f->CadState(), csBrowse);
    const auto palavras = palavrasPdf(imprimirEmPdf(f));
    naPosicao(palavras, QStringLiteral("Cliente:"), 5, 10);
    naPosicao(palavras, QStringLiteral("VENCIMENTOS"), 140, 41);
    // With no birth date, the blank date mask is printed in its place.
    naPosicao(palavras, QStringLiteral("____/_____/_____"), 20, 35);  // no birth date
    EXPECT_FALSE(acharFrase(palavras, QStringLiteral("JOAO")));
    // An empty date must not print as the zero date 30/12/1899.
    EXPECT_FALSE(acharFrase(palavras, QStringLiteral("30/12/1899"))) << "no date is no date";
}

}  // namespace
}  // namespace kolvar::test
