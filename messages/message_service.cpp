#include "message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace kolvar {

MessageService::~MessageService() = default;

namespace {

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Kolvar") : name;
}

class DialogMessageService final : public MessageService {
public:
    void show(MessageKind kind, const QString& text) override
    {
        QWidget* parent = QApplication::activeWindow();
        switch (kind) {
        case MessageKind::Warning:
            QMessageBox::warning(parent, applicationTitle(), text);
            break;
        case MessageKind::Error:
            QMessageBox::critical(parent, applicationTitle(), text);
            break;
        case MessageKind::Information:
            QMessageBox::information(parent, applicationTitle(), text);
            break;
        }
    }

    bool ask(const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                   QLineEdit::Normal, value, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    bool choosePrinter(QPrinter* printer) override
    {
        QPrintDialog dialog(printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
};

DialogMessageService g_dialogs;
MessageService* g_current = nullptr;

}  // namespace

MessageService& messages()
{
    return g_current ? *g_current : g_dialogs;
}

void setMessageService(MessageService* service)
{
    g_current = service;
}

void avisar(const QString& text) { messages().show(MessageKind::Warning, text); }
void mostrarErro(const QString& text) { messages().show(MessageKind::Error, text); }
void informar(const QString& text) { messages().show(MessageKind::Information, text); }
bool perguntar(const QString& text) { return messages().ask(text); }

}  // namespace kolvar
