// "Adicionar" on the Ficha: a payment received, posted to the cent. The
// chooser and the method dialogs are answered through the modal-window seam
// as a clerk would fill them; every test reads both databases back and ends
// with the books check.
#include "ficha_test.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "dataset/memtable.h"
#include "fb/statement.h"
#include "formato.h"
#include "lancamentos.h"
#include "modal_windows.h"
#include "books_check.h"
#include "listapagamentos.h"
#include "recebimento.h"
#include "regrasrecebimento.h"
#include "scripted_windows.h"
#include "side_connection.h"
#include "untcheque.h"
#include "untdinheiro.h"
#include "untfinancelink.h"
#include "untformapgto.h"
#include "untmovimento.h"

namespace kolvar::test {
namespace {

Currency reais(int64_t r) { return Currency::fromReais(r); }

// What a chooser is and shows before it is shown: its amounts, codes and
// window state, and control by control what the clerk would see of it.
std::string retrato(TFrmFormaPgto& f)
{
    const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    QStringList r;
    r << QStringLiteral("valores %1 | %2 | %3 %4 %5 %6 %7 %8")
             .arg(formato::valor(f.ValorAReceber()), formato::valor(f.ValorRecebido()),
                  formato::valor(f.ValorDinheiro()), formato::valor(f.ValorCheque()),
                  formato::valor(f.ValorCtDebito()), formato::valor(f.ValorCtCredito()), formato::valor(f.ValorDoc()),
                  formato::valor(f.ValorFinanciamento()));
    r << QStringLiteral("codigos %1 %2").arg(f.CodLcto()).arg(f.CodUnid());
    r << QStringLiteral("janela \"%1\" %2x%3 visivel=%4 resultado=%5 modal=%6 estado=%7 movida=%8 habilitada=%9 "
                        "foco=%10")
             .arg(f.windowTitle())
             .arg(f.width())
             .arg(f.height())
             .arg(sn(f.isVisible()))
             .arg(f.result())
             .arg(int(f.windowModality()))
             .arg(int(f.windowState()))
             .arg(sn(f.testAttribute(Qt::WA_Moved)))
             .arg(sn(f.isEnabled()))
             .arg(f.focusWidget() ? f.focusWidget()->objectName() : QStringLiteral("-"));
    for (QWidget* w : f.findChildren<QWidget*>()) {
        const QRect g = w->geometry();
        QString linha = QStringLiteral("%1 %2 %3,%4 %5x%6 habilitado=%7 oculto=%8 foco=%9 fonte=%10 cor=%11")
                            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                            .arg(g.x())
                            .arg(g.y())
                            .arg(g.width())
                            .arg(g.height())
                            .arg(sn(w->isEnabled()), sn(w->isHidden()), sn(w->hasFocus()), w->font().key(),
                                 w->palette().color(QPalette::WindowText).name());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const QImage figura = l->pixmap().toImage();
            linha += QStringLiteral(" texto=\"%1\" figura=%2")
                         .arg(l->text())
                         .arg(qHashBits(figura.constBits(), size_t(figura.sizeInBytes())));
        }
        if (auto* b = qobject_cast<QPushButton*>(w))
            linha += QStringLiteral(" botao=\"%1\" baixo=%2 padrao=%3").arg(b->text(), sn(b->isDown()), sn(b->isDefault()));
        r << linha;
    }
    return r.join(QLatin1Char('\n')).toStdString();
}

const QString kCliente = QStringLiteral("1.01.10.000010");
const QString kLoja = QStringLiteral("1.01.11.000005");
const QString kBanco = QStringLiteral("1.01.02.001");
const QString kFinanceira = QStringLiteral("1.01.06.001");
const QString kCredito = QStringLiteral("1.01.08.001");
const QString kDebito = QStringLiteral("1.01.09.001");

class ReceberTest : public FichaPagamentosTest {
protected:
    void seed() override
    {
        FichaPagamentosTest::seed();
        const struct {
            const char* codigo;
            const char* descricao;
        } contas[] = {{"1.01.01", "CAIXA"},
                      {"8.01.01", "CHEQUES A DEPOSITAR"},
                      {"2.01.23", "CRÉDITOS DE CLIENTES E LOJAS"},
                      {"5.04.06", "JUROS CARTÃO DE DÉBITO"},
                      {"5.04.07", "JUROS CARTÃO DE CRÉDITO"},
                      {"5.04.11", "JUROS FINANCIAMENTO"},
                      {"1.01.02.001", "BANCO DO BRASIL C/C 12345-6"},
                      {"1.01.06.001", "BV FINANCEIRA"},
                      {"1.01.08.001", "CIELO - CRÉDITO"},
                      {"1.01.09.001", "VISA ELECTRON"}};
        for (const auto& c : contas)
            if (!m_semConta.contains(QLatin1String(c.codigo)))
                m_scenario->account(QString::fromLatin1(c.codigo), QString::fromUtf8(c.descricao));
        m_fin->exec(QStringLiteral("INSERT INTO FIN_BANCO (FBCCODIGO, FBCOD_FEBRABAN, FBCNOME) VALUES (341, '341', 'ITAU')"));

        processoComOrcamento();
        m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, "
                                   "LCOCREDITO_CLIENTE, LCOCREDITO_LOJA) VALUES (:D, :N, 0, 0)"),
                    {m_p.data, m_p.nro});
    }

    TFrmFicha* abrirFicha()
    {
        TFrmFicha* f = abrirEmEdicao();
        EXPECT_TRUE(f->btnAdicionar->isEnabled());
        return f;
    }

    // A method dialog as the clerk meets it: shown while `passos` run.
    template <class Dialogo>
    void responder(std::function<void(Dialogo&)> passos)
    {
        m_janelas->answer<Dialogo>([passos](Dialogo& d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            passos(d);
            if (d.isVisible())
                ADD_FAILURE() << "the dialog was left open";
            return d.result();
        });
    }

    // The chooser: `metodos` clicks the pictures (their dialogs answered by
    // what was queued after it), then "Salvar" (or not, when cancelar).
    void escolher(std::function<void(TFrmFormaPgto&)> metodos, bool cancelar = false)
    {
        m_janelas->answer<TFrmFormaPgto>([this, metodos, cancelar](TFrmFormaPgto& f) {
            m_aReceber = f.ValorAReceber();
            m_codLctoNoEscolhedor = f.CodLcto();
            m_codLctoDaFicha = m_ficha->CodLcto();
            metodos(f);
            if (cancelar)
                f.BtnCancelarClick();
            else
                f.BtnSalvarClick();
            return f.result();
        });
    }
    void dinheiro(const QString& valor)
    {
        responder<TFrmDinheiro>([valor](TFrmDinheiro& d) {
            d.EdtValor->setText(valor);
            d.BtnOk->click();
        });
    }
    void cheques(const std::vector<const char*>& valores)
    {
        responder<TFrmCheque>([valores](TFrmCheque& d) {
            for (const char* valor : valores) {
                d.BtnAdicionar->click();
                d.CbBanco->setEditText(QStringLiteral("ITAU"));
                d.DBEdit9->setText(QString::fromLatin1(valor));
                d.BtnOk->click();
            }
            d.BtnSalvar->click();
        });
    }
    // Card, deposit or financing rows: (amount, amount with interest or empty).
    template <class Dialogo>
    void movimentos(const std::vector<std::pair<const char*, const char*>>& valores)
    {
        responder<Dialogo>([valores](Dialogo& d) {
            for (const auto& [valor, comJuros] : valores) {
                d.BtnAdicionar->click();
                d.CbBanco->setCurrentIndex(0);
                d.DBEdit9->setText(QString::fromLatin1(valor));
                if (d.DBEdit1 && comJuros)
                    d.DBEdit1->setText(QString::fromLatin1(comJuros));
                d.BtnOk->click();
            }
            d.BtnSalvar->click();
        });
    }

    // Types the payment and presses "Adicionar".
    void adicionar(int agente, const QString& historico, const QString& valor)
    {
        TFrmFicha* f = m_ficha.get();
        f->CmbAgente->setCurrentIndex(agente);
        f->edtHistoricoPgto->setText(historico);
        f->edtValorPgto->setText(valor);
        f->btnAdicionar->click();
    }

    int ultimoLancamento() const
    {
        EXPECT_FALSE(m_ficha->PgtoLancamentos.isEmpty()) << mensagens();
        return m_ficha->PgtoLancamentos.isEmpty() ? -1 : m_ficha->PgtoLancamentos.last().toInt();
    }
    int comitados(const char* tabela) { return m_fin->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(); }
    QStringList colunas(int row) const
    {
        QStringList r;
        QTreeWidgetItem* item = m_ficha->LtvPgto->topLevelItem(row);
        for (int c = 0; c < 7; ++c)
            r << item->text(c);
        return r;
    }
    std::string mensagens() const
    {
        QStringList r;
        for (const auto& m : m_msgs->shown())
            r << m.text;
        return r.join(QStringLiteral(" / ")).toStdString();
    }
    void gravar()
    {
        m_ficha->BtnGravar->click();
        EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    }

    QStringList m_semConta;  // accounts the finance product lacks in a test
    Currency m_aReceber;
    int m_codLctoNoEscolhedor = -1;
    int m_codLctoDaFicha = -1;
};

}  // namespace

// 300,00 budgeted for the client, 250,00 already received, 100,00 more in
// cash: 50,00 reach the budget, 50,00 are credit.
TEST_F(ReceberTest, PassaDoOrcamento)
{
    m_scenario->payment(m_p, {0, "C", "250"});
    TFrmFicha* f = abrirFicha();
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 1);

    // What an act read of the rows stays as it was read.
    const pagamentos::ValoresFicha lidos = f->ValoresDaFicha();
    ASSERT_EQ(lidos.pagamentos.size(), 1u);
    const pagamentos::Pagamento primeira = lidos.pagamentos[0];

    escolher([](TFrmFormaPgto& e) { e.ImgDinheiroClick(); });
    dinheiro(QStringLiteral("100,00"));
    adicionar(0, QStringLiteral("KLV1A23 SEGUNDA PARCELA"), QStringLiteral("100,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(m_aReceber, reais(100));
    EXPECT_EQ(lidos.pagamentos.size(), 1u);
    EXPECT_TRUE(lidos.pagamentos[0] == primeira);
    EXPECT_EQ(f->Pagamentos().quantidade(), 2);
    EXPECT_GT(m_codLctoNoEscolhedor, 0);
    EXPECT_EQ(m_codLctoDaFicha, m_codLctoNoEscolhedor);  // the ficha's CodLcto while the chooser is open
    EXPECT_EQ(f->CodLcto(), 0);

    // The new row and its five entries.
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 2);
    EXPECT_EQ(colunas(1), (QStringList{formato::data(QDate::currentDate()), "E", "CLIENTE", "KLV1A23 SEGUNDA PARCELA",
                                       "MARIA DO BALCAO", "DIN", "100,00"}));
    EXPECT_EQ(f->PgtoCodigos.last(), "0");
    EXPECT_EQ(f->PgtoEstornos.last(), "0");
    EXPECT_EQ(f->PgtoLancamentos.last(), QString::number(m_codLctoNoEscolhedor));
    EXPECT_EQ(f->PgtoAutorizados.last(), "N");
    EXPECT_EQ(f->PgtoEstornaveis.last(), "S");
    EXPECT_EQ(f->LtvPgtoCustomDrawItem(1), QColor(255, 0, 0));

    // The posting, pending.
    const int codLcto = ultimoLancamento();
    EXPECT_EQ(linhas(codLcto), (std::vector<Linha>{{"1.01.01", "D", reais(100)}, {kCliente, "C", reais(50)},
                                                   {"2.01.23", "C", reais(50)}}));
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT FLCTIPO_LANCAMENTO || '|' || FLCTIPO_RECURSO || '|' || FLCHISTORICO "
                                            "FROM FIN_LANCAMENTO WHERE FLCCODIGO = %1").arg(codLcto))
                  .toString(),
              "E|DIN|KLV1A23 SEGUNDA PARCELA");
    EXPECT_EQ(pendente(false, QStringLiteral("SELECT LCOCREDITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
              reais(50));
    EXPECT_EQ(comitados("FIN_LANCAMENTO_ITENS"), 5);  // nothing committed yet: the scenario's two postings

    // Totals from the rows; the next history prefilled.
    EXPECT_EQ(f->LblClienteRec->text(), "300,00");
    EXPECT_EQ(f->LblClienteARec->text(), "0,00");
    EXPECT_EQ(f->LblClienteCred->text(), "50,00");
    EXPECT_EQ(f->edtHistoricoPgto->text(), "KLV1A23");
    EXPECT_EQ(f->edtValorPgto->text(), "0,00");
    // What the clerk sees after the receipt, kept beside the build: the new
    // row (red: not authorised yet) and the totals.
    f->grab().save(QDir(qEnvironmentVariable("KOLVAR_TEST_BUILD_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("ficha_recebimento.png")));
    const QStringList totais = {f->LblTotalOrc->text(), f->LblTotalRec->text(), f->LblTotalARec->text(),
                                f->LblTotalDeb->text(), f->LblTotalCred->text()};

    // Saved, closed, reopened: the same row and the same totals.
    gravar();
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO WHERE LPGVALOR = 100")).toInt(),
              codLcto);
    m_ficha.reset();
    TFrmFicha* g = abrirFicha();
    ASSERT_EQ(g->LtvPgto->topLevelItemCount(), 2);
    EXPECT_EQ(colunas(1).mid(1), (QStringList{"E", "CLIENTE", "KLV1A23 SEGUNDA PARCELA", "MARIA DO BALCAO", "DIN",
                                              "100,00"}));
    EXPECT_EQ((QStringList{g->LblTotalOrc->text(), g->LblTotalRec->text(), g->LblTotalARec->text(),
                           g->LblTotalDeb->text(), g->LblTotalCred->text()}),
              totais);
}

// The side already received its whole budget: all of it is credit, and no
// line names the agent.
TEST_F(ReceberTest, LadoJaNoTotal)
{
    m_scenario->payment(m_p, {0, "L", "100"});
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) { e.ImgDinheiroClick(); });
    dinheiro(QStringLiteral("40,00"));
    adicionar(1, QStringLiteral("KLV1A23   AUTO CENTRO LESTE"), QStringLiteral("40,00"));
    EXPECT_EQ(linhas(ultimoLancamento()),
              (std::vector<Linha>{{"1.01.01", "D", reais(40)}, {"2.01.23", "C", reais(40)}}));
    EXPECT_EQ(pendente(false, QStringLiteral("SELECT LCOCREDITO_LOJA FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
              reais(40));
    EXPECT_EQ(f->LblLojaCred->text(), "40,00");
    EXPECT_EQ(f->edtHistoricoPgto->text(), "KLV1A23   AUTO CENTRO LESTE");
    gravar();
}

// Cash 60,00 and two cheques that make 40,00.
TEST_F(ReceberTest, DinheiroECheques)
{
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) {
        e.ImgDinheiroClick();
        e.ImgChequeClick();
    });
    dinheiro(QStringLiteral("60,00"));
    cheques({"15", "25"});
    const QDate antes = QDate::currentDate();
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("100,00"));
    const QDate depois = QDate::currentDate();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(linhas(ultimoLancamento()), (std::vector<Linha>{{"1.01.01", "D", reais(60)}, {"8.01.01", "D", reais(40)},
                                                              {kCliente, "C", reais(100)}}));
    EXPECT_EQ(colunas(0).at(5), "DIN CHE");
    EXPECT_EQ(f->LblClienteRec->text(), "100,00");
    EXPECT_EQ(f->LblClienteARec->text(), "200,00");
    gravar();
    EXPECT_EQ(m_fin->scalar(QStringLiteral("SELECT FLCTIPO_RECURSO FROM FIN_LANCAMENTO WHERE FLCCODIGO = %1")
                                .arg(ultimoLancamento()))
                  .toString(),
              "DIN CHE");
    // Dated today at midnight: the posting, its cheques and the new row.
    const auto deHoje = [&](const QDateTime& quando) {
        return quando.time() == QTime(0, 0) && (quando.date() == antes || quando.date() == depois);
    };
    const int lcto = ultimoLancamento();
    EXPECT_TRUE(deHoje(m_fin->scalar(QStringLiteral("SELECT FLCDATA FROM FIN_LANCAMENTO WHERE FLCCODIGO = %1").arg(lcto))
                           .toDateTime()));
    const fb::Value datasDosCheques = m_fin->scalar(
        QStringLiteral("SELECT LIST(DISTINCT CAST(CH.FCHDATA AS VARCHAR(24))) FROM FIN_LANC_CHEQUE LC "
                       "JOIN FIN_CHEQUE CH ON CH.FCHCODIGO = LC.FCHCODIGO AND CH.FCHUNIDADE = LC.FCHUNIDADE "
                       "WHERE LC.FLCCODIGO = %1")
            .arg(lcto));
    EXPECT_TRUE(datasDosCheques.toString() == antes.toString(Qt::ISODate) + QStringLiteral(" 00:00:00.0000")
                || datasDosCheques.toString() == depois.toString(Qt::ISODate) + QStringLiteral(" 00:00:00.0000"))
        << datasDosCheques.toString().toStdString();
    EXPECT_TRUE(colunas(0).at(0) == antes.toString(QStringLiteral("dd/MM/yyyy"))
                || colunas(0).at(0) == depois.toString(QStringLiteral("dd/MM/yyyy")))
        << colunas(0).at(0).toStdString();
}

// A credit card of 100,00 charged 105,00: the card is debited what it will
// pay, the interest is credited; a later cash receipt posts no interest.
TEST_F(ReceberTest, CartaoComJurosEDepoisDinheiro)
{
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) { e.ImgCartaoCreditoClick(); });
    movimentos<TFrmCartao_Credito>({{"100", "105"}});
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("100,00"));
    EXPECT_EQ(linhas(ultimoLancamento()), (std::vector<Linha>{{kCredito, "D", reais(105)}, {kCliente, "C", reais(100)},
                                                              {"5.04.07", "C", reais(5)}}));
    EXPECT_EQ(colunas(0).at(5), "C.CRE");
    ASSERT_EQ(f->CdsCartao->recordCount(), 1);
    f->CdsCartao->first();
    EXPECT_EQ(f->CdsCartao->fieldByName("CONTA").asString(), "5.04.07");
    EXPECT_EQ(f->CdsCartao->fieldByName("VALOR").asCurrency(), reais(5));

    escolher([](TFrmFormaPgto& e) { e.ImgDinheiroClick(); });
    dinheiro(QStringLiteral("50,00"));
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("50,00"));
    EXPECT_EQ(linhas(ultimoLancamento()),
              (std::vector<Linha>{{"1.01.01", "D", reais(50)}, {kCliente, "C", reais(50)}}));
    EXPECT_EQ(f->CdsCartao->recordCount(), 0);
    EXPECT_EQ(f->LblClienteRec->text(), "150,00");
    gravar();
}

// Two deposits to one bank account: one line with the sum, DEPOS twice;
// a financing with interest and a debit card in the same receipt.
TEST_F(ReceberTest, DepositosFinanciamentoECartaoDeDebito)
{
    abrirFicha();
    escolher([](TFrmFormaPgto& e) {
        e.ImgDepositoClick();
        e.ImgFinanciamentoClick();
        e.ImgCartaoDebitoClick();
    });
    movimentos<TFrmDeposito_banco>({{"30", nullptr}, {"70", nullptr}});
    movimentos<TFrmFinanciamento>({{"150", "180"}});
    movimentos<TFrmCartao_Debito>({{"50", "52"}});
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("300,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(linhas(ultimoLancamento()),
              (std::vector<Linha>{{kDebito, "D", reais(52)}, {kBanco, "D", reais(100)}, {kFinanceira, "D", reais(180)},
                                  {kCliente, "C", reais(300)}, {"5.04.06", "C", reais(2)},
                                  {"5.04.11", "C", reais(30)}}));
    EXPECT_EQ(colunas(0).at(5), "C.DEB DEPOS DEPOS FIN");
    gravar();
}

// Cancelling the chooser after a cheque was entered: nothing is posted,
// nothing is committed (not even the earlier receipt still pending on the
// ficha), CodLcto is 0 again; closing without saving leaves the books as
// they were.
TEST_F(ReceberTest, EscolhedorCanceladoNaoComitaNada)
{
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) { e.ImgDinheiroClick(); });
    dinheiro(QStringLiteral("20,00"));
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("20,00"));
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    const int pendentes = pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt();

    escolher([](TFrmFormaPgto& e) { e.ImgChequeClick(); }, true);
    cheques({"30"});
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("30,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    EXPECT_EQ(f->CodLcto(), 0);
    EXPECT_EQ(f->LblClienteRec->text(), "20,00");
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), pendentes);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE")).toInt(), 0);
    // Committed: the scenario's budget posting only.
    EXPECT_EQ(comitados("FIN_LANCAMENTO"), 1);
    EXPECT_EQ(comitados("FIN_LANCAMENTO_ITENS"), 3);
}

// An amount left empty passes the first checks; the chooser asks for 0,00,
// which cannot be saved, so the receipt ends abandoned.
TEST_F(ReceberTest, ValorVazioTerminaAbandonado)
{
    TFrmFicha* f = abrirFicha();
    escolher([this](TFrmFormaPgto& e) {
        e.BtnSalvarClick();
        EXPECT_EQ(m_msgs->lastText(), "Você deve entrar com o valor.");
        EXPECT_TRUE(e.result() != QDialog::Accepted);
    }, true);
    adicionar(0, QStringLiteral("KLV1A23"), QString());
    EXPECT_EQ(m_aReceber, Currency());
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 1);
}

// The Ficha keeps one chooser for its receipts. Whatever the last receipt
// left in it (saved after the focus and the window moved, a "Salvar" refused
// and then cancelled, amounts the receipt refused), the next one starts as a
// chooser just built for the same receipt: the same amounts, codes, result,
// controls, focus and picture, and it takes the same focus when shown.
TEST_F(ReceberTest, EscolhedorDeCadaRecebimentoComoNovo)
{
    TFrmFicha* f = abrirFicha();
    TFrmFormaPgto* primeiro = nullptr;
    int recebimento = 0;
    // Each receipt's chooser: compared with a new one built for the same
    // receipt, shown (where the new one, shown, stood and put the focus),
    // then `passos`.
    const auto escolherComoNovo = [&](std::function<void(TFrmFormaPgto&)> passos) {
        m_janelas->answer<TFrmFormaPgto>([&, passos](TFrmFormaPgto& e) {
            ++recebimento;
            if (!primeiro)
                primeiro = &e;
            EXPECT_EQ(&e, primeiro) << "receipt " << recebimento << ": a chooser of its own";
            // Where a chooser, shown, stands and puts the focus.
            const auto mostrado = [](TFrmFormaPgto& j) {
                j.show();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&j));
                return QStringLiteral("%1,%2 foco=%3")
                    .arg(j.x())
                    .arg(j.y())
                    .arg(j.focusWidget() ? j.focusWidget()->objectName() : QStringLiteral("-"))
                    .toStdString();
            };
            std::string comoONovo;
            {
                TFrmFormaPgto novo(f);
                novo.SetValorAReceber(e.ValorAReceber());
                novo.SetCodLcto(e.CodLcto());
                novo.SetCodUnid(e.CodUnid());
                EXPECT_EQ(retrato(e), retrato(novo)) << "receipt " << recebimento;
                EXPECT_TRUE(e.grab().toImage() == novo.grab().toImage()) << "receipt " << recebimento;
                comoONovo = mostrado(novo);
            }
            EXPECT_EQ(mostrado(e), comoONovo) << "receipt " << recebimento;
            passos(e);
            return e.result();
        });
    };

    // Saved, after the clerk moved the window and the focus.
    escolherComoNovo([](TFrmFormaPgto& e) {
        e.move(e.pos() + QPoint(40, 30));
        e.BtnCancelar->setFocus();
        QTest::mouseClick(e.ImgDinheiro, Qt::LeftButton);
        QTest::mouseClick(e.BtnSalvar, Qt::LeftButton);
    });
    dinheiro(QStringLiteral("20,00"));
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("20,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << mensagens();
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 1);

    // "Salvar" refused (the amounts fall short), a cheque entered, cancelled.
    escolherComoNovo([this](TFrmFormaPgto& e) {
        e.setWindowModality(Qt::ApplicationModal);
        QTest::mouseClick(e.ImgCheque, Qt::LeftButton);
        QTest::mouseClick(e.BtnSalvar, Qt::LeftButton);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(m_msgs->shown().size(), 1u);
        QTest::mouseClick(e.BtnCancelar, Qt::LeftButton);
        EXPECT_EQ(e.ValorCheque(), Currency());
    });
    cheques({"10"});
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("30,00"));
    EXPECT_EQ(m_msgs->shown().size(), 1u) << mensagens();  // a cancel: nothing from the receipt
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE")).toInt(), 0);

    // Amounts the receipt refuses: a cheque no dialog recorded.
    m_msgs->clear();
    escolherComoNovo([](TFrmFormaPgto& e) {
        e.SetValorDinheiro(reais(10));
        e.SetValorCheque(reais(30));
        e.BtnSalvarClick();
    });
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("40,00"));
    EXPECT_EQ(m_msgs->lastText(), pagamentos::kFormasNaoConferem);
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 1);

    // And the next receipt posts as the first did.
    m_msgs->clear();
    escolherComoNovo([](TFrmFormaPgto& e) {
        QTest::mouseClick(e.ImgDinheiro, Qt::LeftButton);
        QTest::mouseClick(e.BtnSalvar, Qt::LeftButton);
    });
    dinheiro(QStringLiteral("50,00"));
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("50,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << mensagens();
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 2);
    EXPECT_EQ(recebimento, 4);
    EXPECT_FALSE(primeiro->isVisible());
    EXPECT_EQ(linhas(ultimoLancamento()), (std::vector<Linha>{{"1.01.01", "D", reais(50)}, {kCliente, "C", reais(50)}}));
    EXPECT_EQ(f->LblClienteRec->text(), "70,00");

    // The kept chooser shown for real (exec, no seam), twice: Esc closes it,
    // nothing is posted, and it is hidden again.
    setModalWindows(nullptr);
    for (int i = 0; i < 2; ++i) {
        QTimer esc;
        QObject::connect(&esc, &QTimer::timeout, [&esc, primeiro] {
            if (QApplication::activeModalWidget() == primeiro && primeiro->isActiveWindow()) {
                esc.stop();
                QTest::keyClick(primeiro, Qt::Key_Escape);
            }
        });
        esc.start(10);
        adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("10,00"));
        EXPECT_FALSE(esc.isActive()) << "the chooser was not shown";
        EXPECT_FALSE(primeiro->isVisible());
    }
    setModalWindows(m_janelas.get());
    EXPECT_TRUE(m_msgs->shown().empty()) << mensagens();
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 2);
    EXPECT_EQ(f->CodLcto(), 0);
    gravar();
}

// What is refused before anything is written: no chooser opens (the strict
// window double would fail on it), nothing is written, the focus goes to
// the field to mend.
TEST_F(ReceberTest, RecusasAntesDeEscrever)
{
    const struct {
        int agente;
        const char* historico;
        const char* valor;
        QString mensagem;
        const char* foco;
        int proprietario;
        int loja;
    } casos[] = {
        {0, "  ", "10,00", pagamentos::kSemHistorico, "edtHistoricoPgto", 10, 5},
        {0, "KLV1A23", "0,00", pagamentos::kSemValorRecebido, "edtValorPgto", 10, 5},
        {0, "KLV1A23", "10,00", pagamentos::kSemProprietario, "CmbAgente", 0, 5},
        {1, "KLV1A23", "10,00", pagamentos::kSemLoja, "CmbAgente", 10, 0},
    };
    TFrmFicha* f = abrirFicha();
    for (const auto& c : casos) {
        f->SetCodProprietario(c.proprietario);
        f->SetCodLoja(c.loja);
        m_msgs->clear();
        adicionar(c.agente, QString::fromLatin1(c.historico), QString::fromLatin1(c.valor));
        ASSERT_EQ(m_msgs->shown().size(), 1u) << c.foco;
        EXPECT_EQ(m_msgs->lastText(), c.mensagem);
        EXPECT_EQ(m_msgs->shown().back().kind, MessageKind::Warning);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.foco));
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
    }
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 1);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_PLANOCONTAS WHERE FPCCODIGO STARTING WITH "
                                            "'1.01.10.' OR FPCCODIGO STARTING WITH '1.01.11.'"))
                  .toInt(),
              2);  // the budget posting's own; none for code 0
    f->SetCodProprietario(10);
    f->SetCodLoja(5);
}

// Amounts that add up to the amount typed, but name a cheque the chooser
// never recorded: the posting would not match its rows, so it never posts.
TEST_F(ReceberTest, FormasQueNaoConferemNuncaLancam)
{
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) {
        e.SetValorDinheiro(reais(60));
        e.SetValorCheque(reais(40));
    });
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("100,00"));
    EXPECT_EQ(m_msgs->lastText(), pagamentos::kFormasNaoConferem);
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
    EXPECT_EQ(f->CodLcto(), 0);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 1);
}

// A receipt that fails halfway (the complement's row held by another
// workstation when its credit is written) takes back exactly its own writes:
// the earlier receipt stays pending, the list is unchanged, and the same
// receipt taken again posts once, balanced.
TEST_F(ReceberTest, FalhaNoMeioNaoDobraNaNovaTentativa)
{
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) { e.ImgDinheiroClick(); });
    dinheiro(QStringLiteral("250,00"));
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("250,00"));
    ASSERT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    const int primeiro = ultimoLancamento();
    const QStringList antes = {f->LblClienteRec->text(), f->LblClienteCred->text()};

    {
        // Another workstation holds the complement row.
        fb::Transaction outra(&m_reg->connection(), kTpb);
        outra.start();
        execute(m_reg->connection(), outra,
                                QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR = 1"), {});
        escolher([](TFrmFormaPgto& e) {
            e.ImgDinheiroClick();
            e.ImgCartaoCreditoClick();
        });
        dinheiro(QStringLiteral("60,00"));
        movimentos<TFrmCartao_Credito>({{"40", "42"}});
        adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("100,00"));
        ASSERT_EQ(m_msgs->shown().size(), 1u);
        EXPECT_EQ(m_msgs->shown().back().kind, MessageKind::Error);
        outra.rollback();
    }
    EXPECT_EQ(f->CodLcto(), 0);
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 1);
    EXPECT_EQ(f->PgtoLancamentos, QStringList{QString::number(primeiro)});
    EXPECT_EQ((QStringList{f->LblClienteRec->text(), f->LblClienteCred->text()}), antes);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCCODIGO > %1").arg(primeiro))
                  .toInt(),
              0);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO")).toInt(), 0);
    EXPECT_EQ(linhas(primeiro), (std::vector<Linha>{{"1.01.01", "D", reais(250)}, {kCliente, "C", reais(250)}}));

    m_msgs->clear();
    escolher([](TFrmFormaPgto& e) {
        e.ImgDinheiroClick();
        e.ImgCartaoCreditoClick();
    });
    dinheiro(QStringLiteral("60,00"));
    movimentos<TFrmCartao_Credito>({{"40", "42"}});
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("100,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(linhas(ultimoLancamento()),
              (std::vector<Linha>{{"1.01.01", "D", reais(60)}, {kCredito, "D", reais(42)}, {kCliente, "C", reais(50)},
                                  {"5.04.07", "C", reais(2)}, {"2.01.23", "C", reais(50)}}));
    EXPECT_EQ(pendente(false, QStringLiteral("SELECT LCOCREDITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
              reais(50));
    gravar();
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), 2);
}

// A posting the writer refuses (an interest account the finance product
// lacks) is taken back whole, the card rows with it; the clerk is told.
class ReceberSemContaDeJuros : public ReceberTest {
protected:
    void seed() override
    {
        m_semConta << QStringLiteral("5.04.07");
        ReceberTest::seed();
    }
};

TEST_F(ReceberSemContaDeJuros, LancamentoRecusadoVoltaInteiro)
{
    TFrmFicha* f = abrirFicha();
    escolher([](TFrmFormaPgto& e) { e.ImgCartaoCreditoClick(); });
    movimentos<TFrmCartao_Credito>({{"100", "105"}});
    adicionar(0, QStringLiteral("KLV1A23"), QStringLiteral("100,00"));
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_TRUE(m_msgs->lastText().contains("5.04.07")) << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 1);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO")).toInt(), 0);
    EXPECT_EQ(pendente(true, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS")).toInt(), 3);
}

}  // namespace kolvar::test
