/*
 * Installs itself as the message service when constructed and removes itself when destroyed. Each
 * kind of answer waits in its own first-in-first-out queue. Each prompt records what was asked and
 * pops the front answer of its kind; if none is queued it adds a test failure and returns the
 * refusing value. The destructor reports every answer left unused.
 */
#include "scripted_messages.h"

#include <gtest/gtest.h>

namespace kolvar::test {

ScriptedMessages::ScriptedMessages() { setMessageService(this); }

ScriptedMessages::~ScriptedMessages()
{
    // Uninstalled before the checks, so nothing reaches this object while it is being torn down.
    setMessageService(nullptr);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " Yes/No answer(s) never asked for";
    EXPECT_TRUE(m_threeAnswers.empty()) << m_threeAnswers.size() << " Sim/Não/Cancelar answer(s) never asked for";
    EXPECT_TRUE(m_inputAnswers.empty()) << m_inputAnswers.size() << " input answer(s) never asked for";
    EXPECT_TRUE(m_printerAnswers.empty()) << m_printerAnswers.size() << " printer answer(s) never asked for";
    EXPECT_TRUE(m_printAnswers.empty()) << m_printAnswers.size() << " print dialog answer(s) never asked for";
}

void ScriptedMessages::answerQuestion(bool yes) { m_answers.push_back(yes); }
void ScriptedMessages::answerYesNoCancel(Resposta answer) { m_threeAnswers.push_back(answer); }
void ScriptedMessages::answerInput(std::optional<QString> value) { m_inputAnswers.push_back(std::move(value)); }
void ScriptedMessages::answerPrinter(bool accept) { m_printerAnswers.push_back(accept); }
void ScriptedMessages::answerPrint(PrintChoice choice, std::function<void(QPrinter*)> setUp)
{
    m_printAnswers.emplace_back(choice, std::move(setUp));
}

QString ScriptedMessages::lastText() const
{
    return m_shown.empty() ? QString() : m_shown.back().text;
}

// Only Yes/No answers are dropped; the other queues are left as they are.
size_t ScriptedMessages::dropUnusedAnswers()
{
    const size_t n = m_answers.size();
    m_answers.clear();
    return n;
}

// Empties the records of what was shown and asked; queued answers stay.
void ScriptedMessages::clear()
{
    m_shown.clear();
    m_questions.clear();
    m_inputs.clear();
}

void ScriptedMessages::show(MessageKind kind, const QString& text, const QString& detail)
{
    m_shown.push_back({kind, text, detail});
}

bool ScriptedMessages::ask(const QString& text)
{
    m_questions.push_back(text);
    // With nothing queued the question is answered No, after the failure is recorded.
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

Resposta ScriptedMessages::askYesNoCancel(const QString& text)
{
    m_questions.push_back(text);
    if (m_threeAnswers.empty()) {
        ADD_FAILURE() << "Unexpected Sim/Não/Cancelar question: " << text.toStdString();
        // With nothing queued the answer is Cancelar.
        return Resposta::Cancelar;
    }
    const Resposta answer = m_threeAnswers.front();
    m_threeAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedMessages::input(const QString& caption, const QString& prompt,
                                               const QString&)
{
    // Recorded as "caption|prompt"; the third parameter, the initial value, is ignored.
    m_inputs.push_back(caption + QLatin1Char('|') + prompt);
    if (m_inputAnswers.empty()) {
        ADD_FAILURE() << "Unexpected input box: " << caption.toStdString();
        return std::nullopt;
    }
    auto value = m_inputAnswers.front();
    m_inputAnswers.pop_front();
    return value;
}

bool ScriptedMessages::choosePrinter(QPrinter*)
{
    if (m_printerAnswers.empty()) {
        ADD_FAILURE() << "Unexpected printer dialog";
        return false;
    }
    const bool ok = m_printerAnswers.front();
    m_printerAnswers.pop_front();
    return ok;
}

PrintChoice ScriptedMessages::choosePrint(QPrinter* printer)
{
    if (m_printAnswers.empty()) {
        ADD_FAILURE() << "Unexpected print dialog";
        return PrintChoice::Cancel;
    }
    // The pair is copied out before pop_front, so setUp is still valid when it runs on the
    // printer.
    auto [choice, setUp] = m_printAnswers.front();
    m_printAnswers.pop_front();
    if (setUp)
        setUp(printer);
    return choice;
}

}  // namespace kolvar::test
