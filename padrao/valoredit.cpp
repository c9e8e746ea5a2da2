#include "valoredit.h"

#include "formato.h"
#include "fronteira.h"
#include "untfuncoes.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace kolvar {

namespace {

// Set while a refused edit takes the focus back (see the header).
bool g_refazendoFoco = false;

}  // namespace

CampoValor::CampoValor(QLineEdit* edit, RegrasValor regras)
    : QObject(edit), m_edit(edit), m_regras(std::move(regras))
{
    setObjectName(QStringLiteral("CampoValor"));
    edit->installEventFilter(this);
}

CampoValor* regrasDeValor(QLineEdit* edit, RegrasValor regras)
{
    return new CampoValor(edit, std::move(regras));
}

CampoValor* CampoValor::de(QObject* edit)
{
    return edit ? edit->findChild<CampoValor*>(QStringLiteral("CampoValor"), Qt::FindDirectChildrenOnly) : nullptr;
}

void CampoValor::filtrarTecla(QChar& key)
{
    if (key == QChar(8) || key == QLatin1Char(',') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    // Tab, Enter, Escape and the Ctrl combinations are keys, not characters typed.
    if (key.unicode() < 32 || key.unicode() == 127)
        return;
    key = QChar(0);
}

bool CampoValor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Ctrl+A, Ctrl+C, Alt+... are the edit's shortcuts, not characters typed.
        if (ke->text().isEmpty() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QChar key = ke->text().at(0);
        filtrarTecla(key);
        return key.isNull();
    }
    if (event->type() == QEvent::FocusIn && m_regras.limparAoEntrar) {
        m_edit->setText(RetornarMoedaStr(m_edit->text()));
        return false;
    }
    if (saidaDoCampo(event) && !m_saindo && !g_refazendoFoco) {
        // The edit finishes its own leave first; the check (which may put the
        // focus back) comes after, as an exit handler.
        m_saindo = true;
        QCoreApplication::sendEvent(watched, event);
        m_saindo = false;
        // What aposValor does may fail; nothing may escape into the event loop.
        protegido([this] { sair(); });
        return true;
    }
    return false;
}

void CampoValor::sair()
{
    if (m_edit->text().trimmed().isEmpty()) {
        switch (m_regras.vazio) {
        case RegrasValor::Vazio::Fica:
            return;
        case RegrasValor::Vazio::ZeroFormatado:
            m_edit->setText(QStringLiteral("0,00"));
            return;
        case RegrasValor::Vazio::Zero:
            m_edit->setText(QStringLiteral("0"));
            break;
        }
    }
    std::optional<Currency> valor = Currency::fromDecimalText(RetornarMoedaStr(m_edit->text()));
    if (!valor && m_regras.mensagem.isEmpty())
        valor = RetornarMoeda(m_edit->text());
    if (valor) {
        m_edit->setText(formato::valor(*valor));
        if (m_regras.aposValor)
            m_regras.aposValor(m_edit, *valor);
        return;
    }
    g_refazendoFoco = true;
    struct Fim {
        ~Fim() { g_refazendoFoco = false; }
    } fim;
    messages().show(m_regras.tipo, m_regras.mensagem, QString());
    if (m_edit->isVisible())
        m_edit->setFocus();
}

}  // namespace kolvar
