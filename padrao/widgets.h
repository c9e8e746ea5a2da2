#pragma once
// Widget factories of the screens: each control is made in one call, named
// (object name = the control's name in the screen), placed (pixels relative
// to its parent) and given the office's behaviour, so screens and dialogs do
// not each keep copies of these helpers.
//   - buttons never become the default: Return steps to the next field, it
//     never presses a button;
//   - text edits take only what the databases can store (TextoValidator),
//     optionally in upper case, and at most `maximo` characters (give the
//     column's length for an edit bound to a column);
//   - flat edits have no frame but a background that stands out from the
//     panel behind them (corEditPlano on a panel of corPainelPlano);
//   - date edits are TDateMaskEdit, named for the clerk ("DUT");
//   - data grids show the dataset's current row with an indicator (no row
//     numbers) and never make up rows.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include "padraokit_export.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TDateMaskEdit;

namespace kolvar::tela {

// Flat edits: background of the edit and of the panel that holds them.
PADRAOKIT_EXPORT QColor corPainelPlano();

enum OpcaoEdit {
    Normal = 0,
    Maiusculas = 1,  // turns what is typed into upper case
    Plano = 2,       // no frame (give the panel corPainelPlano())
    Senha = 4,       // shows "*" for every character
};

PADRAOKIT_EXPORT void negrito(QWidget* w, bool bold = true);
PADRAOKIT_EXPORT void pintarFundo(QWidget* w, const QColor& fundo);
PADRAOKIT_EXPORT void pintarTexto(QWidget* w, const QColor& cor);

// A label sized to its text at pos.
PADRAOKIT_EXPORT QLabel* rotulo(QWidget* parent, const QString& texto, QPoint pos, const char* nome = "",
                                bool bold = false);
// A label that wraps its text into lines `largura` wide, as tall as they need
// (a long caption on a narrow window stays whole in any font).
PADRAOKIT_EXPORT QLabel* rotuloEmLinhas(QWidget* parent, const QString& texto, QPoint pos, int largura,
                                        const char* nome = "", bool bold = false);
// Shows text in the label whole: a text too wide for the label at the
// label's own font (an amount of thirteen digits in a narrow column) is drawn
// in a smaller size of that font, down to 5 points; a text that fits gets the
// label's own size back.
PADRAOKIT_EXPORT void textoInteiro(QLabel* label, const QString& texto);
// A button that never becomes the default.
PADRAOKIT_EXPORT QPushButton* botao(QWidget* parent, const char* nome, const QString& texto, QRect geometria);
// A text edit (see OpcaoEdit). maximo 0: no limit. fundo: the edit's
// background, when it has its own (flat edits default to white).
PADRAOKIT_EXPORT QLineEdit* edit(QWidget* parent, const char* nome, QRect geometria, int maximo,
                                 int opcoes = Normal, const QColor& fundo = QColor());
// A masked date edit, 73 x 21, named for the clerk.
PADRAOKIT_EXPORT TDateMaskEdit* campoData(QWidget* parent, const char* nome, QPoint pos, const QString& nomeCampo);
// A raised panel.
PADRAOKIT_EXPORT QFrame* painel(QWidget* parent, const char* nome, QRect geometria);
// A title band: centred bold text on a coloured panel.
PADRAOKIT_EXPORT QLabel* titulo(QWidget* parent, const char* nome, const QString& texto, QRect geometria,
                                const QColor& fundo, const QColor& letra = QColor(255, 255, 255));
// A data grid: one selected row at a time, the current row marked by an
// indicator in a narrow column at the left, column titles and, for a
// DataSetModel, the widths its columns give.
PADRAOKIT_EXPORT QTableView* gradeDeDados(QWidget* parent, const char* nome, QRect geometria);

}  // namespace kolvar::tela
