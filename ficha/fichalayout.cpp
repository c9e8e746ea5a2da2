// The Ficha's widgets and their places. Positions are pixels relative to the
// parent panel, as the office's screens have always had them.
#include "dateedit.h"
#include "untficha.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>

namespace {

const QColor kCinza(0x80, 0x80, 0x80);
const QColor kAzulOrcamento(0x00, 0x80, 0xC0);
const QColor kAzulRodape(0x00, 0x80, 0xFF);
const QColor kAzulPagamentos(0x00, 0x40, 0x80);
const QColor kVermelho(0xFF, 0x00, 0x00);
const QColor kRecebido(0x00, 0x80, 0x40);
const QColor kAReceber(0x80, 0x80, 0xFF);
const QColor kDebito(0xDD, 0x00, 0x00);
const QColor kCredito(0x00, 0x00, 0x80);  // navy

// Upper-cases what is typed (the edits the office fills in capitals).
class Maiusculas final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

void pintarFundo(QWidget* w, const QColor& fundo)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fundo);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void pintarTexto(QWidget* w, const QColor& cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, cor);
    pal.setColor(QPalette::Text, cor);
    w->setPalette(pal);
}

void negrito(QWidget* w, bool bold = true)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

template <class W>
W* criar(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QFrame* painel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* frame = criar<QFrame>(parent, name, x, y, w, h);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// A title band: centred bold text on a coloured panel.
QLabel* titulo(QWidget* parent, const char* name, const QString& texto, int x, int y, int w, int h,
               const QColor& fundo, const QColor& letra = Qt::white)
{
    auto* label = criar<QLabel>(parent, name, x, y, w, h);
    label->setText(texto);
    label->setAlignment(Qt::AlignCenter);
    pintarFundo(label, fundo);
    pintarTexto(label, letra);
    negrito(label);
    return label;
}

QLabel* rotulo(QWidget* parent, const QString& texto, int x, int y, const char* name = "")
{
    auto* label = new QLabel(texto, parent);
    if (*name)
        label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton* botao(QWidget* parent, const char* name, const QString& texto, int x, int y,
                   int w = 75, int h = 22)
{
    auto* button = criar<QPushButton>(parent, name, x, y, w, h);
    button->setText(texto);
    // Return steps to the next field on this screen; it never presses a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

TDateMaskEdit* campoData(QWidget* parent, const char* name, int x, int y)
{
    return criar<TDateMaskEdit>(parent, name, x, y, 73, 21);
}

// A value label of the totals table: 63 wide, right-aligned, "0,00".
QLabel* valorStatus(QWidget* parent, const char* name, int x, int y, const QColor& cor, bool bold)
{
    auto* label = criar<QLabel>(parent, name, x, y, 63, 13);
    label->setText(QStringLiteral("0,00"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pintarTexto(label, cor);
    negrito(label, bold);
    return label;
}

}  // namespace

void TFrmFicha::CriarLayout()
{
    setObjectName(QStringLiteral("FrmFicha"));
    setWindowTitle(QStringLiteral("Ficha"));
    setClientSize(770, 574);

    // ---- top band: process number and the complement's dates
    PnAgenda = painel(this, "PnAgenda", 0, 0, 770, 55);
    pintarFundo(PnAgenda, kCinza);
    auto rotuloAgenda = [this](const QString& texto, int x, int y, const char* name = "") {
        QLabel* label = rotulo(PnAgenda, texto, x, y, name);
        pintarTexto(label, Qt::white);
        negrito(label);
        label->adjustSize();
        return label;
    };
    rotuloAgenda(QStringLiteral("Processo Nº:"), 8, 8);
    LblProcesso = rotuloAgenda(QStringLiteral("-----"), 88, 8, "LblProcesso");
    LblProcesso->resize(140, LblProcesso->height());
    // Ficha and shop stay hidden: the main program shows them elsewhere, the
    // money operations read their captions.
    QLabel* fichaTitulo = rotuloAgenda(QStringLiteral("Ficha:"), 8, 8);
    fichaTitulo->hide();
    LblFicha = rotuloAgenda(QStringLiteral("-----"), 48, 8, "LblFicha");
    LblFicha->hide();
    QLabel* lojaTitulo = rotuloAgenda(QStringLiteral("Loja:"), 8, 8);
    lojaTitulo->hide();
    LblLoja = rotuloAgenda(QStringLiteral("-----"), 48, 8, "LblLoja");
    LblLoja->hide();
    rotuloAgenda(QStringLiteral("DUT:"), 236, 7);
    dtpDut = campoData(PnAgenda, "dtpDut", 274, 3);
    QLabel* autoVistoria = rotuloAgenda(QStringLiteral("Auto\nVistoria:"), 366, 3);
    {
        QFont f = autoVistoria->font();
        f.setPixelSize(9);
        autoVistoria->setFont(f);
        autoVistoria->adjustSize();
    }
    edtdata = campoData(PnAgenda, "edtdata", 410, 4);
    rotuloAgenda(QStringLiteral("Vistoria:"), 488, 8);
    dtpVistoria = campoData(PnAgenda, "dtpVistoria", 540, 4);
    rotuloAgenda(QStringLiteral("INMETRO:"), 620, 8);
    dtpInMetro = campoData(PnAgenda, "dtpInMetro", 690, 4);
    rotuloAgenda(QStringLiteral("OBS.:"), 8, 34);
    edtObservacao = criar<QLineEdit>(PnAgenda, "edtObservacao", 48, 28, 714, 21);

    // ---- budget, left
    PnOrcamento = painel(this, "PnOrcamento", 1, 56, 554, 264);
    titulo(PnOrcamento, "LblTituloOrcamento", QStringLiteral("ORÇAMENTO"), 2, 2, 550, 18,
           kAzulOrcamento);
    GridOrcamento = criar<QTableView>(PnOrcamento, "GridOrcamento", 2, 21, 550, 190);
    QFrame* rodape = criar<QFrame>(PnOrcamento, "PnRodapeOrcamento", 2, 212, 550, 20);
    pintarFundo(rodape, kAzulRodape);
    QLabel* total = rotulo(rodape, QStringLiteral("TOTAL"), 8, 3);
    pintarTexto(total, Qt::white);
    negrito(total);
    total->adjustSize();
    // The two sums sit under the "Loja" and "Cliente" columns.
    LblOrcTotalLoja = criar<QLabel>(rodape, "LblOrcTotalLoja", 370, 3, 80, 14);
    LblOrcTotalCliente = criar<QLabel>(rodape, "LblOrcTotalCliente", 450, 3, 80, 14);
    for (QLabel* soma : {LblOrcTotalLoja, LblOrcTotalCliente}) {
        soma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pintarTexto(soma, Qt::white);
        negrito(soma);
    }
    BtnOrcamento = botao(PnOrcamento, "BtnOrcamento", QStringLiteral("Adicionar Orçamento"), 2, 237,
                         130, 22);
    BtnRemover = botao(PnOrcamento, "BtnRemover", QStringLiteral("Remover"), 136, 237);

    // ---- fees paid, right
    PnComplemento = painel(this, "PnComplemento", 556, 55, 210, 264);
    titulo(PnComplemento, "LblTituloSenha", QStringLiteral("SENHA PAGA"), 2, 2, 206, 18, kVermelho);
    GridSenha = criar<QTableWidget>(PnComplemento, "GridSenha", 12, 24, 186, 172);
    GridSenha->setColumnCount(2);
    GridSenha->setRowCount(7);
    GridSenha->horizontalHeader()->hide();
    GridSenha->verticalHeader()->hide();
    GridSenha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSenha->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 2; ++c)
        GridSenha->setColumnWidth(c, 91);
    for (int r = 0; r < 7; ++r) {
        GridSenha->setRowHeight(r, 24);
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem;
            if (c == 0) {
                // Column 0 is the fixed, shaded column of titles.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(QColor(0xEB, 0xEB, 0xEB));
            } else {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            GridSenha->setItem(r, c, item);
        }
    }
    QFrame* rodapeSenha = criar<QFrame>(PnComplemento, "PnRodapeSenha", 2, 212, 206, 20);
    pintarFundo(rodapeSenha, kVermelho);
    QLabel* totalSenha = rotulo(rodapeSenha, QStringLiteral("TOTAL"), 8, 3);
    pintarTexto(totalSenha, Qt::white);
    negrito(totalSenha);
    totalSenha->adjustSize();
    LblTotal = criar<QLabel>(rodapeSenha, "LblTotal", 100, 3, 96, 14);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pintarTexto(LblTotal, Qt::white);
    negrito(LblTotal);
    PnValor = criar<QFrame>(PnComplemento, "PnValor", 0, 0, 0, 0);
    PnValor->hide();
    edtValor = criar<QLineEdit>(PnValor, "edtValor", 0, 0, 81, 21);
    edtValor->setText(QStringLiteral("0,00"));

    // ---- money in and out, lower band
    PnPagamentos = painel(this, "PnPagamentos", 0, 321, 770, 225);
    titulo(PnPagamentos, "LblTituloPagamentos", QStringLiteral("Entradas e Saídas da Ficha"), 2, 1,
           764, 18, kAzulPagamentos);
    rotulo(PnPagamentos, QStringLiteral("Agente:"), 8, 27);
    CmbAgente = criar<QComboBox>(PnPagamentos, "CmbAgente", 47, 22, 89, 21);
    CmbAgente->addItems({QStringLiteral("CLIENTE"), QStringLiteral("LOJA")});
    CmbAgente->setCurrentIndex(-1);
    rotulo(PnPagamentos, QStringLiteral("Histórico:"), 144, 26);
    edtHistoricoPgto = criar<QLineEdit>(PnPagamentos, "edtHistoricoPgto", 192, 22, 369, 21);
    edtHistoricoPgto->setMaxLength(100);
    edtHistoricoPgto->setValidator(new Maiusculas(edtHistoricoPgto));
    rotulo(PnPagamentos, QStringLiteral("Valor:"), 568, 26);
    edtValorPgto = criar<QLineEdit>(PnPagamentos, "edtValorPgto", 600, 22, 81, 21);
    edtValorPgto->setText(QStringLiteral("0,00"));
    // The money buttons' handlers come with the payment dialogs (receiving,
    // paying out, reversing); the buttons are placed here with the rest.
    btnAdicionar = botao(PnPagamentos, "btnAdicionar", QStringLiteral("Adicionar"), 686, 23, 75, 20);

    LtvPgto = criar<QTreeWidget>(PnPagamentos, "LtvPgto", 7, 47, 753, 93);
    LtvPgto->setColumnCount(7);
    LtvPgto->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("E/S"),
                              QStringLiteral("Agente"), QStringLiteral("Histórico"),
                              QStringLiteral("Usuário"), QStringLiteral("Recurso"),
                              QStringLiteral("Valor")});
    const int larguras[] = {70, 35, 75, 275, 105, 90, 80};
    for (int c = 0; c < 7; ++c)
        LtvPgto->setColumnWidth(c, larguras[c]);
    LtvPgto->setRootIsDecorated(false);
    LtvPgto->setUniformRowHeights(true);
    LtvPgto->setItemsExpandable(false);
    LtvPgto->setSelectionMode(QAbstractItemView::SingleSelection);
    LtvPgto->setSelectionBehavior(QAbstractItemView::SelectRows);
    LtvPgto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LtvPgto->setAllColumnsShowFocus(true);

    btnEstorno = botao(PnPagamentos, "btnEstorno", QStringLiteral("Estorno"), 7, 141, 73, 20);
    negrito(btnEstorno);
    btnEstorno->setFocusPolicy(Qt::NoFocus);  // a speed button takes no focus
    btnEstorno->hide();
    BtnSaida = botao(PnPagamentos, "BtnSaida", QStringLiteral("Saída"), 686, 142, 74, 20);
    negrito(BtnSaida);

    rotulo(PnPagamentos, QStringLiteral("Dt. Comis. Loja:"), 8, 176);
    BtnDtComisLoja = criar<QToolButton>(PnPagamentos, "BtnDtComisLoja", 9, 193, 72, 21);
    BtnDtComisLoja->setText(QStringLiteral("__/__/____"));
    BtnDtComisLoja->setAutoRaise(true);
    BtnDtComisLoja->setFocusPolicy(Qt::NoFocus);

    // Totals table "Status da Ficha".
    QLabel* pagamentos = rotulo(PnPagamentos, QStringLiteral("Pagamentos"), 195, 143);
    negrito(pagamentos);
    pagamentos->adjustSize();
    QLabel* status = rotulo(PnPagamentos, QStringLiteral("Status da Ficha"), 441, 143);
    negrito(status);
    status->adjustSize();
    const int colunas[] = {235, 302, 369, 441, 513};
    const QString titulos[] = {QStringLiteral("Orçamento"), QStringLiteral("Recebido"),
                               QStringLiteral("A Receber"), QStringLiteral("Débito (-)"),
                               QStringLiteral("Crédito (+)")};
    const QColor cores[] = {palette().color(QPalette::WindowText), kRecebido, kAReceber, kDebito,
                            kCredito};
    for (int c = 0; c < 5; ++c) {
        auto* t = criar<QLabel>(PnPagamentos, "", colunas[c], 160, 63, 13);
        t->setText(titulos[c]);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pintarTexto(t, cores[c]);
    }
    rotulo(PnPagamentos, QStringLiteral("Loja"), 195, 174);
    rotulo(PnPagamentos, QStringLiteral("Cliente"), 195, 189);
    QLabel* totalRow = rotulo(PnPagamentos, QStringLiteral("Total"), 195, 204);
    negrito(totalRow);
    totalRow->adjustSize();
    QLabel** linhas[3][5] = {
        {&LblLojaOrc, &LblLojaRec, &LblLojaARec, &LblLojaDeb, &LblLojaCred},
        {&LblClienteOrc, &LblClienteRec, &LblClienteARec, &LblClienteDeb, &LblClienteCred},
        {&LblTotalOrc, &LblTotalRec, &LblTotalARec, &LblTotalDeb, &LblTotalCred},
    };
    const char* nomes[3][5] = {
        {"LblLojaOrc", "LblLojaRec", "LblLojaARec", "LblLojaDeb", "LblLojaCred"},
        {"LblClienteOrc", "LblClienteRec", "LblClienteARec", "LblClienteDeb", "LblClienteCred"},
        {"LblTotalOrc", "LblTotalRec", "LblTotalARec", "LblTotalDeb", "LblTotalCred"},
    };
    const int topos[] = {174, 189, 204};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            *linhas[r][c] = valorStatus(PnPagamentos, nomes[r][c], colunas[c], topos[r], cores[c], r == 2);

    LblAgenda = rotulo(PnPagamentos, QStringLiteral("Agend. para:"), 14, 228, "LblAgenda");
    LblAgenda->hide();
    EdtAgenda1 = campoData(PnPagamentos, "EdtAgenda1", 98, 224);
    EdtAgenda2 = campoData(PnPagamentos, "EdtAgenda2", 178, 224);
    EdtAgenda3 = campoData(PnPagamentos, "EdtAgenda3", 258, 224);
    EdtAgenda4 = campoData(PnPagamentos, "EdtAgenda4", 338, 224);
    for (TDateMaskEdit* e : {EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4})
        e->hide();

    // ---- function buttons, bottom band
    PnFuncoes = painel(this, "PnFuncoes", 0, 546, 770, 28);
    BtnIncluir = botao(PnFuncoes, "BtnIncluir", QStringLiteral("Incluir"), 5, 3);
    BtnAlterar = botao(PnFuncoes, "BtnAlterar", QStringLiteral("Alterar"), 165, 3);
    BtnConsultar = botao(PnFuncoes, "BtnConsultar", QStringLiteral("Consultar"), 176, 3, 72);
    BtnGravar = botao(PnFuncoes, "BtnGravar", QStringLiteral("Gravar"), 307, 3);
    BtnCancelar = botao(PnFuncoes, "BtnCancelar", QStringLiteral("Cancelar"), 386, 3);
    BtnLogs = botao(PnFuncoes, "BtnLogs", QStringLiteral("Logs"), 472, 3, 65);
    BtnImprimir = botao(PnFuncoes, "BtnImprimir", QStringLiteral("Imprimir"), 613, 3);
    BtnFechar = botao(PnFuncoes, "BtnFechar", QStringLiteral("Fechar"), 690, 3);
    // Shipped hidden; their handlers stay reachable from code (FormShow uses
    // BtnAlterarClick).
    for (QPushButton* b : {BtnIncluir, BtnConsultar, BtnAlterar, BtnLogs})
        b->hide();
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);

    // Floating panels of the process search and the change log.
    PnConsulta = painel(this, "PnConsulta", 9, 8, 754, 509);
    PnConsulta->hide();
    PnLogs = painel(this, "PnLogs", 280, 256, 441, 281);
    PnLogs->hide();
    LblTituloLog = titulo(PnLogs, "LblTituloLog", QStringLiteral("Log do Processo %s"), 2, 2, 437, 20,
                          Qt::yellow, Qt::black);
    BtnFecharLog = criar<QToolButton>(LblTituloLog, "BtnFecharLog", 418, 2, 17, 16);
    BtnFecharLog->setText(QStringLiteral("X"));
    BtnFecharLog->setAutoRaise(true);
    BtnFecharLog->setFocusPolicy(Qt::NoFocus);
    DBMemo1 = criar<QPlainTextEdit>(PnLogs, "DBMemo1", 2, 24, 437, 226);
    DBMemo1->setReadOnly(true);
    // Only read: the field binding writes a focused memo back when it is
    // left, and the memo shows the history's lone carriage returns as line
    // breaks of its own, so a visit would rewrite the history with them.
    DBMemo1->setFocusPolicy(Qt::NoFocus);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    BtnOk = botao(PnLogs, "BtnOk", QStringLiteral("Ok"), 183, 254);

    // Tab order: panels top to bottom, then each panel's own order.
    const QList<QWidget*> ordem = {
        dtpDut, edtdata, dtpVistoria, dtpInMetro, edtObservacao,
        GridOrcamento, BtnOrcamento, BtnRemover,
        GridSenha, edtValor,
        CmbAgente, edtHistoricoPgto, edtValorPgto, btnAdicionar, LtvPgto,
        EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4, BtnSaida,
        BtnIncluir, BtnConsultar, BtnAlterar, BtnGravar, BtnCancelar, BtnLogs, BtnImprimir, BtnFechar,
    };
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}
