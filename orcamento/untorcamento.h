#pragma once
// TFrmOrcamento: the budget-item catalog (CDORCAMENTO). The clerk adds or
// renames items (each with its revenue account "6.01." + code in the finance
// database) and chooses one item for the budget of the ficha.
//
// How the Ficha uses it:
//   FrmOrcamento = new TFrmOrcamento();          // FormCreate opens the catalog
//   QStringList jaNaFicha;                        // codes already in the budget, as "7", "12"...
//   FrmOrcamento->SetOrcamentos(jaNaFicha);
//   FrmOrcamento->exec();
//   if (FrmOrcamento->codigo() > 0 && !FrmOrcamento->descricao().trimmed().isEmpty())
//       adicionar(FrmOrcamento->codigo(), FrmOrcamento->descricao());
//   delete FrmOrcamento;                          // also clears FrmOrcamento
//
// After the modal show either Codigo/Descricao are the item chosen with
// "&Selecionar" (never one listed in Orcamentos) or Codigo is 0 and Descricao
// empty. Saving an item commits the catalog at once (DtmCadastros); the
// account change stays pending in DtmFinanceLink until the Ficha commits or
// rolls back its finance work.
#include <optional>

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "orcamento_export.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QStyleOptionViewItem;

namespace kolvar {
class DataSetModel;
class Query;
}  // namespace kolvar

class ORCAMENTO_EXPORT TFrmOrcamento : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Codigo READ codigo WRITE SetCodigo)
    Q_PROPERTY(QString Descricao READ descricao WRITE SetDescricao)
    Q_PROPERTY(QStringList Orcamentos READ orcamentos WRITE SetOrcamentos)

public:
    explicit TFrmOrcamento(QWidget* parent = nullptr);
    ~TFrmOrcamento() override;

    void SetCodigo(int codigo) { Codigo = codigo; }
    void SetDescricao(const QString& descricao) { Descricao = descricao; }
    // Replaces the list's contents with a copy of the given lines.
    void SetOrcamentos(const QStringList& orcamentos);

    int codigo() const { return Codigo; }
    QString descricao() const { return Descricao; }
    QStringList orcamentos() const { return Orcamentos; }
    // Whole line, letter case ignored.
    bool jaNaFicha(const QString& codigo) const;

    // Colours of one grid cell; no value keeps the grid's own colours.
    struct CoresCelula {
        QColor fundo;
        QColor texto;
    };
    std::optional<CoresCelula> GridOrcamentoDrawColumnCell(int row, bool selecionada) const;

    // Controls.
    QLabel* Label1 = nullptr;
    QLineEdit* EdtCodigo = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EdtDescricao = nullptr;
    QPushButton* BtnAdicionar = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QTableView* GridOrcamento = nullptr;
    QWidget* Shape1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* BtnSelecionar = nullptr;
    QPushButton* BtnFechar = nullptr;

public slots:
    void BtnAdicionarClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnSelecionarClick();
    void BtnFecharClick();
    void GridOrcamentoDblClick();

    // Every way of closing ends here (buttons, close box, Escape).
    void done(int result) override;

protected:
    void FormCreate(QObject* sender);
    void FormDestroy(QObject* sender);
    void FormClose(QObject* sender);
    void FormKeyPress(QObject* sender, QChar& key);
    void showEvent(QShowEvent* event) override;

private:
    void criarControles();
    void limparEdits();
    // Commits the posted item together with its account "6.01.NN" (created or
    // renamed); on failure neither is stored, the clerk is told and false is returned.
    bool gravarItemEConta(int codigo, const QString& descricao);

    int Codigo = 0;
    QString Descricao;
    QStringList Orcamentos;
    bool m_selecionado = false;
    bool m_mostrado = false;
    // The catalog module's query; it goes with its library, possibly first.
    QPointer<kolvar::Query> m_orcamento;
    kolvar::DataSetModel* m_modelo = nullptr;
};

// Filled by the caller when it creates the screen; cleared when that screen goes.
ORCAMENTO_EXPORT extern TFrmOrcamento* FrmOrcamento;
