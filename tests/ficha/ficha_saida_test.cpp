// "Saída" on the Ficha: change and advances paid out, posted at once with
// their payment row, all or nothing on both databases and on the screen.
// The dialog is answered through the modal-window seam; every test reads
// both databases back and ends with the books check.
#include "ficha_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "books_check.h"
#include "failing_commit.h"
#include "fb/statement.h"
#include "formato.h"
#include "regrassaida.h"
#include "scripted_windows.h"
#include "side_connection.h"
#include "untfinancelink.h"
#include "untsaida.h"

namespace kolvar::test {
namespace {

Currency reais(int64_t r) { return Currency::fromReais(r); }

class SaidaTest : public FichaPagamentosTest {
protected:
    void seed() override
    {
        FichaPagamentosTest::seed();
        m_scenario->account(QStringLiteral("1.01.01"), QStringLiteral("CAIXA"));
        m_scenario->account(QStringLiteral("8.01.01"), QStringLiteral("CHEQUES A DEPOSITAR"));
        m_scenario->account(QStringLiteral("2.01.23"), QStringLiteral("CRÉDITOS DE CLIENTES E LOJAS"));
        processoComOrcamento();
    }

    TFrmFicha* abrirFicha()
    {
        TFrmFicha* f = abrirEmEdicao();
        EXPECT_TRUE(f->BtnSaida->isEnabled());
        return f;
    }

    // The client paid 350,00 on a budget of 300,00: the receipt credited
    // the 50,00 beyond it to "2.01.23".
    void creditoDoCliente()
    {
        m_scenario->payment(m_p, {0, "C", "350"});
        const int c = m_fin->scalar(QStringLiteral("SELECT MAX(FLCCODIGO) FROM FIN_LANCAMENTO")).toInt();
        m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO_ITENS SET FLIVALOR = 300 WHERE FLCCODIGO = :C "
                                   "AND FLITIPO_LANC = 'C'"),
                    {c});
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, "
                                   "FLITIPO_LANC, FLIVALOR) VALUES (3, :C, 0, '2.01.23', 'C', 50)"),
                    {c});
    }

    // The dialog as the clerk fills it: `conferir` looks at it as it opens,
    // then the type, the side and the two amounts, and OK (or Cancelar).
    void repasse(bool troco, int lado, const char* dinheiro, const char* cheque,
                 std::function<void(TFrmSaida&)> conferir = {}, bool cancelar = false)
    {
        m_janelas->answer<TFrmSaida>([=](TFrmSaida& d) {
            if (conferir)
                conferir(d);
            if (cancelar) {
                d.BtnCancelarClick();
                return d.result();
            }
            (troco ? d.RbtTroco : d.RbtAdiantamento)->click();
            d.CmbRepasse->setCurrentIndex(lado);
            for (auto [edit, texto] : {std::pair{d.EdtDinheiro, dinheiro}, std::pair{d.EdtBanco, cheque}}) {
                edit->setText(QString::fromLatin1(texto));
                d.EdtDinheiroExit(edit);
            }
            d.BtnOkClick();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            return d.result();
        });
        m_ficha->BtnSaida->click();
    }
    int saidasComitadas()
    {
        return m_fin->scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCTIPO_LANCAMENTO = 'S'"))
            .toInt();
    }
    int linhasComitadas(const char* condicao)
    {
        return m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO WHERE %1")
                                 .arg(QLatin1String(condicao)))
            .toInt();
    }
    QStringList colunas(int row) const
    {
        QStringList r;
        QTreeWidgetItem* item = m_ficha->LtvPgto->topLevelItem(row);
        for (int c = 0; c < 7; ++c)
            r << (item ? item->text(c) : QString());
        return r;
    }
    QStringList totais(TFrmFicha* f) const
    {
        QStringList t;
        for (QLabel* l : {f->LblLojaRec, f->LblLojaARec, f->LblLojaDeb, f->LblLojaCred, f->LblClienteRec,
                          f->LblClienteARec, f->LblClienteDeb, f->LblClienteCred})
            t << l->text();
        return t;
    }
    void gravar()
    {
        m_ficha->BtnGravar->click();
        EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    }
    void reabrir()
    {
        m_ficha->BtnFechar->click();
        m_ficha.reset();
        abrirFicha();
    }
};

const QString kHoje = formato::data(QDate::currentDate());

}  // namespace

// 50,00 paid beyond the budget: the dialog opens on the client with that
// credit; 30,00 of change in cash is posted at once with its stored row; the
// dialog then shows 20,00; Cancelar books nothing; the save commits both.
TEST_F(SaidaTest, TrocoDoCreditoDoCliente)
{
    creditoDoCliente();
    TFrmFicha* f = abrirFicha();
    ASSERT_EQ(f->LblClienteCred->text(), "50,00");
    repasse(true, 0, "30", "0", [](TFrmSaida& d) {
        EXPECT_TRUE(d.RbtTroco->isChecked());
        EXPECT_EQ(d.CmbRepasse->currentText(), "CLIENTE");
        EXPECT_EQ(d.LblTotalCredito->text(), "50,00");
        EXPECT_EQ(d.Valores(), (QStringList{"50,00", "0,00"}));
    });
    ASSERT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();

    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 2);
    EXPECT_EQ(colunas(1), (QStringList{kHoje, "S", "CLIENTE", "TROCO PROC 20261201.1 FC 77 KLV1A23",
                                       "MARIA DO BALCAO", "DIN", "(30,00)"}));
    const int codLcto = f->PgtoLancamentos.last().toInt();
    const QString codigo = f->PgtoCodigos.last();
    EXPECT_NE(codigo, "0");
    EXPECT_EQ(f->PgtoEstornos.last(), "0");
    EXPECT_EQ(f->PgtoAutorizados.last(), "N");
    EXPECT_EQ(f->PgtoEstornaveis.last(), "S");
    EXPECT_EQ(linhas(codLcto), (std::vector<Linha>{{"2.01.23", "D", reais(30)}, {"1.01.01", "C", reais(30)}}));
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT FLCTIPO_LANCAMENTO || '|' || FLCTIPO_RECURSO || '|' || "
                                            "FLCHISTORICO FROM FIN_LANCAMENTO WHERE FLCCODIGO = %1")
                                 .arg(codLcto))
                  .toString(),
              "S|DIN|TROCO PROC 20261201.1 FC 77 KLV1A23");
    EXPECT_EQ(pendente(false, QStringLiteral("SELECT LPGVALOR || '|' || LPGTIPO || '|' || LPGFINANCEIRO FROM "
                                             "LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = %1")
                                  .arg(codigo))
                  .toString(),
              QStringLiteral("-30.00|C|%1").arg(codLcto));
    // Pending until the save.
    EXPECT_EQ(saidasComitadas(), 0);
    EXPECT_EQ(linhasComitadas("LPGVALOR < 0"), 0);
    EXPECT_EQ(f->LblClienteCred->text(), "20,00");
    EXPECT_EQ(f->LblClienteDeb->text(), "0,00");

    // Again: 20,00 left; Cancelar books nothing.
    repasse(true, 0, "0", "0", [](TFrmSaida& d) { EXPECT_EQ(d.LblTotalCredito->text(), "20,00"); }, true);
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 2);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 3);

    const QStringList antes = totais(f);
    gravar();
    EXPECT_EQ(saidasComitadas(), 1);
    EXPECT_EQ(linhasComitadas("LPGVALOR = -30"), 1);  // stored once, not again by the save
    reabrir();
    EXPECT_EQ(colunas(1).mid(1), (QStringList{"S", "CLIENTE", "TROCO PROC 20261201.1 FC 77 KLV1A23",
                                              "MARIA DO BALCAO", "DIN", "(30,00)"}));
    EXPECT_EQ(totais(m_ficha.get()), antes);
}

// An advance of 100,00 to the shop, 60,00 cash and 40,00 by own cheque: the
// shop's debit grows by 100,00, and shows 100,00 after every save and reload
// (it used to be counted again from the stored debit on each reload).
TEST_F(SaidaTest, AdiantamentoALojaContadoUmaVez)
{
    TFrmFicha* f = abrirFicha();
    ASSERT_EQ(f->LblLojaDeb->text(), "0,00");
    repasse(false, 1, "60", "40", [](TFrmSaida& d) {
        EXPECT_EQ(d.CmbRepasse->currentText(), "CLIENTE");  // nobody holds a credit
        EXPECT_EQ(d.LblTotalCredito->text(), "0,00");
    });
    ASSERT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    EXPECT_EQ(colunas(0).mid(1), (QStringList{"S", "LOJA", "ADIANT PROC 20261201.1 FC 77 KLV1A23", "MARIA DO BALCAO",
                                              "DIN CHE", "(100,00)"}));
    EXPECT_EQ(linhas(f->PgtoLancamentos.last().toInt()),
              (std::vector<Linha>{{"1.01.11.000005", "D", reais(100)}, {"1.01.01", "C", reais(60)},
                                  {"8.01.01", "C", reais(40)}}));
    EXPECT_EQ(f->VLDebito(), reais(100));
    EXPECT_EQ(f->LblLojaDeb->text(), "100,00");
    const QStringList antes = totais(f);

    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        gravar();
        EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LCODEBITO_LOJA FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
                  reais(100));
        reabrir();
        EXPECT_EQ(m_ficha->LblLojaDeb->text(), "100,00");
        EXPECT_EQ(m_ficha->VLDebito(), reais(100));
        EXPECT_EQ(totais(m_ficha.get()), antes);
    }
    EXPECT_EQ(saidasComitadas(), 1);
}

// An advance to a side without its code is refused before anything is
// written; change needs no agent account.
TEST_F(SaidaTest, AdiantamentoSemCodigoDoLadoRecusado)
{
    TFrmFicha* f = abrirFicha();
    const struct {
        int lado, proprietario, loja;
        QString aviso;
    } casos[] = {{0, 0, 5, pagamentos::kAdiantamentoSemProprietario}, {1, 10, 0, pagamentos::kAdiantamentoSemLoja}};
    for (const auto& c : casos) {
        f->SetCodProprietario(c.proprietario);
        f->SetCodLoja(c.loja);
        m_msgs->clear();
        repasse(false, c.lado, "10", "0");
        ASSERT_EQ(m_msgs->shown().size(), 1u);
        EXPECT_EQ(m_msgs->lastText(), c.aviso);
        EXPECT_EQ(m_msgs->shown().back().kind, MessageKind::Warning);
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
        EXPECT_EQ(f->PgtoCodigos.size(), 0);
    }
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 1);
    EXPECT_EQ(pendente(false, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), 0);
    f->SetCodProprietario(10);
    f->SetCodLoja(5);
}

// The payment row refused by the registry after the posting was written:
// the posting goes too, and the screen's list and totals stay as they were.
class SaidaComLinhaRecusada : public SaidaTest {
protected:
    void seed() override
    {
        SaidaTest::seed();
        m_reg->exec(QStringLiteral("CREATE EXCEPTION E_LINHA_RECUSADA 'linha recusada de proposito'"));
        m_reg->exec(QStringLiteral("CREATE TRIGGER T_LINHA_RECUSADA FOR LCRENAVAM_PAGAMENTO BEFORE INSERT AS "
                                   "BEGIN IF (NEW.LPGVALOR = -77) THEN EXCEPTION E_LINHA_RECUSADA; END"));
    }
};

TEST_F(SaidaComLinhaRecusada, NadaFicaNoBancoNemNaTela)
{
    TFrmFicha* f = abrirFicha();
    repasse(false, 0, "10", "0");
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    const QStringList antes = totais(f);
    const QStringList codigos = f->PgtoCodigos, lancamentos = f->PgtoLancamentos;
    const int cabecalhos = pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt();

    repasse(false, 0, "77", "0");
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown().back().kind, MessageKind::Error);
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    EXPECT_EQ(f->PgtoCodigos, codigos);
    EXPECT_EQ(f->PgtoLancamentos, lancamentos);
    EXPECT_EQ(f->PgtoEstornos.size(), 1);
    EXPECT_EQ(f->PgtoAutorizados.size(), 1);
    EXPECT_EQ(f->PgtoEstornaveis.size(), 1);
    EXPECT_EQ(totais(f), antes);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), cabecalhos);
    EXPECT_EQ(pendente(false, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), 1);

    m_msgs->clear();
    repasse(false, 0, "20", "0");
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 2);
    gravar();
    EXPECT_EQ(saidasComitadas(), 2);
    EXPECT_EQ(linhasComitadas("LPGVALOR < 0"), 2);
    EXPECT_EQ(m_ficha->LblClienteDeb->text(), "30,00");
}

// The posting and its row, written at once, are committed or dropped
// together: closing without saving drops both, a refused commit drops both,
// the next save commits both.
class SaidaComCommitRecusado : public SaidaTest {
protected:
    void seed() override
    {
        SaidaTest::seed();
        installFailingCommitTrigger(m_registry);
    }
};

TEST_F(SaidaComCommitRecusado, PostagemELinhaJuntas)
{
    abrirFicha();
    repasse(false, 0, "40", "0");
    ASSERT_EQ(m_ficha->LtvPgto->topLevelItemCount(), 1);
    m_msgs->answerYesNoCancel(Resposta::Nao);
    m_ficha->BtnFechar->click();
    EXPECT_EQ(saidasComitadas(), 0);
    EXPECT_EQ(linhasComitadas("LPGVALOR < 0"), 0);
    m_ficha.reset();

    TFrmFicha* f = abrirFicha();
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 0);
    repasse(false, 0, "40", "0");
    {
        fb::Statement falhar(DtmFinanceLink->ConexaoKolvar, DtmFinanceLink->TransacaoKolvar);
        falhar.sql() << kFailNextCommit;
        falhar.execute();
    }
    m_msgs->clear();
    f->BtnGravar->click();
    ASSERT_FALSE(m_msgs->shown().empty());
    EXPECT_TRUE(m_msgs->lastText().startsWith("Erro ao gravar Processo:")) << m_msgs->lastText().toStdString();
    EXPECT_EQ(saidasComitadas(), 0);
    EXPECT_EQ(linhasComitadas("LPGVALOR < 0"), 0);
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);  // the screen shows what the databases hold

    m_msgs->clear();
    if (f->CadState() == csBrowse)
        f->BtnAlterar->click();
    repasse(false, 0, "40", "0");
    gravar();
    EXPECT_EQ(saidasComitadas(), 1);
    EXPECT_EQ(linhasComitadas("LPGVALOR = -40"), 1);
}

}  // namespace kolvar::test
