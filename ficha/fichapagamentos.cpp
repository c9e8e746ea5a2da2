// The Ficha's side of the money acts: what they read from the screen.
#include "dataset/memtable.h"
#include "listapagamentos.h"
#include "untficha.h"
#include "valoresficha.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

// Gathers into one value everything the money acts read from the screen: the process keys and
// labels, the owner, store and plate, the chosen agent with the typed history and amount, the
// budget sums, the totals derived from them, the payment rows and the selected row.
kolvar::pagamentos::ValoresFicha TFrmFicha::ValoresDaFicha()
{
    kolvar::pagamentos::ValoresFicha v;
    v.ProcessoData = ProcessoData;
    v.ProcessoNro = ProcessoNro;
    v.LblProcesso = LblProcesso->text();
    v.LblFicha = LblFicha->text();
    v.CodProprietario = CodProprietario();
    v.NomeProprietario = NomeProprietario();
    v.CodLoja = CodLoja();
    v.NomeLoja = NomeLoja();
    v.Placa = Placa();
    v.Usuario = Usuario();
    // True only while the record is being inserted or edited; any other m_cadState leaves it
    // false.
    v.editando = m_cadState == csInsert || m_cadState == csEdit;

    v.agente = CmbAgente->currentIndex();
    v.textoAgente = CmbAgente->currentText();
    v.historico = edtHistoricoPgto->text();
    v.valor = edtValorPgto->text();
    v.CodLcto = CodLcto();
    v.CodUnid = CodUnid();

    // With the budget table closed, totalLoja and totalCliente keep whatever ValoresFicha starts
    // them with, and TotaisDaFicha is then worked out from those.
    if (CdsOrcamento->active()) {
        v.totalLoja = CdsOrcamento->aggregateSum(QStringLiteral("VALOR_LOJA"));
        v.totalCliente = CdsOrcamento->aggregateSum(QStringLiteral("VALOR_CLIENTE"));
    }
    v.totais = TotaisDaFicha(v.totalLoja, v.totalCliente);
    v.mostrados = kolvar::pagamentos::CalcularTotais(v.totais);

    v.pagamentos = m_pagamentos->compartilhadas();
    v.saldoDoAgente = m_pagamentos->saldoDoAgente(v.textoAgente);
    const QList<QTreeWidgetItem*> selecionados = LtvPgto->selectedItems();
    // -1 when nothing is selected; otherwise the top-level index of the first selected item.
    v.selecionado = selecionados.isEmpty() ? -1 : LtvPgto->indexOfTopLevelItem(selecionados.first());
    return v;
}
