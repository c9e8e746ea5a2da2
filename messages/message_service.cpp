#include "message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <cstdio>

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

// For programs run by other programs (and the launcher's own tests): with
// KOLVAR_NONINTERACTIVE=1 nothing waits for a person. Messages go to standard
// error, questions are answered No, input boxes and printer choices cancelled.
class StderrMessageService final : public MessageService {
public:
    void show(MessageKind kind, const QString& text) override
    {
        static const char* const names[] = {"Aviso", "Erro", "Informação"};
        std::fprintf(stderr, "%s: %s\n", names[int(kind)], text.toLocal8Bit().constData());
    }
    bool ask(const QString& text) override
    {
        std::fprintf(stderr, "Pergunta: %s -> Não\n", text.toLocal8Bit().constData());
        return false;
    }
    std::optional<QString> input(const QString& caption, const QString&, const QString&) override
    {
        std::fprintf(stderr, "Entrada: %s -> cancelada\n", caption.toLocal8Bit().constData());
        return std::nullopt;
    }
    bool choosePrinter(QPrinter*) override { return false; }
};

DialogMessageService g_dialogs;
StderrMessageService g_stderr;
MessageService* g_current = nullptr;

}  // namespace

MessageService& messages()
{
    if (g_current)
        return *g_current;
    static const bool nonInteractive = qEnvironmentVariableIntValue("KOLVAR_NONINTERACTIVE") == 1;
    if (nonInteractive)
        return g_stderr;
    return g_dialogs;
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
