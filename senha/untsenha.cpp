/*
 * Builds the restricted-access dialog and decides whether to grant access. The constructor lays
 * out the controls, then FormCreate puts the window in fixed mode with the configured default
 * code. A caller may then change the mode, code and message before exec. The fixed page compares
 * the typed code with Senha and the typed challenge with the four random labels. The bank pages
 * look the operator up in CDUSUARIO through the shared query DtmConsultas->QConsulta. Only a
 * successful check sets Acessar and accepts; Fechar just closes the window.
 */
#include "untsenha.h"

#include "classregistry.h"
#include "dataset/query.h"
#include "fronteira.h"
#include "message_service.h"
#include "settings.h"
#include "untconsultas.h"
#include "widgets.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>

KOLVAR_REGISTER_CLASS(TFrmSenha);

namespace tela = kolvar::tela;

namespace {

// The rounded rectangle behind the challenge.
class FormaArredondada final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 128, 0), 1));
        p.setBrush(QColor(128, 255, 128));
        // Pulling the rectangle in by half a pixel puts the 1-pixel pen on pixel centres inside
        // the widget, so antialiasing does not clip the border; the corner radius is 8.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Whether an operator with this name and password (a manager, when asked)
// exists. Both reach the database only as bound parameters.
bool operadorEncontrado(const QString& nome, const QString& senha, bool gerente)
{
    // QConsulta is shared with other screens, so it is closed and its text cleared before reuse
    // and closed again afterwards, leaving it idle for the next user.
    kolvar::Query* q = DtmConsultas->QConsulta;
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT USCODIGO FROM CDUSUARIO WHERE USNOME=:USNOME")
             << QStringLiteral("AND USSENHA=:USSENHA");
    // The manager clause and its parameter are both added only when `gerente` is set, so the bound
    // parameters always match the statement text.
    if (gerente)
        q->sql() << QStringLiteral("AND USGERENTE=:USGERENTE");
    q->setParam(QStringLiteral("USNOME"), nome);
    q->setParam(QStringLiteral("USSENHA"), senha);
    if (gerente)
        q->setParam(QStringLiteral("USGERENTE"), QStringLiteral("S"));
    q->open();
    // Only whether a row exists matters; the USCODIGO value is never read.
    const bool encontrado = !q->isEmpty();
    q->close();
    return encontrado;
}

}  // namespace

TFrmSenha::TFrmSenha(QWidget* parent) : TFrmPadrao(parent)
{
    setObjectName(QStringLiteral("FrmSenha"));
    // A tool window: small caption, fixed border.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Acesso à Função - Somente por Senha"));
    // The 182-pixel height is the header (21), tab pages (128) and button panel (33), matching the
    // y positions 0, 21 and 149 used in criarControles.
    setClientSize(320, 182);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 230));
    setPalette(pal);
    criarControles();
    // This second call runs after the controls exist; the call made by the base constructor
    // returned early because PcSenha was still null.
    FormCreate(this);
}

TFrmSenha::~TFrmSenha() = default;

void TFrmSenha::criarControles()
{
    Panel2 = new QLabel(QStringLiteral("ACESSO RESTRITO"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, 320, 21);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setAutoFillBackground(true);
    {
        QPalette pal = Panel2->palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        pal.setColor(QPalette::WindowText, Qt::white);
        Panel2->setPalette(pal);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(16);
        f.setBold(true);
        Panel2->setFont(f);
    }

    PcSenha = new QTabWidget(this);
    PcSenha->setObjectName(QStringLiteral("PcSenha"));
    PcSenha->setGeometry(0, 21, 320, 128);
    {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(11);
        PcSenha->setFont(f);
    }

    // The pages are the panel the flat edits stand out on.
    const int largura = 320 - 16;
    const int opcoes = tela::Maiusculas | tela::Plano;
    const QColor fundoEdit(249, 249, 249);
    // QRect::bottom() is top + height - 1, hence the + 1. A label at y 3 and 13 high has bottom
    // 15, so abaixo(label, 1) gives 17.
    const auto abaixo = [](QWidget* w, int espaco) { return w->geometry().bottom() + 1 + espaco; };

    // The page is created without a parent; addTab makes the tab widget its parent.
    TsFixo = new QWidget();
    TsFixo->setObjectName(QStringLiteral("TsFixo"));
    PcSenha->addTab(TsFixo, QStringLiteral("Senha Fixa"));
    tela::pintarFundo(TsFixo, tela::corPainelPlano());
    LblSenha = tela::rotuloEmLinhas(TsFixo, QStringLiteral("Digite a senha para habilitar a função:"), {8, 3},
                                    largura, "LblSenha", true);
    EdtSenha = tela::edit(TsFixo, "EdtSenha", QRect(8, abaixo(LblSenha, 1), 200, 19), 20, opcoes | tela::Senha,
                          fundoEdit);
    Label1 = tela::rotuloEmLinhas(TsFixo, QStringLiteral("Repita os caracteres abaixo p/ confirmação da senha:"),
                                  {8, abaixo(EdtSenha, 3)}, largura, "Label1", true);
    Shape1 = new FormaArredondada(TsFixo);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, abaixo(Label1, 2), 100, 26);
    // Pointers to the four member pointers let the loop store each new label in LblRandom1 to
    // LblRandom4, in that order.
    QLabel** desafio[] = {&LblRandom1, &LblRandom2, &LblRandom3, &LblRandom4};
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(16);
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(Shape1);
        l->setObjectName(QStringLiteral("LblRandom%1").arg(i + 1));
        l->setFont(courier);
        l->setAlignment(Qt::AlignCenter);
        // Four 20-pixel cells from x 10 to 90 fit inside the 100-pixel-wide shape.
        l->setGeometry(10 + i * 20, 3, 20, 20);
        *desafio[i] = l;
    }
    // The answer edit accepts 4 characters, the challenge length. It sits just right of the shape
    // (8 + 100 + 8 = 116), 4 pixels lower.
    EdtImagem = tela::edit(TsFixo, "EdtImagem", QRect(116, Shape1->y() + 4, 60, 19), 4, opcoes, fundoEdit);

    TsBanco = new QWidget();
    TsBanco->setObjectName(QStringLiteral("TsBanco"));
    PcSenha->addTab(TsBanco, QStringLiteral("Senha Banco"));
    tela::pintarFundo(TsBanco, tela::corPainelPlano());
    Label2 = tela::rotuloEmLinhas(TsBanco, QStringLiteral("Digite o usuário e a senha para habilitar a função:"),
                                  {8, 3}, largura, "Label2", true);
    EdtUsuario = tela::edit(TsBanco, "EdtUsuario", QRect(60, abaixo(Label2, 4), 200, 19), 20, opcoes, fundoEdit);
    // The label is created after its edit so its y can follow the edit's position.
    Label3 = tela::rotulo(TsBanco, QStringLiteral("Usuário:"), {8, EdtUsuario->y() + 2}, "Label3");
    EdtSenha2 = tela::edit(TsBanco, "EdtSenha2", QRect(60, abaixo(EdtUsuario, 6), 200, 19), 20,
                           opcoes | tela::Senha, fundoEdit);
    Label4 = tela::rotulo(TsBanco, QStringLiteral("Senha:"), {8, EdtSenha2->y() + 2}, "Label4");

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 149, 320, 33);
    Panel1->setAutoFillBackground(true);
    {
        QPalette pal = Panel1->palette();
        pal.setColor(QPalette::Window, QColor(229, 229, 229));
        Panel1->setPalette(pal);
    }
    BtnAcessar = tela::botao(Panel1, "BtnAcessar", QStringLiteral("&Acessar"), QRect(150, 4, 75, 25));
    BtnFechar = tela::botao(Panel1, "BtnFechar", QStringLiteral("&Fechar"), QRect(233, 4, 75, 25));
    connect(BtnAcessar, &QPushButton::clicked, this, &TFrmSenha::BtnAcessarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmSenha::BtnFecharClick);
}

void TFrmSenha::FormCreate(QObject* sender)
{
    TFrmPadrao::FormCreate(sender);
    if (!PcSenha)
        return;  // the base constructor's call: the controls do not exist yet
    // Entering fixed mode draws the first challenge.
    SetModo(msFixo);
    SetAcessar(false);
    // An unset default leaves an empty code, which no typed password matches.
    SetSenha(kolvar::settings::value(QLatin1String(kolvar::senha::kSenhaPadrao)));
    // With an empty message, a later SetAcessar(true) shows nothing unless the caller sets one.
    SetMensagem(QString());
}

void TFrmSenha::SetModo(TModoSenha modo)
{
    Modo = modo;
    // msBanco and msGerente share the TsBanco page; they differ only in the manager filter used by
    // acessarBanco.
    QWidget* pagina = modo == msFixo ? TsFixo : TsBanco;
    PcSenha->setCurrentWidget(pagina);
    // The other page proves access another way: it stays visible but cannot be chosen.
    PcSenha->setTabEnabled(PcSenha->indexOf(TsFixo), modo == msFixo);
    PcSenha->setTabEnabled(PcSenha->indexOf(TsBanco), modo != msFixo);
    if (modo != msFixo)
        return;
    // The generator is seeded from the current milliseconds, truncated to 32 bits. Every call with
    // msFixo draws a new challenge.
    QRandomGenerator gerador(quint32(QDateTime::currentMSecsSinceEpoch()));
    const QLatin1String caracteres(kolvar::senha::kCaracteresDesafio);
    for (QLabel* l : {LblRandom1, LblRandom2, LblRandom3, LblRandom4})
        l->setText(QString(caracteres.at(int(gerador.bounded(quint32(caracteres.size()))))));
}

void TFrmSenha::SetSenha(const QString& senha)
{
    Senha = senha;
}

void TFrmSenha::SetAcessar(bool flag)
{
    Acessar = flag;
    // The message is shown only when access is granted, while the dialog is still open. A message
    // of only spaces counts as blank.
    if (flag && !Mensagem.trimmed().isEmpty())
        kolvar::informar(Mensagem);
}

void TFrmSenha::SetMensagem(const QString& mensagem)
{
    Mensagem = mensagem;
}

QString TFrmSenha::desafio() const
{
    // Each label holds one character, so the result has 4 characters.
    return LblRandom1->text() + LblRandom2->text() + LblRandom3->text() + LblRandom4->text();
}

void TFrmSenha::showEvent(QShowEvent* event)
{
    TFrmPadrao::showEvent(event);
    // FormShow runs on every show, focusing the first edit of the active page.
    FormShow(this);
}

void TFrmSenha::FormShow(QObject*)
{
    if (Modo == msFixo)
        EdtSenha->setFocus();
    else
        EdtUsuario->setFocus();
}

void TFrmSenha::BtnFecharClick()
{
    close();
}

void TFrmSenha::BtnAcessarClick()
{
    // msGerente takes the bank path too.
    if (Modo == msFixo)
        acessarFixo();
    else
        acessarBanco();
}

void TFrmSenha::acessarFixo()
{
    // The checks run in order: password filled, challenge filled, challenge equal, password equal.
    // Each failure warns, refocuses the field and returns with the dialog open and Acessar
    // unchanged.
    if (EdtSenha->text().trimmed().isEmpty()) {
        kolvar::avisar(QStringLiteral("Você deve preencher a senha."));
        EdtSenha->setFocus();
        return;
    }
    if (EdtImagem->text().trimmed().isEmpty()) {
        kolvar::avisar(QStringLiteral("Você deve digitar a sequência de caracteres gerada."));
        EdtImagem->setFocus();
        return;
    }
    // The challenge is compared exactly and untrimmed, so a trailing space fails, while the
    // password below is trimmed.
    if (desafio() != EdtImagem->text()) {
        kolvar::avisar(QStringLiteral("A sequência de caracteres digitada não corresponde com a gerada."));
        EdtImagem->setFocus();
        return;
    }
    // An empty Senha never matches, because an empty typed password was already rejected above.
    if (Senha != EdtSenha->text().trimmed()) {
        kolvar::avisar(QStringLiteral("Senha inválida!"));
        EdtSenha->setFocus();
        return;
    }
    // Acessar is set before accept so that acessar() reads true after exec returns and any message
    // appears first.
    SetAcessar(true);
    accept();
}

void TFrmSenha::acessarBanco()
{
    if (EdtUsuario->text().trimmed().isEmpty()) {
        kolvar::avisar(QStringLiteral("Você deve preencher o usuário."));
        EdtUsuario->setFocus();
        return;
    }
    if (EdtSenha2->text().trimmed().isEmpty()) {
        kolvar::avisar(QStringLiteral("Você deve preencher a senha."));
        EdtSenha2->setFocus();
        return;
    }
    bool encontrado = false;
    try {
        // Name and password are trimmed before binding; msGerente adds the manager filter.
        encontrado = operadorEncontrado(EdtUsuario->text().trimmed(), EdtSenha2->text().trimmed(),
                                        Modo == msGerente);
    } catch (const std::exception& erro) {
        // The query is closed here as well, since the exception may have left it open.
        DtmConsultas->QConsulta->close();
        // The database's own text (it names no bound value); the window stays open.
        kolvar::mostrarErroDe(erro);
        return;
    }
    // On failure Acessar is set to false, replacing any earlier true.
    SetAcessar(encontrado);
    if (Acessar) {
        accept();
        return;
    }
    kolvar::avisar(QStringLiteral("Usuário/Senha inválidos!"));
    EdtUsuario->setFocus();
}
