#pragma once
// TFrmPadrao: the form every screen the launcher can open derives from. It
// carries the context the screen works on (process key, operator, group),
// fixes the common look of the screens and turns Enter into a step to the
// next field. The key preview itself is padrao/keypreview.h, which plain
// dialogs use as well.
#include <QDialog>
#include <QString>

#include "padrao_export.h"

class PADRAO_EXPORT TFrmPadrao : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ProcessoData READ processoData WRITE SetProcessoData)
    Q_PROPERTY(int ProcessoNro READ processoNro WRITE SetProcessoNro)
    Q_PROPERTY(int CodUsuario READ codUsuario WRITE SetCodUsuario)
    Q_PROPERTY(int CodGrupo READ codGrupo WRITE SetCodGrupo)

public:
    explicit TFrmPadrao(QWidget* parent = nullptr);
    ~TFrmPadrao() override;

    // Plain setters: store the value and nothing else (not overridable).
    void SetProcessoData(const QString& value) { ProcessoData = value; }
    void SetProcessoNro(int value) { ProcessoNro = value; }
    void SetCodUsuario(int value) { CodUsuario = value; }
    void SetCodGrupo(int value) { CodGrupo = value; }

    QString processoData() const { return ProcessoData; }
    int processoNro() const { return ProcessoNro; }
    int codUsuario() const { return CodUsuario; }
    int codGrupo() const { return CodGrupo; }

    // The client area of the form; the border stays fixed.
    void setClientSize(int width, int height);

protected:
    // Clears the context through the setters. Derived creation handlers call
    // this one first.
    virtual void FormCreate(QObject* sender);
    // Sees every key before the focused control (key preview). Enter
    // (character 13) becomes character 0 and the focus steps to the next
    // control in tab order. Set key to 0 to swallow the key.
    virtual void FormKeyPress(QObject* sender, QChar& key);

    void showEvent(QShowEvent* event) override;

    QString ProcessoData;
    int ProcessoNro = 0;
    int CodUsuario = 0;
    int CodGrupo = 0;

private:
    bool m_centred = false;
};
