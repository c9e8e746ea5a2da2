// The Ficha's widgets and their places. Positions are pixels relative to the
// parent panel, as the office's screens have always had them.
#include "dateedit.h"
#include "untficha.h"
#include "widgets.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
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

namespace tela = kolvar::tela;
using tela::negrito;
using tela::pintarFundo;
using tela::pintarTexto;

namespace {

// Colours of the panel fills, the panel titles and the totals table's columns. kRecebido also
// colours LblStatus, the note line in the function band.
const QColor kCinza(0x80, 0x80, 0x80);
const QColor kAzulOrcamento(0x00, 0x80, 0xC0);
const QColor kAzulRodape(0x00, 0x80, 0xFF);
const QColor kAzulPagamentos(0x00, 0x40, 0x80);
const QColor kVermelho(0xFF, 0x00, 0x00);
const QColor kRecebido(0x00, 0x80, 0x40);
const QColor kAReceber(0x80, 0x80, 0xFF);
const QColor kDebito(0xDD, 0x00, 0x00);
const QColor kCredito(0x00, 0x00, 0x80);  // navy

// Creates a W owned by parent through Qt's parent-child tree, so the form never deletes these
// widgets itself. The object name comes from a Latin-1 C string, and the geometry is given in the
// parent's own pixels.
template <class W>
W* criar(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Forwards to tela::rotulo with x and y packed as one point. The name defaults to an empty string
// for the many captions that nothing refers to.
QLabel* rotulo(QWidget* parent, const QString& texto, int x, int y, const char* name = "")
{
    return tela::rotulo(parent, texto, {x, y}, name);
}

// The defaults of 75 by 22 pixels are the common button size. Callers pass w and h only for other
// sizes, e.g. "Adicionar Orçamento" at 130 by 22.
QPushButton* botao(QWidget* parent, const char* name, const QString& texto, int x, int y,
                   int w = 75, int h = 22)
{
    return tela::botao(parent, name, texto, {x, y, w, h});
}

// The totals table: five columns of amounts after the row titles, wide
// enough for an amount of seven digits at the system's type; a longer one is
// drawn smaller (tela::textoInteiro), never cut.
const int kColunaStatus = 160;
// kColunaStatus is the first column's left edge and kPassoStatus the step between left edges, so
// each 116-pixel label leaves 4 pixels before the next. Columns start at 160, 280, 400, 520 and
// 640, and the last one ends at 756 inside the 770-pixel panel.
const int kLarguraStatus = 116;
const int kPassoStatus = 120;
// Titles sit at y 162. The value rows at 178, 193 and 208 are 15 apart, the height of each value
// label, so the rows touch without overlapping. Index 0 is the Loja row, 1 Cliente and 2 Total.
const int kTopoTitulosStatus = 162;
const int kTopoLinhasStatus[] = {178, 193, 208};

// An amount's label: its text is plain, and its size stays as placed
// (nothing is laid out around it), so a new amount is not parsed for markup
// nor asks its panel to lay out again.
void rotuloDeValor(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    // setFixedSize pins the minimum and maximum to the size the label has right now, so its
    // geometry must already be set, as criar does before this is called.
    label->setFixedSize(label->size());
}

// A value label of the totals table: right-aligned, "0,00".
QLabel* valorStatus(QWidget* parent, const char* name, int x, int y, const QColor& cor, bool bold)
{
    // The height of 15 matches the row step of kTopoLinhasStatus.
    auto* label = criar<QLabel>(parent, name, x, y, kLarguraStatus, 15);
    rotuloDeValor(label);
    // Shows "0,00" until a process is loaded. MostrarValores then replaces the text only when that
    // cell's figure changes.
    label->setText(QStringLiteral("0,00"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pintarTexto(label, cor);
    // CriarLayout passes bold as true only for the Total row.
    negrito(label, bold);
    return label;
}

}  // namespace

// Builds every widget of the form and stores each one in a form member, filling no process data.
// LocalizarProcesso and the other loading methods write into these members, so they rely on this
// having run.
void TFrmFicha::CriarLayout()
{
    setObjectName(QStringLiteral("FrmFicha"));
    setWindowTitle(QStringLiteral("Ficha"));
    // The client area is 770 by 574. The bands below stack as 0–55 agenda, 56–320 budget and fees,
    // 321–546 money in and out, and 546–574 function buttons.
    setClientSize(770, 574);

    // ---- top band: process number and the complement's dates
    PnAgenda = tela::painel(this, "PnAgenda", {0, 0, 770, 55});
    pintarFundo(PnAgenda, kCinza);
    // The lambda reads PnAgenda only when it is called, so it works only after PnAgenda is set
    // above. Each label gets white bold text and shrinks to fit that text.
    auto rotuloAgenda = [this](const QString& texto, int x, int y, const char* name = "") {
        QLabel* label = rotulo(PnAgenda, texto, x, y, name);
        pintarTexto(label, Qt::white);
        negrito(label);
        label->adjustSize();
        return label;
    };
    rotuloAgenda(QStringLiteral("Processo Nº:"), 8, 8);
    LblProcesso = rotuloAgenda(QStringLiteral("-----"), 88, 8, "LblProcesso");
    // adjustSize sized the label for the dashes. Widening it to 140 pixels leaves room for the
    // data.nro text that LocalizarProcesso writes, with no further resize.
    LblProcesso->resize(140, LblProcesso->height());
    // Ficha and shop stay hidden: the main program shows them elsewhere, the
    // money operations read their captions.
    QLabel* fichaTitulo = rotuloAgenda(QStringLiteral("Ficha:"), 8, 8);
    // These hidden labels share the 8,8 spot with "Processo Nº:". Only their being hidden keeps
    // them from drawing over it.
    fichaTitulo->hide();
    LblFicha = rotuloAgenda(QStringLiteral("-----"), 48, 8, "LblFicha");
    LblFicha->hide();
    QLabel* lojaTitulo = rotuloAgenda(QStringLiteral("Loja:"), 8, 8);
    lojaTitulo->hide();
    LblLoja = rotuloAgenda(QStringLiteral("-----"), 48, 8, "LblLoja");
    LblLoja->hide();
    rotuloAgenda(QStringLiteral("DUT:"), 236, 7);
    dtpDut = tela::campoData(PnAgenda, "dtpDut", {274, 3}, QStringLiteral("DUT"));
    // The two-line caption has to fit between the band's top edge and the observation row at y 28.
    // The smaller pixel size set below makes it fit.
    QLabel* autoVistoria = rotuloAgenda(QStringLiteral("Auto\nVistoria:"), 366, 3);
    {
        QFont f = autoVistoria->font();
        f.setPixelSize(9);
        autoVistoria->setFont(f);
        // adjustSize runs again because the lambda sized the label for the font it had before this
        // change.
        autoVistoria->adjustSize();
    }
    edtdata = tela::campoData(PnAgenda, "edtdata", {410, 4}, QStringLiteral("Auto Vistoria"));
    rotuloAgenda(QStringLiteral("Vistoria:"), 488, 8);
    dtpVistoria = tela::campoData(PnAgenda, "dtpVistoria", {540, 4}, QStringLiteral("Vistoria"));
    rotuloAgenda(QStringLiteral("INMETRO:"), 620, 8);
    dtpInMetro = tela::campoData(PnAgenda, "dtpInMetro", {690, 4}, QStringLiteral("INMETRO"));
    rotuloAgenda(QStringLiteral("OBS.:"), 8, 34);
    // LROBSERVACAO holds 60 characters.
    edtObservacao = tela::edit(PnAgenda, "edtObservacao", {48, 28, 714, 21}, 60);

    // ---- budget, left
    PnOrcamento = tela::painel(this, "PnOrcamento", {1, 56, 554, 264});
    tela::titulo(PnOrcamento, "LblTituloOrcamento", QStringLiteral("ORÇAMENTO"), {2, 2, 550, 18}, kAzulOrcamento);
    GridOrcamento = tela::gradeDeDados(PnOrcamento, "GridOrcamento", {2, 21, 550, 190});
    // The footer starts at y 212, right under the grid, which ends at 21 + 190 = 211.
    QFrame* rodape = criar<QFrame>(PnOrcamento, "PnRodapeOrcamento", 2, 212, 550, 20);
    pintarFundo(rodape, kAzulRodape);
    QLabel* total = rotulo(rodape, QStringLiteral("TOTAL"), 8, 3);
    pintarTexto(total, Qt::white);
    negrito(total);
    total->adjustSize();
    // The two sums end under the "Loja" and "Cliente" columns; a long sum
    // reaches to the left (and is drawn smaller before it is ever cut).
    LblOrcTotalLoja = criar<QLabel>(rodape, "LblOrcTotalLoja", 290, 3, 158, 15);
    LblOrcTotalCliente = criar<QLabel>(rodape, "LblOrcTotalCliente", 450, 3, 98, 15);
    // rotuloDeValor comes after criar has given each sum its size, because it freezes that size.
    for (QLabel* soma : {LblOrcTotalLoja, LblOrcTotalCliente}) {
        rotuloDeValor(soma);
        soma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pintarTexto(soma, Qt::white);
        negrito(soma);
    }
    BtnOrcamento = botao(PnOrcamento, "BtnOrcamento", QStringLiteral("Adicionar Orçamento"), 2, 237,
                         130, 22);
    BtnRemover = botao(PnOrcamento, "BtnRemover", QStringLiteral("Remover"), 136, 237);

    // ---- fees paid, right
    PnComplemento = tela::painel(this, "PnComplemento", {556, 55, 210, 264});
    tela::titulo(PnComplemento, "LblTituloSenha", QStringLiteral("SENHA PAGA"), {2, 2, 206, 18}, kVermelho);
    // Seven rows of two columns. CarregarTaxas writes the fee sums into rows 1 to 6 of column 1
    // and leaves row 0 alone. Two 91-pixel columns take 182 of the 186 pixels, and seven 24-pixel
    // rows take 168 of the 172.
    GridSenha = criar<QTableWidget>(PnComplemento, "GridSenha", 12, 24, 186, 172);
    GridSenha->setColumnCount(2);
    GridSenha->setRowCount(7);
    GridSenha->horizontalHeader()->hide();
    GridSenha->verticalHeader()->hide();
    // The user can select one cell but cannot edit any of them.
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
    // Width 136 from x 60 ends at 196, inside the 206-pixel footer. CarregarTaxas writes the fee
    // total here with textoInteiro.
    LblTotal = criar<QLabel>(rodapeSenha, "LblTotal", 60, 3, 136, 15);
    rotuloDeValor(LblTotal);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pintarTexto(LblTotal, Qt::white);
    negrito(LblTotal);
    // This zero-sized hidden frame holds edtValor, so edtValor is never seen. It still receives
    // the process's LCOVALOR text in LocalizarProcesso. It also stays in the tab order list below,
    // where Qt passes over it while it is hidden.
    PnValor = criar<QFrame>(PnComplemento, "PnValor", 0, 0, 0, 0);
    PnValor->hide();
    edtValor = criar<QLineEdit>(PnValor, "edtValor", 0, 0, 81, 21);
    edtValor->setText(QStringLiteral("0,00"));

    // ---- money in and out, lower band
    PnPagamentos = tela::painel(this, "PnPagamentos", {0, 321, 770, 225});
    tela::titulo(PnPagamentos, "LblTituloPagamentos", QStringLiteral("Entradas e Saídas da Ficha"),
                 {2, 1, 764, 18}, kAzulPagamentos);
    // Each caption sits right before its control, whole: a control keeps its
    // place unless the caption before it needs the room (the history edit
    // gives it up).
    QLabel* agente = rotulo(PnPagamentos, QStringLiteral("Agente:"), 8, 27);
    // The combo's left edge stays at 47 unless the caption is wider. If the caption's right edge
    // is at 50, the combo starts at 55. The combo's right edge, x + 88, then decides where
    // "Histórico:" starts.
    CmbAgente = criar<QComboBox>(PnPagamentos, "CmbAgente", std::max(47, agente->geometry().right() + 5), 22, 89, 21);
    CmbAgente->addItems({QStringLiteral("CLIENTE"), QStringLiteral("LOJA")});
    // An index of -1 leaves the combo blank, so no agent is chosen until the user picks one.
    CmbAgente->setCurrentIndex(-1);
    QLabel* historico =
        rotulo(PnPagamentos, QStringLiteral("Histórico:"), std::max(144, CmbAgente->geometry().right() + 9), 26);
    QLabel* valor = rotulo(PnPagamentos, QStringLiteral("Valor:"), 568, 26);
    // The caption is placed so that it ends at least 4 pixels before edtValorPgto at 600. A
    // caption wider than 28 pixels starts left of 568 instead.
    valor->move(std::min(568, 600 - 4 - valor->width()), 26);
    // The history edit spans from here to 7 pixels before the Valor caption. With a start of 192
    // and the caption at 568, its width is 568 − 7 − 192 = 369.
    const int inicioHistorico = std::max(192, historico->geometry().right() + 5);
    // LPGHISTORICO holds 100 characters.
    edtHistoricoPgto = tela::edit(PnPagamentos, "edtHistoricoPgto",
                                  {inicioHistorico, 22, valor->x() - 7 - inicioHistorico, 21}, 100, tela::Maiusculas);
    // Same width of 81 as edtValor, and it also starts as "0,00".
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
    // The seven column widths add up to 730, which fits inside the 753-pixel list.
    const int larguras[] = {70, 35, 75, 275, 105, 90, 80};
    for (int c = 0; c < 7; ++c)
        LtvPgto->setColumnWidth(c, larguras[c]);
    // A flat list: no tree decoration, no expanding, selection of single whole rows, and no
    // editing in place.
    LtvPgto->setRootIsDecorated(false);
    LtvPgto->setUniformRowHeights(true);
    LtvPgto->setItemsExpandable(false);
    LtvPgto->setSelectionMode(QAbstractItemView::SingleSelection);
    LtvPgto->setSelectionBehavior(QAbstractItemView::SelectRows);
    LtvPgto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LtvPgto->setAllColumnsShowFocus(true);

    // Starts hidden. LtvPgtoSelectItem shows it and sets its text to "Estorno" or "Remover" for
    // the selected row.
    btnEstorno = botao(PnPagamentos, "btnEstorno", QStringLiteral("Estorno"), 7, 141, 73, 20);
    negrito(btnEstorno);
    btnEstorno->setFocusPolicy(Qt::NoFocus);  // a speed button takes no focus
    btnEstorno->hide();
    BtnSaida = botao(PnPagamentos, "BtnSaida", QStringLiteral("Saída"), 686, 142, 74, 20);
    negrito(BtnSaida);

    rotulo(PnPagamentos, QStringLiteral("Dt. Comis. Loja:"), 8, 176);
    // LocalizarProcesso writes the shop commission date, or this blank mask, into the button's
    // text.
    BtnDtComisLoja = criar<QToolButton>(PnPagamentos, "BtnDtComisLoja", 9, 193, 72, 21);
    BtnDtComisLoja->setText(QStringLiteral("__/__/____"));
    BtnDtComisLoja->setAutoRaise(true);
    BtnDtComisLoja->setFocusPolicy(Qt::NoFocus);

    // Totals table "Status da Ficha".
    QLabel* pagamentos = rotulo(PnPagamentos, QStringLiteral("Pagamentos"), 110, 143);
    negrito(pagamentos);
    pagamentos->adjustSize();
    QLabel* status = rotulo(PnPagamentos, QStringLiteral("Status da Ficha"), 400, 143);
    negrito(status);
    status->adjustSize();
    // For c from 0 to 4 this gives left edges 160, 280, 400, 520 and 640. Titles and values of one
    // column share the same edge.
    int colunas[5];
    for (int c = 0; c < 5; ++c)
        colunas[c] = kColunaStatus + c * kPassoStatus;
    const QString titulos[] = {QStringLiteral("Orçamento"), QStringLiteral("Recebido"),
                               QStringLiteral("A Receber"), QStringLiteral("Débito (-)"),
                               QStringLiteral("Crédito (+)")};
    // The Orçamento column takes the palette's window text colour and the others their fixed
    // colours. Each colour is used for the column's title and for all three of its value labels.
    const QColor cores[] = {palette().color(QPalette::WindowText), kRecebido, kAReceber, kDebito,
                            kCredito};
    for (int c = 0; c < 5; ++c) {
        auto* t = criar<QLabel>(PnPagamentos, "", colunas[c], kTopoTitulosStatus, kLarguraStatus, 15);
        t->setText(titulos[c]);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pintarTexto(t, cores[c]);
    }
    rotulo(PnPagamentos, QStringLiteral("Loja"), 110, kTopoLinhasStatus[0]);
    rotulo(PnPagamentos, QStringLiteral("Cliente"), 110, kTopoLinhasStatus[1]);
    QLabel* totalRow = rotulo(PnPagamentos, QStringLiteral("Total"), 110, kTopoLinhasStatus[2]);
    negrito(totalRow);
    totalRow->adjustSize();
    // Holds the addresses of the fifteen label members so the loop below can assign each one. Row
    // order Loja, Cliente, Total matches kTopoLinhasStatus and the label table in MostrarValores.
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
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            *linhas[r][c] = valorStatus(PnPagamentos, nomes[r][c], colunas[c], kTopoLinhasStatus[r], cores[c], r == 2);

    LblAgenda = rotulo(PnPagamentos, QStringLiteral("Agend. para:"), 14, 228, "LblAgenda");
    LblAgenda->hide();
    EdtAgenda1 = tela::campoData(PnPagamentos, "EdtAgenda1", {98, 224}, QStringLiteral("Agend. para 1"));
    EdtAgenda2 = tela::campoData(PnPagamentos, "EdtAgenda2", {178, 224}, QStringLiteral("Agend. para 2"));
    EdtAgenda3 = tela::campoData(PnPagamentos, "EdtAgenda3", {258, 224}, QStringLiteral("Agend. para 3"));
    EdtAgenda4 = tela::campoData(PnPagamentos, "EdtAgenda4", {338, 224}, QStringLiteral("Agend. para 4"));
    // All four date fields start hidden, yet LocalizarProcesso still loads LCODATA_AGENDA1 to 4
    // into them.
    for (TDateMaskEdit* e : {EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4})
        e->hide();

    // ---- function buttons, bottom band
    PnFuncoes = tela::painel(this, "PnFuncoes", {0, 546, 770, 28});
    BtnIncluir = botao(PnFuncoes, "BtnIncluir", QStringLiteral("Incluir"), 5, 3);
    BtnAlterar = botao(PnFuncoes, "BtnAlterar", QStringLiteral("Alterar"), 165, 3);
    BtnConsultar = botao(PnFuncoes, "BtnConsultar", QStringLiteral("Consultar"), 176, 3, 72);
    BtnGravar = botao(PnFuncoes, "BtnGravar", QStringLiteral("Gravar"), 307, 3);
    BtnCancelar = botao(PnFuncoes, "BtnCancelar", QStringLiteral("Cancelar"), 386, 3);
    BtnLogs = botao(PnFuncoes, "BtnLogs", QStringLiteral("Logs"), 472, 3, 65);
    BtnImprimir = botao(PnFuncoes, "BtnImprimir", QStringLiteral("Imprimir"), 613, 3);
    BtnFechar = botao(PnFuncoes, "BtnFechar", QStringLiteral("Fechar"), 690, 3);
    // Where the hidden buttons would be: the note a save leaves.
    LblStatus = criar<QLabel>(PnFuncoes, "LblStatus", 8, 6, 292, 16);
    pintarTexto(LblStatus, kRecebido);
    // Shipped hidden; their handlers stay reachable from code (FormShow uses
    // BtnAlterarClick).
    for (QPushButton* b : {BtnIncluir, BtnConsultar, BtnAlterar, BtnLogs})
        b->hide();
    // Save and cancel start disabled.
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);

    // Floating panels of the process search and the change log.
    PnConsulta = tela::painel(this, "PnConsulta", {9, 8, 754, 509});
    PnConsulta->hide();
    QLabel* tituloConsulta = tela::titulo(PnConsulta, "LblTituloConsulta", QStringLiteral("Consulta de Processos"),
                                          {2, 2, 750, 20}, kCinza);
    // The button's parent is the title label. At x 731 and 17 pixels wide it ends at 748, inside
    // the title's 750 pixels.
    BtnClose = criar<QToolButton>(tituloConsulta, "BtnClose", 731, 2, 17, 16);
    BtnClose->setText(QStringLiteral("X"));
    BtnClose->setAutoRaise(true);
    BtnClose->setFocusPolicy(Qt::NoFocus);
    rotulo(PnConsulta, QStringLiteral("Selecione o método de consulta:"), 10, 30);
    CmbConsulta = criar<QComboBox>(PnConsulta, "CmbConsulta", 10, 47, 170, 21);
    rotulo(PnConsulta, QStringLiteral("Parâmetro:"), 192, 30);
    EdtParametro = tela::edit(PnConsulta, "EdtParametro", {192, 47, 300, 21}, 7, tela::Maiusculas);
    // DtpData1 sits on the same spot as EdtParametro. With "à" and DtpData2 beside it, the pair
    // forms a date range, and all three start hidden.
    DtpData1 = criar<QDateEdit>(PnConsulta, "DtpData1", 192, 47, 100, 21);
    LblParametro = rotulo(PnConsulta, QStringLiteral("à"), 298, 50, "LblParametro");
    DtpData2 = criar<QDateEdit>(PnConsulta, "DtpData2", 312, 47, 100, 21);
    for (QDateEdit* d : {DtpData1, DtpData2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->hide();
    }
    LblParametro->hide();
    BtnConsultar2 = botao(PnConsulta, "BtnConsultar2", QStringLiteral("Consultar"), 502, 46, 75, 23);
    GridProcesso = tela::gradeDeDados(PnConsulta, "GridProcesso", {10, 76, 734, 394});
    GridProcesso->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProcesso->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProcesso->setShowGrid(true);
    // Titles and column lines; no row indicator on this grid.
    GridProcesso->verticalHeader()->hide();
    // With the row header hidden and set to Fixed, the user cannot change row heights.
    GridProcesso->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    BtnSelecionar = botao(PnConsulta, "BtnSelecionar", QStringLiteral("Selecionar"), 590, 478);
    BtnClose2 = botao(PnConsulta, "BtnClose2", QStringLiteral("Fechar"), 669, 478);
    PnLogs = tela::painel(this, "PnLogs", {280, 256, 441, 281});
    PnLogs->hide();
    // Floating panels cover what lies under them.
    PnConsulta->setAutoFillBackground(true);
    PnLogs->setAutoFillBackground(true);
    LblTituloLog = tela::titulo(PnLogs, "LblTituloLog", QStringLiteral("Log do Processo %s"), {2, 2, 437, 20},
                                Qt::yellow, Qt::black);
    // Same pattern as BtnClose: at x 418 the 17-pixel button ends at 435, inside the 437-pixel
    // title.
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
    // The scroll bar is always visible and lines wrap at the widget's width, so a long history
    // never needs horizontal scrolling.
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
        CmbConsulta, EdtParametro, DtpData1, DtpData2, BtnConsultar2, GridProcesso, BtnSelecionar, BtnClose2,
    };
    // Links each widget to the next one. The loop starts at 1 so the first link is ordem[0] to
    // ordem[1]. Hidden widgets stay in the chain, and Qt skips them while they are hidden.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}
