// tela::textoInteiro: a text shown whole in its label, drawn smaller only when
// it does not fit at the label's own font.
//
// Measuring a text shapes it (the text engine and its shaper run for every
// call), and the totals of a screen change a few amounts at every money act.
// Amounts are made of thirteen characters only, so for each font the most
// room each of them can take is measured once, and a text whose sum of those
// is clearly below the width surely fits: only a text near the limit, or with
// other characters, is measured.
#include "widgets.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>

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

// Room kept below the width for what a sum of per-character bounds could miss
// (sub-pixel sums); a text within it of the width is measured.
constexpr qreal kFolga = 1.0;

// Texts longer than this are measured (their bound would be too loose to help).
constexpr int kMaisLongo = 40;

// For one font, the most room each character can take in a text made of
// them. Shaping moves the pen after a glyph by its advance plus the kerning
// with the glyph that follows (rounded when the font has no sub-pixel
// positions), so a character takes at most: alone at the end, its shaped
// width; followed by another, the pair's shaped width less the follower's.
// The width of a text is then at most the sum over its characters.
struct Limites {
    QFont fonte;
    int dpi = 0;
    qreal maior[kQuantos] = {};
};

Limites medirLimites(const QFont& fonte, int dpi)
{
    Limites l;
    l.fonte = fonte;
    l.dpi = dpi;
    const QFontMetricsF fm(fonte);
    qreal sozinho[kQuantos];
    for (int i = 0; i < kQuantos; ++i)
        sozinho[i] = fm.horizontalAdvance(QString(QChar(kCaracteres[i])));
    for (int i = 0; i < kQuantos; ++i) {
        qreal maior = sozinho[i];
        for (int j = 0; j < kQuantos; ++j) {
            const QChar par[2] = {QChar(kCaracteres[i]), QChar(kCaracteres[j])};
            maior = std::max(maior, fm.horizontalAdvance(QString(par, 2)) - sozinho[j]);
        }
        l.maior[i] = maior;
    }
    return l;
}

const Limites& limites(const QFont& fonte)
{
    // The font's resolution is part of its measures; QFont's equality leaves it out.
    const int dpi = QFontMetricsF(fonte).fontDpi();
    static std::vector<std::unique_ptr<Limites>> medidos;
    for (const auto& l : medidos)
        if (l->dpi == dpi && l->fonte == fonte)
            return *l;
    if (medidos.size() >= 16)  // a screen uses a few fonts; sizes tried while shrinking are not kept long
        medidos.erase(medidos.begin());
    medidos.push_back(std::make_unique<Limites>(medirLimites(fonte, dpi)));
    return *medidos.back();
}

// True when the text surely fits in `largura` pixels at the font without
// measuring it; false says nothing (measure it).
bool cabeSemMedir(const QFont& fonte, const QString& texto, int largura)
{
    if (texto.size() > kMaisLongo)
        return false;
    const Limites& l = limites(fonte);
    qreal soma = kFolga;
    for (const QChar c : texto) {
        const int i = indice(c.unicode());
        if (i < 0)
            return false;
        soma += l.maior[i];
    }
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
