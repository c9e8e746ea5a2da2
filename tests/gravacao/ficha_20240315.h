#pragma once
// What the Ficha hands to the save for the save tests' process 20240315.7
// (ficha 345, plate ABC1234, owner 123, shop 45), in the editing state; the
// test adds what it changes.
#include "fichagravacao.h"

namespace kolvar::test {

inline gravacao::FichaValores fichaDoProcesso(const QString& usuario = QStringLiteral("MARIA"))
{
    gravacao::FichaValores v;
    v.ProcessoData = QStringLiteral("20240315");
    v.ProcessoNro = 7;
    v.estado = gravacao::EstadoEdicao::Alteracao;
    v.LblProcesso = QStringLiteral("20240315.7");
    v.LblFicha = QStringLiteral("345");
    v.Placa = QStringLiteral("ABC1234");
    v.CodProprietario = 123;
    v.NomeProprietario = QStringLiteral(" JOSÉ DA SILVA ");
    v.CodLoja = 45;
    v.NomeLoja = QStringLiteral("LOJA CENTRO ");
    v.Usuario = usuario;
    return v;
}

}  // namespace kolvar::test
