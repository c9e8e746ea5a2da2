#pragma once
// UntFuncoes: the stateless routines every screen uses to turn what an
// operator typed into amounts and digit strings, to pad and clean texts, to
// check and punctuate CPF and CNPJ numbers, and to read the workstation's
// operator identity. Texts are single-byte Windows-1252 in the databases and
// files; here they are QStrings whose characters stand for those bytes.
// None of the routines shows a message.
#include <stdexcept>

#include <QByteArray>
#include <QString>

#include "currency.h"
#include "formato.h"  // kolvar::ErroConversao
#include "funcoes_export.h"

class QPainter;

// The amount written in the text (digits and the comma only, comma decimal
// separator, more than four decimals rounded half away from zero); 0 when
// there is none, when there are two or more commas, or when the digits lie
// outside the range of Currency. Never negative: "R$ -1.234,56" is 1234.56.
FUNCOES_EXPORT Currency RetornarMoeda(const QString& texto);
// The digits and commas of the text, in order.
FUNCOES_EXPORT QString RetornarMoedaStr(const QString& texto);
// The digits of the text, in order.
FUNCOES_EXPORT QString RetornarNumero(const QString& texto);
// The text cut to `tamanho` characters, or with `preenchimento` put in front
// of it (tamanho - length) times. With a one-character pad the result has
// exactly `tamanho` characters, right-aligned.
FUNCOES_EXPORT QString StrPadR(const QString& texto, int tamanho, const QString& preenchimento);
// One line: carriage returns removed, line feeds turned into one blank, at
// most the first 400 characters.
FUNCOES_EXPORT QString TirarQuebraDeLinha(const QString& texto);
// True when the digits of the text are a CPF (11) or a CNPJ (14) with correct
// modulo-11 check digits. Repeated digits are not refused ("00000000000").
FUNCOES_EXPORT bool ValidarCPFOuCNPJ(const QString& texto);
// The text as passed (not stripped first) in the CPF form 000.000.000-00 when
// it has 11 characters, the CNPJ form 00.000.000/0000-00 with 14; otherwise
// the text with surrounding blanks removed.
FUNCOES_EXPORT QString RetornarMascaraCPFOuCNPJ(const QString& texto);

// The operator working at this workstation: the first line of "usuario.cfg"
// in the configuration folder, unscrambled; "ZELQUA" when the file is missing
// or its first line is blank. Throws kolvar::ErroEntradaSaida when the file
// exists but cannot be read, kolvar::ErroConversao when its line is damaged.
FUNCOES_EXPORT QString GetUsuario();
// The stored form of a text: one token per byte of the reversed Windows-1252
// text, each byte added to the next key byte; a sum that is the code of an
// ASCII letter is that letter, any other sum its three digits ("064").
// A character Windows-1252 cannot hold is scrambled as "?".
FUNCOES_EXPORT QString Transacao_Crip(const QString& texto);
// The text back from its stored form. Throws kolvar::ErroConversao, and
// returns nothing, when a token is neither a letter nor three digits.
FUNCOES_EXPORT QString Transacao_DeCrip(const QString& forma);
// The 48 bytes of the scrambler's key. Identity files are written and read
// with this one value, so whatever writes them must use it as well.
FUNCOES_EXPORT const QByteArray& ChaveTransacao();

namespace kolvar {
// The file system refused to give a file's contents (message in Portuguese,
// with the system's reason).
class FUNCOES_EXPORT ErroEntradaSaida : public std::runtime_error {
public:
    explicit ErroEntradaSaida(const QString& mensagem);
};
}  // namespace kolvar

// ---- Placing one line of text on the page being printed
// Coordinates are device pixels of the printable area (x to the right, y
// downwards). A text is placed by its top-left corner, in the painter's
// current font; the routines leave the painter's font, pen, brush and clip
// as they found them.

// The canvas's plain text output: the text with its top-left corner at
// (x, y), neither clipped nor wrapped.
FUNCOES_EXPORT void TextOut(QPainter& canvas, int x, int y, const QString& texto);
// The text at (left, top), clipped to the box from (left, top) to
// (right, bottom) (right and bottom edges excluded). When the painter's brush
// is not transparent the box is filled with it first.
FUNCOES_EXPORT void PrintText(QPainter& canvas, int left, int top, int right, int bottom, const QString& texto);
// The text at y, centred in the band from x = 0 to x = largura; an odd
// difference puts the start on the even neighbour (5 -> 2, 7 -> 4).
FUNCOES_EXPORT void PrintCenter(QPainter& canvas, int largura, int y, const QString& texto);
// The text at y, ending at x (right-aligned on x).
FUNCOES_EXPORT void PrintLeft(QPainter& canvas, int x, int y, const QString& texto);
