/*
 * Chooses which MessageService answers a request and supplies the standard-error one. messages()
 * prefers the service installed with setMessageService. Next comes the standard-error service when
 * non-interactive or without a default, then the default. The shorthands all go through it on each
 * call.
 */
#include "message_service.h"

#include <QtGlobal>
#include <cstdio>

namespace kolvar {

MessageService::~MessageService() = default;

PrintChoice MessageService::choosePrint(QPrinter* printer)
{
    // A service that only overrides choosePrinter never offers the preview.
    return choosePrinter(printer) ? PrintChoice::Print : PrintChoice::Cancel;
}

namespace {

// For programs run by other programs (and the launcher's own tests), and for
// programs without windows: nothing waits for a person.
class StderrMessageService final : public MessageService {
public:
    void show(MessageKind kind, const QString& text, const QString& detail) override
    {
        // Indexed by MessageKind, in its declaration order.
        static const char* const names[] = {"Aviso", "Erro", "Informação"};
        std::fprintf(stderr, "%s: %s\n", names[int(kind)], text.toLocal8Bit().constData());
        if (!detail.isEmpty())
            std::fprintf(stderr, "  (%s)\n", detail.toLocal8Bit().constData());
    }
    bool ask(const QString& text) override
    {
        std::fprintf(stderr, "Pergunta: %s -> Não\n", text.toLocal8Bit().constData());
        return false;
    }
    Resposta askYesNoCancel(const QString& text) override
    {
        std::fprintf(stderr, "Pergunta: %s -> Cancelar\n", text.toLocal8Bit().constData());
        return Resposta::Cancelar;
    }
    std::optional<QString> input(const QString& caption, const QString&, const QString&) override
    {
        std::fprintf(stderr, "Entrada: %s -> cancelada\n", caption.toLocal8Bit().constData());
        return std::nullopt;
    }
    bool choosePrinter(QPrinter*) override { return false; }
};

StderrMessageService g_stderr;
// Both pointers start null: with neither set, messages() answers on standard error.
MessageService* g_default = nullptr;
MessageService* g_current = nullptr;

}  // namespace

bool naoInterativo()
{
    // Read once on first use; later changes to the environment are not seen.
    static const bool value = qEnvironmentVariableIntValue("KOLVAR_NONINTERACTIVE") == 1;
    return value;
}

MessageService& messages()
{
    // An installed service wins even under KOLVAR_NONINTERACTIVE, so a test double still gets
    // every request.
    if (g_current)
        return *g_current;
    if (naoInterativo() || !g_default)
        return g_stderr;
    return *g_default;
}

void setMessageService(MessageService* service)
{
    // Only the pointer is kept: the caller must reset it before the service is destroyed.
    g_current = service;
}

void setDefaultMessageService(MessageService* service)
{
    g_default = service;
}

void avisar(const QString& text) { messages().show(MessageKind::Warning, text, QString()); }
void mostrarErro(const QString& text, const QString& detail) { messages().show(MessageKind::Error, text, detail); }
void informar(const QString& text) { messages().show(MessageKind::Information, text, QString()); }
bool perguntar(const QString& text) { return messages().ask(text); }
Resposta perguntarSimNaoCancelar(const QString& text) { return messages().askYesNoCancel(text); }

}  // namespace kolvar
