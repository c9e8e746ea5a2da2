/*
 * Builds the alignment guide for a document's printed fields: a row per field with its label and
 * two spin boxes (column X, line Y), laid out in columns, an arrow cross that shifts all fields
 * together, and buttons to restore defaults, save or reload. EdtX and EdtY run in parallel, index
 * i of each belonging to field i of m_doc.campos. Values move between the spin boxes and the file
 * through posicoes and setPosicoes, while lerPosicoes and gravarPosicoes do the file work. The
 * constructor creates every spin box before FormCreate loads values into them.
 */
#include "alinhamento.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "message_service.h"
#include "paths.h"

using namespace kolvar::printbase;

namespace {

// y of the first row, below the "COLUNA"/"LINHA" headers drawn at y 8.
constexpr int kTopo = 28;
// Row pitch: spin boxes are 21 high, leaving one pixel between rows.
constexpr int kAltura = 22;
// Horizontal step from one column of fields to the next.
constexpr int kLarguraColuna = 250;

// With w > 0 the width is fixed so field labels line up, and the height comes from sizeHint;
// otherwise the label takes its text's size.
QLabel* rotulo(QWidget* parent, const QString& texto, int x, int y, int w = 0)
{
    auto* l = new QLabel(texto, parent);
    if (w > 0)
        l->resize(w, l->sizeHint().height());
    else
        l->adjustSize();
    l->move(x, y);
    return l;
}

QFrame* traco(QWidget* parent, QFrame::Shape forma, const QRect& onde)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(forma);
    f->setFrameShadow(QFrame::Plain);
    f->setGeometry(onde);
    return f;
}

}  // namespace

TGuiaAlinhamento::TGuiaAlinhamento(DescricaoDocumento descricao, QWidget* parent)
    : QWidget(parent), m_doc(std::move(descricao))
{
    setObjectName(QStringLiteral("GuiaAlinhamento"));
    criarLinhas();
    criarCruz();

    BtnPadrao = new QPushButton(QStringLiteral("&Padrão"), this);
    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnPadrao->setObjectName(QStringLiteral("BtnPadrao"));
    BtnSalvar->setObjectName(QStringLiteral("BtnSalvar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnPadrao->setGeometry(531, 435, 75, 25);
    BtnSalvar->setGeometry(611, 435, 75, 25);
    BtnCancelar->setGeometry(691, 435, 75, 25);
    connect(BtnPadrao, &QPushButton::clicked, this, &TGuiaAlinhamento::BtnPadraoClick);
    connect(BtnSalvar, &QPushButton::clicked, this, &TGuiaAlinhamento::BtnSalvarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TGuiaAlinhamento::BtnCancelarClick);
    setMinimumSize(770, 465);

    FormCreate();
}

void TGuiaAlinhamento::criarLinhas()
{
    // Example: 10 fields with linhasPrimeiraColuna 6 put fields 0 to 5 in column 0 and 6 to 9 in
    // column 1 at x 260; 0 or less keeps them all in one column. With no fields the loop never
    // runs, so porColuna 0 is never divided by.
    const int porColuna = m_doc.linhasPrimeiraColuna > 0 ? m_doc.linhasPrimeiraColuna : int(m_doc.campos.size());
    for (int i = 0; i < int(m_doc.campos.size()); ++i) {
        const CampoPosicionado& c = m_doc.campos[size_t(i)];
        const int coluna = i / porColuna;
        const int x = 10 + coluna * kLarguraColuna;
        const int y = kTopo + (i % porColuna) * kAltura;
        // Each column's first row repeats the headers above its own spin boxes.
        if (i % porColuna == 0) {
            rotulo(this, QStringLiteral("COLUNA"), x + 118, 8);
            rotulo(this, QStringLiteral("LINHA"), x + 173, 8);
        }
        rotulo(this, c.rotulo, x, y + 3, 110);
        for (int eixo = 0; eixo < 2; ++eixo) {
            auto* spin = new QSpinBox(this);
            // Each spin box takes the object name the description gives for that field's axis.
            spin->setObjectName(eixo == 0 ? c.controleX : c.controleY);
            spin->setRange(kMinimo, kMaximo);
            spin->setSingleStep(1);
            // The spin's inner line edit is limited to three typed characters.
            if (auto* texto = spin->findChild<QLineEdit*>())
                texto->setMaxLength(3);
            // X at x + 115 and Y at x + 170, under the headers placed at x + 118 and x + 173.
            spin->setGeometry(x + 115 + eixo * 55, y, 50, 21);
            (eixo == 0 ? EdtX : EdtY).push_back(spin);
        }
    }
}

void TGuiaAlinhamento::criarCruz()
{
    // The cross: up and down move the values along "Linha", left and right
    // along "Coluna"; the diagram beside it says which way is "+".
    const int cx = 560, cy = 150;
    const auto botao = [this](const char* nome, Qt::ArrowType seta, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setArrowType(seta);
        b->setAutoRaise(true);
        b->setGeometry(x, y, 23, 22);
        return b;
    };
    // The four arrows sit around (cx, cy), 23 x 22 each.
    btnSobe = botao("btnSobe", Qt::UpArrow, cx - 11, cy - 34);
    btnDesce = botao("btnDesce", Qt::DownArrow, cx - 11, cy + 12);
    btnEsquerda = botao("btnEsquerda", Qt::LeftArrow, cx - 36, cy - 11);
    bynDireita = botao("bynDireita", Qt::RightArrow, cx + 13, cy - 11);
    connect(btnSobe, &QToolButton::clicked, this, &TGuiaAlinhamento::btnSobeClick);
    connect(btnDesce, &QToolButton::clicked, this, &TGuiaAlinhamento::btnDesceClick);
    connect(btnEsquerda, &QToolButton::clicked, this, &TGuiaAlinhamento::btnEsquerdaClick);
    connect(bynDireita, &QToolButton::clicked, this, &TGuiaAlinhamento::bynDireitaClick);

    // A static diagram: a cross of lines with "+" and "-" at the ends showing which way each axis
    // grows.
    const int dx = 700, dy = 150;
    traco(this, QFrame::VLine, QRect(dx, dy - 50, 1, 100));
    traco(this, QFrame::HLine, QRect(dx - 50, dy, 100, 1));
    rotulo(this, QStringLiteral("+"), dx - 3, dy - 66);
    rotulo(this, QStringLiteral("-"), dx - 2, dy + 52);
    rotulo(this, QStringLiteral("Linha"), dx + 6, dy - 60);
    rotulo(this, QStringLiteral("-"), dx - 60, dy - 8);
    rotulo(this, QStringLiteral("+"), dx + 54, dy - 8);
    rotulo(this, QStringLiteral("Coluna"), dx + 20, dy + 6);
}

std::vector<QPoint> TGuiaAlinhamento::posicoes() const
{
    std::vector<QPoint> r;
    // EdtY has the same length as EdtX, because criarLinhas pushes one spin into each per field.
    for (size_t i = 0; i < EdtX.size(); ++i)
        r.emplace_back(EdtX[i]->value(), EdtY[i]->value());
    return r;
}

void TGuiaAlinhamento::setPosicoes(const std::vector<QPoint>& posicoes)
{
    // Stops at the shorter list: a file with fewer positions leaves the remaining fields as they
    // were, and extra positions are ignored.
    for (size_t i = 0; i < EdtX.size() && i < posicoes.size(); ++i) {
        EdtX[i]->setValue(limitar(posicoes[i].x()));
        EdtY[i]->setValue(limitar(posicoes[i].y()));
    }
}

void TGuiaAlinhamento::FormCreate()
{
    // The config folder exists before the first read, and so before any later save.
    QDir().mkpath(kolvar::paths::windowsFolder(QStringLiteral("C:\\Zelqua\\Kolvar\\Config")));
    carregar(true);
}

void TGuiaAlinhamento::carregar(bool padraoSemArquivo)
{
    // The outcome picks between the file's values and the defaults, with a warning or an error
    // when the file is unusable.
    const LeituraPosicoes lido = lerPosicoes(m_doc);
    const QString caminho = caminhoArquivo(m_doc);
    switch (lido.situacao) {
    case LeituraPosicoes::Lido:
        setPosicoes(lido.posicoes);
        break;
    case LeituraPosicoes::SemArquivo:
        // At construction a missing file means defaults; on Cancel the current values stay.
        if (padraoSemArquivo)
            BtnPadraoClick();
        break;
    case LeituraPosicoes::SemPosicoes:
        // An empty or foreign file would print every value in the corner.
        BtnPadraoClick();
        kolvar::avisar(QStringLiteral("O arquivo de alinhamento \"%1\" não tem posições dos campos.\n"
                                      "Foram usadas as posições padrão.")
                           .arg(caminho));
        break;
    case LeituraPosicoes::Ilegivel:
        BtnPadraoClick();
        kolvar::mostrarErro(QStringLiteral("Não foi possível ler o arquivo de alinhamento \"%1\": %2.\n"
                                           "Foram usadas as posições padrão.")
                                .arg(caminho, lido.erro));
        break;
    }
}

void TGuiaAlinhamento::BtnPadraoClick()
{
    setPosicoes(m_doc.padrao());
}

void TGuiaAlinhamento::BtnSalvarClick()
{
    // A returned error means nothing was saved; its text goes into the message along with the
    // path.
    if (const auto erro = gravarPosicoes(m_doc, posicoes())) {
        kolvar::mostrarErro(QStringLiteral("Não foi possível gravar o arquivo de alinhamento \"%1\": %2")
                                .arg(caminhoArquivo(m_doc), *erro));
        return;
    }
    kolvar::informar(m_doc.mensagemSalvo);
}

void TGuiaAlinhamento::BtnCancelarClick()
{
    // Cancel drops unsaved edits by reading the file again, or keeps the values when there is no
    // file.
    carregar(false);
}

void TGuiaAlinhamento::somar(std::vector<QSpinBox*>& edits, int delta)
{
    // Each spin edit keeps its own result within 0..200: a field at a
    // limit stays there while the others move.
    for (QSpinBox* e : edits)
        e->setValue(e->value() + delta);
}

// Up adds to Y, towards the diagram's "+" on Linha; right adds to X, the "+" on Coluna.
void TGuiaAlinhamento::btnSobeClick() { somar(EdtY, +1); }
void TGuiaAlinhamento::btnDesceClick() { somar(EdtY, -1); }
void TGuiaAlinhamento::btnEsquerdaClick() { somar(EdtX, -1); }
void TGuiaAlinhamento::bynDireitaClick() { somar(EdtX, +1); }
