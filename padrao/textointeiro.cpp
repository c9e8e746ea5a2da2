// tela::textoInteiro: a text shown whole in its label, drawn smaller only when
// it does not fit at the label's own font.
//
// Measuring a text shapes it (the text engine and its shaper run for every
// call), and the totals of a screen change a few amounts at every money act.
// Amounts are made of thirteen characters only, so for each font the room
// each of them takes beside each other one is measured once, and a text whose
// sum of those is clearly below the width surely fits: only a text near the
// limit, or with other characters, is measured.
#include "widgets.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace kolvar::tela {

namespace {

// The characters amounts are written with.
constexpr char16_t kCaracteres[] = u"0123456789.,-";
constexpr int kQuantos = int(std::size(kCaracteres)) - 1;

int indice(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    switch (c) {
    case u'.':
        return 10;
    case u',':
        return 11;
    case u'-':
        return 12;
    default:
        return -1;
    }
}

// Room kept below the width for what a sum of per-pair measures could miss
// (sub-pixel sums); a text within it of the width is measured.
constexpr qreal kFolga = 1.0;

// Texts longer than this are measured (no amount is this long).
constexpr int kMaisLongo = 40;

// For one font, the room each character takes in a text made of them.
// Shaping moves the pen after a glyph by its advance plus the kerning with
// the glyph that follows (rounded when the font has no sub-pixel positions),
// so a character followed by another takes the pair's shaped width less the
// follower's shaped width alone, and the last one its width alone: the
// width of a text is the sum over its characters. All pairs are measured
// at once, from one text that holds each of them (a pair not found there is
// measured by itself when a text has it).
class Medidas {
public:
    Medidas(const QFont& fonte, int dpi) : m_fonte(fonte), m_fm(fonte), m_dpi(dpi)
    {
        std::fill(std::begin(m_sozinho), std::end(m_sozinho), kNaoMedido);
        for (auto& linha : m_seguido)
            std::fill(std::begin(linha), std::end(linha), kNaoMedido);
        medirPares();
    }

    bool de(const QFont& fonte, int dpi) const { return m_dpi == dpi && m_fonte == fonte; }

    // The shaped width of character i alone.
    qreal sozinho(int i)
    {
        if (m_sozinho[i] == kNaoMedido)
            m_sozinho[i] = m_fm.horizontalAdvance(QString(QChar(kCaracteres[i])));
        return m_sozinho[i];
    }

    // The room character i takes when character j follows it.
    qreal seguido(int i, int j)
    {
        if (m_seguido[i][j] == kNaoMedido) {
            const QChar par[2] = {QChar(kCaracteres[i]), QChar(kCaracteres[j])};
            m_seguido[i][j] = m_fm.horizontalAdvance(QString(par, 2)) - sozinho(j);
        }
        return m_seguido[i][j];
    }

private:
    // Every ordered pair once, in one text shaped once (a de Bruijn sequence
    // of the characters): the distance from a glyph to the next is the room
    // the first takes when the second follows it.
    void medirPares()
    {
        QString texto;
        texto.reserve(kQuantos * kQuantos + 1);
        for (int i = 0; i < kQuantos; ++i) {
            texto += QChar(kCaracteres[i]);
            for (int j = i + 1; j < kQuantos; ++j) {
                texto += QChar(kCaracteres[i]);
                texto += QChar(kCaracteres[j]);
            }
        }
        texto += QChar(kCaracteres[0]);
        QTextLayout layout(texto, m_fonte);
        layout.beginLayout();
        const QTextLine linha = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> trechos = linha.glyphRuns();
        if (trechos.size() != 1)
            return;
        const QList<QPointF> posicoes = trechos.first().positions();
        if (posicoes.size() != texto.size())
            return;  // not one glyph per character: each pair measured by itself
        for (qsizetype k = 0; k + 1 < texto.size(); ++k)
            m_seguido[indice(texto[k].unicode())][indice(texto[k + 1].unicode())] =
                posicoes[k + 1].x() - posicoes[k].x();
    }

    static constexpr qreal kNaoMedido = -1e9;
    QFont m_fonte;
    QFontMetricsF m_fm;
    int m_dpi;
    qreal m_sozinho[kQuantos];
    qreal m_seguido[kQuantos][kQuantos];
};

Medidas& medidas(const QFont& fonte)
{
    // The font's resolution is part of its measures; QFont's equality leaves it out.
    const int dpi = QFontMetricsF(fonte).fontDpi();
    static std::vector<std::unique_ptr<Medidas>> fontes;
    for (const auto& m : fontes)
        if (m->de(fonte, dpi))
            return *m;
    if (fontes.size() >= 16)  // a screen uses a few fonts; sizes tried while shrinking are not kept
        fontes.erase(fontes.begin());
    fontes.push_back(std::make_unique<Medidas>(fonte, dpi));
    return *fontes.back();
}

// True when the text surely fits in `largura` pixels at the font without
// measuring it; false says nothing (measure it).
bool cabeSemMedir(const QFont& fonte, const QString& texto, int largura)
{
    const int n = int(texto.size());
    if (n == 0 || n > kMaisLongo)
        return false;
    int indices[kMaisLongo];
    for (int k = 0; k < n; ++k)
        if ((indices[k] = indice(texto[k].unicode())) < 0)
            return false;
    Medidas& m = medidas(fonte);
    qreal soma = kFolga + m.sozinho(indices[n - 1]);
    for (int k = 0; k + 1 < n && soma <= largura; ++k)
        soma += m.seguido(indices[k], indices[k + 1]);
    return soma <= largura;
}

bool cabe(const QFont& fonte, const QString& texto, int largura)
{
    return cabeSemMedir(fonte, texto, largura) || QFontMetrics(fonte).horizontalAdvance(texto) <= largura;
}

// The label's own font, kept while a smaller one is in use.
struct FontePropria {
    QFont fonte;
    bool emUso = false;
};

QHash<const QLabel*, FontePropria>& fontesProprias()
{
    // Never destroyed: labels may outlive the statics at exit.
    static auto* const tabela = new QHash<const QLabel*, FontePropria>;
    return *tabela;
}

FontePropria* fontePropria(const QLabel* label)
{
    QHash<const QLabel*, FontePropria>& tabela = fontesProprias();
    if (tabela.isEmpty())
        return nullptr;
    const auto it = tabela.find(label);
    return it == tabela.end() || !it->emUso ? nullptr : &*it;
}

void guardarFontePropria(QLabel* label)
{
    QHash<const QLabel*, FontePropria>& tabela = fontesProprias();
    const auto it = tabela.find(label);
    if (it == tabela.end())
        QObject::connect(label, &QObject::destroyed, [label] { fontesProprias().remove(label); });
    tabela[label] = {label->font(), true};
}

}  // namespace

void textoInteiro(QLabel* label, const QString& texto)
{
    const int largura = label->contentsRect().width() - 2 * label->margin();
    QFont fonte;
    bool cabeNaPropria = false;
    if (const FontePropria* propria = fontePropria(label)) {
        fonte = propria->fonte;
        cabeNaPropria = cabe(fonte, texto, largura);
    } else {
        // Most texts are short: those that cannot be too wide need no measuring.
        fonte = label->font();
        if (cabeSemMedir(fonte, texto, largura)) {
            label->setText(texto);
            return;
        }
        const QFontMetrics fm(fonte);
        if (texto.size() * fm.maxWidth() <= largura || fm.horizontalAdvance(texto) <= largura) {
            label->setText(texto);
            return;
        }
        guardarFontePropria(label);
    }
    if (cabeNaPropria) {
        fontesProprias()[label].emUso = false;  // its own size again
    } else {
        if (fonte.pointSizeF() <= 0)  // sized in pixels: the same steps in points
            fonte.setPointSizeF(QFontInfo(fonte).pointSizeF());
        for (qreal tamanho = fonte.pointSizeF() - 0.5; tamanho >= 5; tamanho -= 0.5) {
            fonte.setPointSizeF(tamanho);
            if (QFontMetrics(fonte).horizontalAdvance(texto) <= largura)
                break;
        }
    }
    if (label->font() != fonte)
        label->setFont(fonte);
    label->setText(texto);
}

}  // namespace kolvar::tela
