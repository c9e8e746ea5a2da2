/*
 * Reads and writes a pre-printed document's field positions in its layout file, and turns texts
 * plus positions into a page drawing. caminhoArquivo settles which file on disk is meant, and both
 * lerPosicoes and gravarPosicoes go through it, so they always agree on the same file. Reading
 * decodes the bytes with win1252::decode, parses them as ArquivoIni and looks up each field's two
 * keys in the kSecao section. Writing merges the new keys into the existing text and replaces the
 * file in one step.
 */
#include "posicoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

#include "canvas.h"
#include "inifile.h"
#include "paths.h"
#include "win1252.h"

namespace kolvar::printbase {

std::vector<QPoint> DescricaoDocumento::padrao() const
{
    std::vector<QPoint> r;
    r.reserve(campos.size());
    for (const CampoPosicionado& c : campos)
        r.emplace_back(c.x, c.y);
    return r;
}

QString caminhoArquivo(const DescricaoDocumento& doc)
{
    const QString caminho = paths::windowsFile(doc.arquivo);
    const QFileInfo info(caminho);
    if (info.exists())
        return caminho;
    // Otherwise the folder is scanned for a name that is equal when case is ignored, and the first
    // match in entryList order wins. With no match, the unmatched path is returned, so a save
    // creates the file under the described name.
    for (const QString& nome : info.dir().entryList(QDir::Files))
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(nome);
    return caminho;
}

LeituraPosicoes lerPosicoes(const DescricaoDocumento& doc)
{
    LeituraPosicoes r;
    const QString caminho = caminhoArquivo(doc);
    if (!QFileInfo::exists(caminho))
        return r;
    QFile f(caminho);
    QByteArray bytes;
    if (QFileInfo(caminho).isDir() || !f.open(QIODevice::ReadOnly)) {
        r.situacao = LeituraPosicoes::Ilegivel;
        r.erro = QFileInfo(caminho).isDir() ? QStringLiteral("é uma pasta") : f.errorString();
        return r;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.situacao = LeituraPosicoes::Ilegivel;
        r.erro = f.errorString();
        return r;
    }
    const ArquivoIni ini = ArquivoIni::deTexto(win1252::decode(bytes));
    const QString secao = QString::fromLatin1(kSecao);
    bool algumaChave = false;
    for (const CampoPosicionado& c : doc.campos) {
        // Missing or non-integer values read as 0, and limitar then clamps every value, so 250
        // becomes 200 and -5 becomes 0.
        algumaChave = algumaChave || ini.valor(secao, c.chaveX) || ini.valor(secao, c.chaveY);
        r.posicoes.emplace_back(limitar(ini.inteiro(secao, c.chaveX, 0)), limitar(ini.inteiro(secao, c.chaveY, 0)));
    }
    if (!algumaChave) {
        r.situacao = LeituraPosicoes::SemPosicoes;
        r.posicoes.clear();
        return r;
    }
    r.situacao = LeituraPosicoes::Lido;
    return r;
}

std::optional<QString> gravarPosicoes(const DescricaoDocumento& doc, const std::vector<QPoint>& posicoes)
{
    const QString caminho = caminhoArquivo(doc);
    ArquivoIni ini;
    QFile atual(caminho);
    // Existing content is loaded so that other sections and keys survive the save; an absent or
    // unopenable file starts from an empty ArquivoIni.
    if (QFileInfo(caminho).isFile() && atual.open(QIODevice::ReadOnly))
        ini = ArquivoIni::deTexto(win1252::decode(atual.readAll()));
    atual.close();

    const QString secao = QString::fromLatin1(kSecao);
    // Stops at the shorter list, so fields beyond the given positions keep whatever the file held.
    for (size_t i = 0; i < doc.campos.size() && i < posicoes.size(); ++i) {
        ini.escrever(secao, doc.campos[i].chaveX, posicoes[i].x());
        ini.escrever(secao, doc.campos[i].chaveY, posicoes[i].y());
    }
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    f.write(win1252::encode(ini.texto()));
    if (!f.commit())
        return f.errorString();
    return std::nullopt;
}

impressao::Desenho desenhoDosCampos(int pontos, const QStringList& textos, const std::vector<QPoint>& posicoes)
{
    // Texts and positions are captured by value, so the drawing does not depend on the caller's
    // lists once it returns; it draws as many entries as the shorter list holds.
    return [pontos, textos, posicoes](QPainter& canvas, const impressao::NovaPagina&) {
        impressao::Folha folha(canvas);
        folha.nome("Courier New");
        folha.tamanho(pontos);
        for (int i = 0; i < textos.size() && size_t(i) < posicoes.size(); ++i)
            folha.texto(posicoes[size_t(i)].x(), posicoes[size_t(i)].y(), textos[i]);
    };
}

}  // namespace kolvar::printbase
