#pragma once
// Test double of the message service: records every message shown and
// answers questions (Yes/No and Sim/Não/Cancelar), input boxes and printer
// choices from a script. An
// unexpected question fails the test; so does an answer left unused when the
// double goes out of scope. Installed on construction, removed on destruction,
// so answers never leak from one test into the next.
#include "message_service.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kolvar::test {

struct ShownMessage {
    MessageKind kind;
    QString text;
    QString detail;  // behind the box's details button; usually empty
};

class ScriptedMessages final : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queue the answer to the next Yes/No question. Both kinds of question
    // are recorded in questions().
    void answerQuestion(bool yes);
    // Queue the answer to the next Sim / Não / Cancelar question.
    void answerYesNoCancel(Resposta answer);
    // Queue the answer to the next input box (nullopt = cancel).
    void answerInput(std::optional<QString> value);
    // Queue the answer to the next printer choice.
    void answerPrinter(bool accept);
    // Queue the answer to the next printer dialog of the print path; setUp
    // plays the clerk's choices on the printer (its name, a PDF file, copies).
    void answerPrint(PrintChoice choice, std::function<void(QPrinter*)> setUp = {});

    const std::vector<ShownMessage>& shown() const { return m_shown; }
    const std::vector<QString>& questions() const { return m_questions; }
    const std::vector<QString>& inputPrompts() const { return m_inputs; }
    // Drops the Yes/No answers not asked for so far and returns how many
    // there were: for an operation that may stop before its question (a row
    // another workstation changed), where that is not a fault.
    size_t dropUnusedAnswers();
    // Text of the last message shown, or empty.
    QString lastText() const;
    void clear();

    void show(MessageKind kind, const QString& text, const QString& detail) override;
    bool ask(const QString& text) override;
    Resposta askYesNoCancel(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override;
    bool choosePrinter(QPrinter* printer) override;
    PrintChoice choosePrint(QPrinter* printer) override;

private:
    std::vector<ShownMessage> m_shown;
    std::vector<QString> m_questions;
    std::vector<QString> m_inputs;
    std::deque<bool> m_answers;
    std::deque<Resposta> m_threeAnswers;
    std::deque<std::optional<QString>> m_inputAnswers;
    std::deque<bool> m_printerAnswers;
    std::deque<std::pair<PrintChoice, std::function<void(QPrinter*)>>> m_printAnswers;
};

}  // namespace kolvar::test
