/*
 * Runs the receipt screen. The clerk looks up a process by number, ficha or plate; the lookup
 * fills the process labels and proposes the payer, the note and both amounts from the process's
 * expenses; printing then draws one to three copies of the slip. BtnConsultarClick fills the
 * screen from DtmConsultas->QConsulta and keeps the vehicle and seller in m_processo. LerRecibo
 * later reads everything to be printed into a Recibo, and BtnImprimirClick hands a drawing of that
 * copy to impressao::imprimir and then clears the screen. Key and focus hooks guard the two amount
 * fields, and the button handlers run inside protegido.
 */
#include "untreceiptslip.h"

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "classregistry.h"
#include "dataset/query.h"
#include "formato.h"
#include "fronteira.h"
#include "labelgeranumext.h"
#include "message_service.h"
#include "trabalho.h"
#include "untconsultas.h"
#include "untfuncoes.h"

KOLVAR_REGISTER_CLASS(TFrmReceiptSlip);

using kolvar::GanchoEventos;
using kolvar::Query;
using kolvar::protegido;
namespace formato = kolvar::formato;

namespace {

// Status captions indexed by LRSTATUS, 0 to 17 (eighteen entries); BtnConsultarClick shows a
// caption only for a value in that range, decoding it as UTF-8.
const char* const kStatus[] = {"CADASTRAMENTO(INICIAL)", "DETRAN", "PENDÊNCIA", "COBRANÇA", "MALA DIRETA", "ENTREGUE",
                               "PRONTO", "INDEFERIDO", "IND. GRAVAME", "IND. GEVER", "DEVOLVIDO ", "ANDAMENTO ",
                               "ANALISAR ", "ARQUIVADO ", "SUSPENSO ", "ATIVO ", "INATIVO ", "AVERBAÇÃO "};

// The money format of the machine's currency: symbol, thousands, two decimals.
QString moeda(Currency v)
{
    return QStringLiteral("R$ ") + formato::valor(v);
}

// Sets only the Window colour, which shows on widgets that fill their own background, such as
// LblStatus.
void fundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

// With no width, the label is sized to its text and moved; with a width but no height, it is 16
// high.
QLabel* rotulo(QWidget* pai, const QString& texto, int x, int y, int w = 0, int h = 0)
{
    auto* l = new QLabel(texto, pai);
    if (w > 0)
        l->setGeometry(x, y, w, h > 0 ? h : 16);
    else {
        l->adjustSize();
        l->move(x, y);
    }
    return l;
}

template <class W>
W* criar(QWidget* pai, const char* nome, int x, int y, int w, int h)
{
    auto* c = new W(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(x, y, w, h);
    return c;
}

// A single-line label whose text comes from the lookup.
QLabel* valor(QWidget* pai, const char* nome, int x, int y, int w)
{
    auto* l = criar<QLabel>(pai, nome, x, y, w, 16);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TFrmReceiptSlip::TFrmReceiptSlip()
{
    // The widgets must exist before ligarEventos connects and hooks them.
    criarTela();
    ligarEventos();
}

TFrmReceiptSlip::~TFrmReceiptSlip()
{
    // Runs FormDestroy only when it has not already run, inside protegido like the other handlers.
    if (!m_destruido)
        protegido([this] { FormDestroy(); });
}

void TFrmReceiptSlip::criarTela()
{
    setWindowTitle(QStringLiteral("Recibo Modelo 8"));
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSize(8);
    setFont(fonte);

    GbxPesquisa = criar<QGroupBox>(this, "GbxPesquisa", 8, 4, 594, 64);
    GbxPesquisa->setTitle(QStringLiteral("Pesquisa Processo"));
    GbxPesquisa->setStyleSheet(QStringLiteral("QGroupBox::title { color: blue; font-weight: bold; }"));
    rotulo(GbxPesquisa, QStringLiteral("Nº Processo"), 12, 18);
    EdtProcesso = criar<QLineEdit>(GbxPesquisa, "EdtProcesso", 12, 34, 104, 21);
    // Eight digits, a dot and three digits, with blanks shown as '_'. TextoProcesso turns those
    // into spaces, so an empty field reads as eight spaces, a dot and three spaces.
    EdtProcesso->setInputMask(QStringLiteral("00000000.000;_"));
    EdtProcesso->setFont(QFont(QStringLiteral("Courier New"), 9));
    rotulo(GbxPesquisa, QStringLiteral("Ficha"), 126, 18);
    edtFicha = criar<QLineEdit>(GbxPesquisa, "edtFicha", 126, 34, 70, 21);
    edtFicha->setMaxLength(7);
    rotulo(GbxPesquisa, QStringLiteral("Placa"), 206, 18);
    edtPlaca = criar<QLineEdit>(GbxPesquisa, "edtPlaca", 206, 34, 80, 21);
    edtPlaca->setMaxLength(7);
    // textEdited fires only for the user's typing, so this setText does not re-enter the handler;
    // the cursor is put back because setText moves it to the end.
    connect(edtPlaca, &QLineEdit::textEdited, edtPlaca, [this](const QString& t) {
        const int cursor = edtPlaca->cursorPosition();
        edtPlaca->setText(t.toUpper());
        edtPlaca->setCursorPosition(cursor);
    });
    BtnConsultar = criar<QPushButton>(GbxPesquisa, "BtnConsultar", 300, 32, 150, 25);
    BtnConsultar->setText(QStringLiteral("&Consultar  Processo"));

    LblStatus = criar<QLabel>(this, "LblStatus", 8, 72, 594, 22);
    LblStatus->setAlignment(Qt::AlignCenter);
    LblStatus->setAutoFillBackground(true);
    QFont status = LblStatus->font();
    status.setBold(true);
    status.setPixelSize(16);
    LblStatus->setFont(status);

    GbxProcesso = criar<QGroupBox>(this, "GbxProcesso", 8, 98, 594, 118);
    GbxProcesso->setTitle(QStringLiteral("Dados do Processo:"));
    rotulo(GbxProcesso, QStringLiteral("Placa:"), 10, 20);
    LblPlaca = valor(GbxProcesso, "LblPlaca", 50, 20, 90);
    rotulo(GbxProcesso, QStringLiteral("Chassi:"), 150, 20);
    LblChassi = valor(GbxProcesso, "LblChassi", 195, 20, 160);
    rotulo(GbxProcesso, QStringLiteral("Renavam:"), 365, 20);
    LblRenavam = valor(GbxProcesso, "LblRenavam", 420, 20, 160);
    rotulo(GbxProcesso, QStringLiteral("Marca/Modelo:"), 10, 40);
    LblMarca = valor(GbxProcesso, "LblMarca", 90, 40, 300);
    rotulo(GbxProcesso, QStringLiteral("Ano Fab./Mod. "), 400, 40);
    LblTipo = valor(GbxProcesso, "LblTipo", 480, 40, 100);
    rotulo(GbxProcesso, QStringLiteral("Proprietário:"), 10, 60);
    LblNome = valor(GbxProcesso, "LblNome", 90, 60, 490);
    rotulo(GbxProcesso, QStringLiteral("Endereço:"), 10, 80);
    LblEndereco = valor(GbxProcesso, "LblEndereco", 90, 80, 490);
    rotulo(GbxProcesso, QStringLiteral("Vendedor:"), 10, 100);

    GbxRecibo = criar<QGroupBox>(this, "GbxRecibo", 8, 220, 594, 134);
    GbxRecibo->setTitle(QStringLiteral("Dados do Recibo:"));
    rotulo(GbxRecibo, QStringLiteral("Recebi(emos) do(s) Sr.(s)"), 10, 22);
    edtCliente = criar<QLineEdit>(GbxRecibo, "edtCliente", 160, 18, 420, 21);
    rotulo(GbxRecibo, QStringLiteral("A importância supra de R$ "), 10, 48);
    edtValorRec = criar<QLineEdit>(GbxRecibo, "edtValorRec", 160, 44, 120, 21);
    edtValorRec->setMaxLength(15);
    rotulo(GbxRecibo, QStringLiteral("Observações.:"), 10, 74);
    edtObs = criar<QLineEdit>(GbxRecibo, "edtObs", 160, 70, 420, 21);
    rotulo(GbxRecibo, QStringLiteral("Cheque Nº.:"), 10, 100);
    edtCheque = criar<QLineEdit>(GbxRecibo, "edtCheque", 160, 96, 150, 21);
    rotulo(GbxRecibo, QStringLiteral("Valor.:"), 330, 100);
    edtValor = criar<QLineEdit>(GbxRecibo, "edtValor", 380, 96, 120, 21);
    edtValor->setMaxLength(15);

    RgpVias = criar<QGroupBox>(this, "RgpVias", 8, 360, 300, 42);
    const char* const vias[] = {"1 via", "2 vias", "3 vias"};
    for (int i = 0; i < 3; ++i) {
        // The three radios share RgpVias as their parent, so checking one unchecks the others;
        // Vias reads them.
        RbVias[i] = criar<QRadioButton>(RgpVias, vias[i], 12 + 95 * i, 14, 90, 20);
        RbVias[i]->setText(QString::fromLatin1(vias[i]));
    }
    RbVias[0]->setChecked(true);

    BtnImprimir = criar<QPushButton>(this, "BtnImprimir", 420, 370, 85, 27);
    BtnImprimir->setText(QStringLiteral("&Imprimir"));
    QFont negrito = BtnImprimir->font();
    negrito.setBold(true);
    BtnImprimir->setFont(negrito);
    // Enabled only once a lookup finds a row.
    BtnImprimir->setEnabled(false);
    BtnFechar = criar<QPushButton>(this, "BtnFechar", 515, 370, 85, 27);
    BtnFechar->setText(QStringLiteral("&Fechar"));
    for (QPushButton* b : {BtnConsultar, BtnImprimir, BtnFechar})
        b->setAutoDefault(false);

    LabelGeraNumExt1 = new TLabelGeraNumExt(this);
    LabelGeraNumExt1->setObjectName(QStringLiteral("LabelGeraNumExt1"));
    // This currency flag, off here, is also what LerRecibo passes to Extenso.
    LabelGeraNumExt1->SetMoeda(false);
    LabelGeraNumExt1->hide();
    // Below the visible area: only ever cleared.
    edtObs2 = criar<QLineEdit>(this, "edtObs2", 8, 460, 300, 21);

    setClientSize(610, 435);
}

void TFrmReceiptSlip::ligarEventos()
{
    connect(BtnConsultar, &QPushButton::clicked, this, [this] { protegido([this] { BtnConsultarClick(); }); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { protegido([this] { BtnImprimirClick(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);

    // Turns a key handler into an event hook. The first character of a printable key is handed to
    // the handler, and if the handler nulls it, the hook returns true and the key is swallowed:
    // typing 'a' in edtValor is dropped, while '5' gets through. Control characters and DEL never
    // reach the handler.
    const auto filtro = [](void (*keyPress)(QChar&)) {
        return [keyPress](QObject*, QEvent* e) {
            if (e->type() != QEvent::KeyPress)
                return false;
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // Only printable characters are filtered; Enter, Tab and the
            // movement keys go on as usual.
            if (t.isEmpty() || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7F)
                return false;
            QChar k = t.at(0);
            keyPress(k);
            return k.isNull();
        };
    };
    new GanchoEventos(edtValorRec, filtro(&TFrmReceiptSlip::edtValorKeyPress));
    new GanchoEventos(edtValor, filtro(&TFrmReceiptSlip::edtValorKeyPress));
    new GanchoEventos(edtFicha, filtro(&TFrmReceiptSlip::edtFichaKeyPress));

    // Builds a focus-out hook that queues the field's check. Losing focus by switching windows or
    // opening a popup does not trigger a check, and no check runs while m_refazendoFoco is set.
    const auto saida = [this](void (TFrmReceiptSlip::*handler)()) {
        return [this, handler](QObject*, QEvent* e) {
            if (e->type() != QEvent::FocusOut || m_refazendoFoco)
                return false;
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
                return false;
            // The field finishes its own leave; the check comes after.
            QMetaObject::invokeMethod(this, [this, handler] { protegido([this, handler] { (this->*handler)(); }); },
                                      Qt::QueuedConnection);
            return false;
        };
    };
    // Both amount fields are checked on leaving; only edtValorRec also updates the amount in
    // words.
    new GanchoEventos(edtValorRec, saida(&TFrmReceiptSlip::edtValorRecExit));
    new GanchoEventos(edtValor, saida(&TFrmReceiptSlip::edtValorExit));
}

void TFrmReceiptSlip::showEvent(QShowEvent* event)
{
    // FormShow runs on the first show only, before the base handling.
    if (!m_mostrado) {
        m_mostrado = true;
        protegido([this] { FormShow(); });
    }
    TFrmPadrao::showEvent(event);
}

void TFrmReceiptSlip::FormShow()
{
    // A process handed in beforehand is looked up at once. Data "12345678" with number 7 sets
    // "12345678.7", which the mask shows as "12345678.7__" and the query then reads as number "7".
    if (!ProcessoData.trimmed().isEmpty()) {
        EdtProcesso->setText(ProcessoData + QLatin1Char('.') + QString::number(ProcessoNro));
        BtnConsultarClick();
    }
    // The user's name for the receipt's issue line; it is empty when CodUsuario matches no row.
    Query* q = DtmConsultas->QPesquisa;
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT USNOME FROM CDUSUARIO WHERE USCODIGO=:USCODIGO");
    q->setParam(QStringLiteral("USCODIGO"), CodUsuario);
    q->open();
    NomeUsuario = q->isEmpty() ? QString() : q->field(0).asString();
    q->close();
}

QString TFrmReceiptSlip::TextoProcesso() const
{
    // displayText keeps the mask's fixed shape, so characters 0 to 7 are always the date part and
    // 9 to 11 the number, whatever was typed.
    QString t = EdtProcesso->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

int TFrmReceiptSlip::Vias() const
{
    // Three is checked first; when neither of the upper two is checked, the answer is 1.
    return RbVias[2]->isChecked() ? 3 : RbVias[1]->isChecked() ? 2 : 1;
}

void TFrmReceiptSlip::BtnConsultarClick()
{
    const QString processo = TextoProcesso();
    // Compared with the text of an untouched mask, so anything typed counts as a process number.
    const bool comProcesso = processo != QLatin1String("        .   ");
    if (!comProcesso && edtFicha->text().trimmed().isEmpty() && edtPlaca->text().trimmed().isEmpty()) {
        kolvar::avisar(QStringLiteral("Você deve informar o nº do processo, a ficha ou a placa."));
        return;
    }
    BtnConsultar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the button and the cursor back on every way out, including the early return below and
    // any exception from the queries.
    struct Retomar {
        TFrmReceiptSlip* t;
        ~Retomar()
        {
            t->BtnConsultar->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } retomar{this};
    // Paints the disabled button and the wait cursor before the query blocks.
    repaint();

    Query* q = DtmConsultas->QConsulta;
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT DISTINCT R.LRPROCESSO_DATA,R.LRPROCESSO_NRO, R.LRFICHA,R.LRUSOFORMULARIO, R.LRCHASSI, R.LRLOJA, R.LRSTATUS, R.LRDATACADASTRO, R.LR_DATA_PRONTO,R.LROBS_CAIXA1, R.LROBS_CAIXA2, R.LROBS_CAIXA3, R.LRVENDEDOR, R.LROBSERVACAO,")
             << QStringLiteral("P.PRONOME, P.PROCPF_CNPJ, P.PROENDERECO, P.PRONUMERO, P.PROCOMPLEMENTO, P.PROBAIRRO, P.PROCONTATO,")
             << QStringLiteral("P.PROTELEFONE, P.PRORG, ")
             << QStringLiteral("V.VEIPLACA,V.VEICODVEICULO,V.VEIRENAVAN, V.VEICODTIPO,V.VEICHASSI,")
             << QStringLiteral("V.VEICODCARROCERIA, V.VEICODCATEGORIA, V.VEICODESPECIE, V.VEICODCOMBUS, V.VEICODMUNICIPIO,")
             << QStringLiteral("V.VEIANOFAB, V.VEIANOMOD,")
             << QStringLiteral("TP.TPTIPO, CB.CBCOMBUSTIVEL, ES.ESESPECIE, CT.CTCATEGORIA,")
             << QStringLiteral("MU.MUCODIGO, MU.MUMUNICIPIO, MU.MUUF,")
             << QStringLiteral("MUP.MUCODIGO AS MUCODIGO_P, MUP.MUMUNICIPIO AS MUMUNICIPIO_P, MUP.MUUF AS MUUF_P,")
             << QStringLiteral("MM.MMMARCAMODELO")
             << QStringLiteral("FROM LCRENAVAM R, CDPROPRIETARIO P, CDVEICULO V, CDMARCAMODELO MM,")
             << QStringLiteral("CDTIPO TP, CDESPECIE ES, CDCATEGORIA CT, CDCOMBUSTIVEL CB, CDMUNICIPIO MU, CDMUNICIPIO MUP ")
             << QStringLiteral("WHERE COALESCE(R.LRATIVO, 'S')='S' AND R.LRCODPROPRIETARIO=P.PROCODIGO")
             << QStringLiteral("AND R.LRCHASSI=V.VEICHASSI")
             << QStringLiteral("AND V.VEICODVEICULO=MM.MMCODIGO")
             << QStringLiteral("AND V.VEICODTIPO=TP.TPCODIGO")
             << QStringLiteral("AND V.VEICODCOMBUS=CB.CBCODIGO")
             << QStringLiteral("AND V.VEICODCATEGORIA=CT.CTCODIGO")
             << QStringLiteral("AND V.VEICODESPECIE=ES.ESCODIGO")
             << QStringLiteral("AND V.VEICODMUNICIPIO=MU.MUCODIGO")
             << QStringLiteral("AND P.PROCODMUNICIPIO=MUP.MUCODIGO");
    // Each criterion given adds its own AND, so combining process, ficha and plate narrows the
    // match.
    if (comProcesso)
        q->sql() << QStringLiteral("AND R.LRPROCESSO_DATA =:PRODATA AND R.LRPROCESSO_NRO =:PRONRO");
    if (!edtFicha->text().trimmed().isEmpty())
        q->sql() << QStringLiteral("AND R.LRFICHA =:FICHA");
    if (!edtPlaca->text().trimmed().isEmpty())
        q->sql() << QStringLiteral("AND V.VEIPLACA = :PLACA");
    // For "12345678.7  " the parameters are "12345678" and "7".
    if (comProcesso) {
        q->setParam(QStringLiteral("PRODATA"), processo.left(8));
        q->setParam(QStringLiteral("PRONRO"), processo.mid(9, 3).trimmed());
    }
    if (!edtFicha->text().trimmed().isEmpty())
        q->setParam(QStringLiteral("FICHA"), RetornarNumero(edtFicha->text()));
    if (!edtPlaca->text().trimmed().isEmpty())
        q->setParam(QStringLiteral("PLACA"), edtPlaca->text().trimmed());
    q->open();
    BtnImprimir->setEnabled(!q->isEmpty());

    // Nothing found: the status background goes back to the button colour, while labels and fields
    // from an earlier lookup stay as they were.
    if (q->isEmpty()) {
        q->close();
        fundo(LblStatus, palette().color(QPalette::Button));
        kolvar::informar(QStringLiteral("Processo não encontrado"));
        return;
    }
    const auto campo = [q](const char* nome) { return q->fieldByName(QString::fromLatin1(nome)).asString(); };
    // The process field is rewritten from the found row, so the expense sum below uses that
    // process even when the lookup was by ficha or plate. Only the query's current row is read.
    EdtProcesso->setText(campo("LRPROCESSO_DATA") + QLatin1Char('.') + campo("LRPROCESSO_NRO"));
    edtFicha->setText(campo("LRFICHA"));
    const int status = q->fieldByName(QStringLiteral("LRSTATUS")).asInteger();
    // A status outside 0..17 leaves the previous caption in place.
    if (status >= 0 && status <= 17)
        LblStatus->setText(QString::fromUtf8(kStatus[status]));
    fundo(LblStatus, QColor(254, 255, 196));
    LblPlaca->setText(campo("VEIPLACA"));
    LblChassi->setText(campo("LRCHASSI"));
    LblRenavam->setText(campo("VEIRENAVAN"));
    LblMarca->setText(campo("MMMARCAMODELO"));
    LblTipo->setText(campo("VEIANOFAB") + QLatin1Char('/') + campo("VEIANOMOD"));
    LblNome->setText(RetornarMascaraCPFOuCNPJ(campo("PROCPF_CNPJ")) + QStringLiteral("  Nome: ") + campo("PRONOME"));
    LblEndereco->setText(campo("PROENDERECO") + QStringLiteral(", ") + campo("PRONUMERO") + QStringLiteral(" ")
                         + QStringLiteral("Compl.:") + campo("PROCOMPLEMENTO") + QStringLiteral("   ")
                         + QStringLiteral("Bairro: ") + campo("PROBAIRRO") + QStringLiteral(" -  ")
                         + QStringLiteral("Município: ") + campo("MUMUNICIPIO_P") + QLatin1Char('/') + campo("MUUF_P"));
    edtCliente->setText(campo("PRONOME"));
    edtObs->setText(campo("LROBSERVACAO"));
    // Kept apart from the labels because printing clears them, and LerRecibo reads the slip's
    // vehicle and seller from here.
    m_processo = {campo("VEIPLACA"), campo("MMMARCAMODELO"), campo("LRCHASSI"), campo("LRVENDEDOR")};

    // The expenses of the process, as the amount received and the cheque's.
    const QString chave = TextoProcesso();
    Query* p = DtmConsultas->QPesquisa;
    p->close();
    p->sql().clear();
    p->sql() << QStringLiteral(
        "SELECT SUM(LVVALOR_DESPESA) AS SOMA FROM LCRENAVAM_VALOR WHERE LVPROCESSO_DATA=:PDATA AND LVPROCESSO_NRO=:PNRO");
    p->setParam(QStringLiteral("PDATA"), chave.left(8));
    p->setParam(QStringLiteral("PNRO"), chave.mid(9, 3).trimmed());
    p->open();
    // Both amount fields start at the same sum, with moeda's "R$ " prefix; an empty result gives
    // Currency().
    const QString soma = moeda(p->isEmpty() ? Currency() : p->fieldByName(QStringLiteral("SOMA")).asCurrency());
    edtValor->setText(soma);
    edtValorRec->setText(soma);
    edtCliente->setFocus();
}

void TFrmReceiptSlip::edtValorKeyPress(QChar& key)
{
    // Only digits, comma and backspace survive; any other key is nulled, so typing "12.5" leaves
    // "125".
    if (key == QChar(8) || key == QLatin1Char(',') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    key = QChar(0);
}

void TFrmReceiptSlip::edtFichaKeyPress(QChar& key)
{
    if (key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    key = QChar(0);
}

void TFrmReceiptSlip::edtValorRecExit()
{
    sairDoValor(edtValorRec, true);
}

void TFrmReceiptSlip::edtValorExit()
{
    sairDoValor(edtValor, false);
}

void TFrmReceiptSlip::sairDoValor(QLineEdit* campo, bool comExtenso)
{
    // An emptied field becomes "0,00"; for the received amount, the words are left as they were.
    if (campo->text().trimmed().isEmpty()) {
        campo->setText(QStringLiteral("0,00"));
        return;
    }
    // The text is passed through RetornarMoedaStr and then parsed; when no value results, the
    // field is refused.
    const std::optional<Currency> valor = Currency::fromDecimalText(RetornarMoedaStr(campo->text()));
    if (!valor) {
        // While the refused field takes the focus back, the other value
        // field losing it is not checked (two bad fields would otherwise
        // hand the focus to each other for ever).
        m_refazendoFoco = true;
        kolvar::mostrarErro(QStringLiteral("Valor inválido!"));
        if (campo->isVisible())
            campo->setFocus();
        // Cleared right after setFocus, because the other field's focus-out is delivered while
        // setFocus runs.
        m_refazendoFoco = false;
        return;
    }
    // A valid amount is rewritten in formato::valor's form, and for the received amount the hidden
    // label gets the number for its words.
    campo->setText(formato::valor(*valor));
    if (comExtenso)
        LabelGeraNumExt1->SetNumero(RetornarMoeda(campo->text()).toDouble());
}

kolvar::recibo::Recibo TFrmReceiptSlip::LerRecibo()
{
    // Called once per print, ahead of the job, so the drawing needs nothing from the screen.
    kolvar::recibo::Recibo r;
    r.vias = Vias();
    Query* q = DtmConsultas->QPesquisa;
    q->close();
    q->sql().clear();
    // Only the first row of the company join is used. With no row, fantasia stays empty and the
    // address line is just its separators, ",    - / Fone:".
    q->sql() << QStringLiteral("SELECT * FROM CDEMPRESA E, CDMUNICIPIO M WHERE E.EMCODMUNICIPIO=M.MUCODIGO");
    q->open();
    if (!q->isEmpty()) {
        const auto campo = [q](const char* nome) { return q->fieldByName(QString::fromLatin1(nome)).asString(); };
        r.fantasia = campo("EMFANTASIA");
        r.endereco = kolvar::recibo::linhaEndereco(campo("EMENDERECO"), campo("EMNUMERO"), campo("EMBAIRRO"),
                                                   campo("MUMUNICIPIO"), campo("MUUF"), campo("EMTELEFONE"));
    } else {
        r.endereco = kolvar::recibo::linhaEndereco({}, {}, {}, {}, {}, {});
    }
    q->close();

    // The received amount is parsed again from the field's text, so what prints is what the field
    // shows, not the lookup's sum.
    const Currency recebido = RetornarMoeda(edtValorRec->text());
    r.valor = formato::valor(recebido);
    r.cliente = edtCliente->text();
    // The label's own words, without touching the label before the job.
    r.extenso = TLabelGeraNumExt::Extenso(recebido.toDouble(), LabelGeraNumExt1->Moeda());
    r.placa = m_processo.placa;
    r.modelo = m_processo.modelo;
    r.chassi = m_processo.chassi;
    r.vendedor = m_processo.vendedor;
    r.observacao = edtObs->text();
    r.cheque = edtCheque->text();
    r.valorCheque = formato::valor(RetornarMoeda(edtValor->text()));
    // NomeUsuario comes from FormShow; the time is taken when the receipt is read.
    r.emissao = QStringLiteral("Emitido por ") + NomeUsuario + QStringLiteral(" em ")
                + formato::dataHora(QDateTime::currentDateTime());
    return r;
}

void TFrmReceiptSlip::BtnImprimirClick()
{
    const kolvar::recibo::Recibo recibo = LerRecibo();
    // The job is named after the process, for example "Recibo 12345678.7", with trailing blanks
    // trimmed.
    const QString nome = QStringLiteral("Recibo %1").arg(TextoProcesso().trimmed());
    const bool impresso = kolvar::impressao::imprimir(
        nome, [recibo](QPainter& canvas, const kolvar::impressao::NovaPagina& novaPagina) {
            kolvar::recibo::desenharRecibo(canvas, recibo, novaPagina);
        });
    // Cancelled or failed: the screen stays as it was, so the clerk can try again.
    if (!impresso)
        return;
    LabelGeraNumExt1->SetNumero(RetornarMoeda(edtValorRec->text()).toDouble());
    // Printed: the screen is cleared for the next receipt (the printing
    // button stays enabled; a second print prints the same process row).
    EdtProcesso->clear();
    edtFicha->clear();
    for (QLabel* l : {LblStatus, LblPlaca, LblChassi, LblRenavam, LblMarca, LblTipo, LblNome, LblEndereco})
        l->clear();
    for (QLineEdit* e : {edtCliente, edtValorRec, edtObs, edtObs2, edtCheque, edtValor})
        e->clear();
    LabelGeraNumExt1->clear();
}

void TFrmReceiptSlip::FormDestroy()
{
    // Set first, so the destructor does not run this again.
    m_destruido = true;
    // Closes the lookup datasets when the module still exists.
    if (DtmConsultas)
        DtmConsultas->FecharDataSets();
}
