#pragma once
// TFrmSenha: the small modal window that guards a restricted function of
// another screen ("ACESSO RESTRITO").
//
// Calling sequence:
//   auto* frm = new TFrmSenha();            // or create it owned by qApp
//   frm->SetModo(msFixo);
//   frm->SetSenha(kolvar::settings::value(kolvar::senha::kAutorizacaoEstorno));
//   frm->SetMensagem("...");                  // optional
//   frm->exec();
//   const bool ok = frm->acessar();
//   delete frm;
//
// msFixo proves access with the code given through SetSenha plus a
// four-character challenge typed back; msBanco with an operator name and
// password found in CDUSUARIO; msGerente as msBanco, limited to managers.
// The codes themselves are settings (keys below), never literals.
#include <QString>

#include "senha_export.h"
#include "untpadrao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kolvar::senha {
// Settings keys (kolvar::settings::value) of the codes this window checks.
inline constexpr const char* kSenhaPadrao = "senha/padrao";                 // default code of msFixo
inline constexpr const char* kAutorizacaoEstorno = "autorizacao/estorno";   // reversal of money entries
inline constexpr const char* kAutorizacaoComissao = "autorizacao/comissao"; // shop commission date

// The 34 characters the challenge is drawn from: A-Z without O, and 1-9.
inline constexpr const char* kCaracteresDesafio = "ABCDEFGHIJKLMNPQRSTUVWXYZ123456789";
}  // namespace kolvar::senha

enum TModoSenha { msFixo, msBanco, msGerente };

class SENHA_EXPORT TFrmSenha : public TFrmPadrao {
    Q_OBJECT
    Q_PROPERTY(int Modo READ modoAsInt)
    Q_PROPERTY(bool Acessar READ acessar WRITE SetAcessar)
    Q_PROPERTY(QString Mensagem READ mensagem WRITE SetMensagem)

public:
    explicit TFrmSenha(QWidget* parent = nullptr);
    ~TFrmSenha() override;

    void SetModo(TModoSenha modo);
    // The expected code in msFixo. Write-only on purpose: nothing reads a
    // secret back out of the window.
    void SetSenha(const QString& senha);
    // Stores the flag; a granted access with a non-blank Mensagem shows it.
    void SetAcessar(bool flag);
    void SetMensagem(const QString& mensagem);

    TModoSenha modo() const { return Modo; }
    bool acessar() const { return Acessar; }
    QString mensagem() const { return Mensagem; }

    // The challenge as shown (the four labels joined in order).
    QString desafio() const;

    // Controls, by the names the operator's screens know them.
    QLabel* Panel2 = nullptr;
    QTabWidget* PcSenha = nullptr;
    QWidget* TsFixo = nullptr;
    QLabel* LblSenha = nullptr;
    QLineEdit* EdtSenha = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Shape1 = nullptr;
    QLabel* LblRandom1 = nullptr;
    QLabel* LblRandom2 = nullptr;
    QLabel* LblRandom3 = nullptr;
    QLabel* LblRandom4 = nullptr;
    QLineEdit* EdtImagem = nullptr;
    QWidget* TsBanco = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EdtUsuario = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EdtSenha2 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BtnAcessar = nullptr;
    QPushButton* BtnFechar = nullptr;

public slots:
    void BtnAcessarClick();
    void BtnFecharClick();

protected:
    void FormCreate(QObject* sender) override;
    void FormShow(QObject* sender);
    void showEvent(QShowEvent* event) override;

private:
    void criarControles();
    void acessarFixo();
    void acessarBanco();
    int modoAsInt() const { return int(Modo); }

    TModoSenha Modo = msFixo;
    QString Senha;
    bool Acessar = false;
    QString Mensagem;
};
