/*
 * Creates the five data modules in library order and frees them in reverse, so each module goes
 * before those created ahead of it.
 */
#include "data_modules.h"

#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untfinancelink.h"

namespace kolvar::test {

void createDataModules()
{
    criarDtmConexao();
    criarDtmConsultas();
    criarDtmDados();
    criarDtmCadastros();
    criarDtmFinanceLink();
}

void freeDataModules()
{
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();
}

}  // namespace kolvar::test
