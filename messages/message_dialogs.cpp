/*
 * Implements the message service with Qt's standard modal dialogs and makes it the default while
 * this library is loaded. Each box is parented to the active window, titled with the application's
 * display name, and given Portuguese button captions. A static registration object sets the
 * default pointer at load time and clears it at unload.
 */
#include "message_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace kolvar {

namespace {

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    // An empty display name falls back to "Kolvar".
    return name.isEmpty() ? QStringLiteral("Kolvar") : name;
}

class DialogMessageService final : public MessageService {
public:
    void show(MessageKind kind, const QString& text, const QString& detail) override
    {
        // Indexed by MessageKind, so its order must stay Warning, Error, Information.
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information};
        QMessageBox box(icons[int(kind)], applicationTitle(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        if (!detail.isEmpty())
            box.setDetailedText(detail);
        box.exec();
    }

    bool ask(const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        // No is the default, so a stray Enter never confirms.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    Resposta askYesNoCancel(const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
        box.setDefaultButton(QMessageBox::Cancel);
        // Escape and the window's close button both give Cancel; the default branch maps any other
        // result to Cancelar too.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return Resposta::Sim;
        case QMessageBox::No: return Resposta::Nao;
        default: return Resposta::Cancelar;
        }
    }

    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Cancelar"));
        // Accepting with an empty text returns an empty string, not nullopt.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    bool choosePrinter(QPrinter* printer) override
    {
        QPrintDialog dialog(printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

    PrintChoice choosePrint(QPrinter* printer) override
    {
        QPrintDialog dialog(printer, QApplication::activeWindow());
        // The preview is asked for from the printer dialog itself, so the
        // printer dialog stays the one way into printing.
        constexpr int kPreview = 2;
        // 2 differs from Rejected (0) and Accepted (1), so done(kPreview) tells the preview apart.
        // When the dialog has no QDialogButtonBox child, no button is added and only Print or
        // Cancel can come back.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            QPushButton* preview = buttons->addButton(QStringLiteral("&Visualizar..."), QDialogButtonBox::ActionRole);
            QObject::connect(preview, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kPreview); });
        }
        const int result = dialog.exec();
        if (result == kPreview)
            return PrintChoice::Preview;
        return result == QDialog::Accepted ? PrintChoice::Print : PrintChoice::Cancel;
    }
};

// Defined before g_registro, so it is constructed before being registered and destroyed after
// being unregistered.
DialogMessageService g_dialogs;

// Loading the library makes the dialogs the default; unloading takes them back.
struct Registro {
    Registro() { setDefaultMessageService(&g_dialogs); }
    // Clearing the default at unload keeps messages() from returning an object whose code is gone;
    // it then falls back to standard error.
    ~Registro() { setDefaultMessageService(nullptr); }
} g_registro;

}  // namespace

MessageService& dialogMessageService()
{
    return g_dialogs;
}

}  // namespace kolvar
