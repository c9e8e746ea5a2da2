#pragma once
// Field positions of the documents printed on pre-printed stationery (the
// process cover, the licence cover, the envelope): each printed value has a
// position in layout units, kept in a layout file of the configuration folder
// that the clerk adjusts on the "Alinhamento" page.
//
// A document is described once (its fields in print order, their keys,
// built-in positions, the font size and the save message); the page, the
// layout file and the printing all work from that description.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "printbase_export.h"
#include "trabalho.h"

namespace kolvar::printbase {

inline constexpr int kMinimo = 0;
inline constexpr int kMaximo = 200;
inline constexpr const char* kSecao = "Alinhamento";

struct CampoPosicionado {
    QString rotulo;     // caption of its row on the "Alinhamento" page
    QString edit;       // object name of the edit whose text is printed
    QString controleX;  // object names of its spin edits
    QString controleY;
    QString chaveX;     // its keys in the layout file
    QString chaveY;
    int x = 0;          // built-in position
    int y = 0;
};

struct DescricaoDocumento {
    // The layout file as the office names it ("C:\Zelqua\Kolvar\Config\Carta.cfg").
    QString arquivo;
    // In print order, which is also the order of the file.
    std::vector<CampoPosicionado> campos;
    // "Courier New" size of the printed values.
    int pontos = 10;
    // Shown after "&Salvar" wrote the file.
    QString mensagemSalvo;
    // Rows of the first column of the "Alinhamento" page; the rest go to a
    // second column (0: one column).
    int linhasPrimeiraColuna = 0;

    std::vector<QPoint> padrao() const;
};

// A value limited to the spin edits' range.
inline int limitar(int v)
{
    return v < kMinimo ? kMinimo : v > kMaximo ? kMaximo : v;
}

// The layout file on this computer: the mapped configuration folder and the
// file's name; an existing file whose name differs only in case is that file
// (Windows names ignore case, so files copied from an installation keep
// whatever case they had).
PRINTBASE_EXPORT QString caminhoArquivo(const DescricaoDocumento& doc);

struct LeituraPosicoes {
    enum Situacao {
        SemArquivo,  // no layout file: the built-in positions
        Lido,        // positions read (missing keys and non-integers 0, limited to 0..200)
        SemPosicoes, // the file holds none of the document's keys (empty or not a layout file)
        Ilegivel,    // the file exists and cannot be read
    };
    Situacao situacao = SemArquivo;
    std::vector<QPoint> posicoes;  // only when Lido
    QString erro;                  // reason, when Ilegivel
};

PRINTBASE_EXPORT LeituraPosicoes lerPosicoes(const DescricaoDocumento& doc);
// Writes every key of the document with these positions, keeping whatever
// else the file holds. The file is replaced whole or not at all. Nothing on
// success; the reason on failure.
PRINTBASE_EXPORT std::optional<QString> gravarPosicoes(const DescricaoDocumento& doc, const std::vector<QPoint>& posicoes);

// The printed page of such a document: each text in "Courier New" of the
// document's size (style and colour as the canvas has them) with its top-left
// corner at its position; an empty text draws nothing.
PRINTBASE_EXPORT impressao::Desenho desenhoDosCampos(int pontos, const QStringList& textos, const std::vector<QPoint>& posicoes);

}  // namespace kolvar::printbase
