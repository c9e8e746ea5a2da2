/*
 * Installs itself as the modal-window seam for its lifetime. exibir takes answers in queue order,
 * checks that each matches the kind of window opened, and returns the answer's result. The
 * destructor fails the test if any answer is left, naming the first unused one.
 */
#include "scripted_windows.h"

#include <gtest/gtest.h>

namespace kolvar::test {

ScriptedWindows::ScriptedWindows() { setModalWindows(this); }

ScriptedWindows::~ScriptedWindows()
{
    setModalWindows(nullptr);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " window answer(s) never used, the first for "
                                   << (m_answers.empty() ? std::string() : m_answers.front().kind.toStdString());
}

void ScriptedWindows::answer(const QString& kind, Answer answer)
{
    m_answers.push_back({kind, std::move(answer)});
}

size_t ScriptedWindows::dropUnused()
{
    const size_t n = m_answers.size();
    m_answers.clear();
    return n;
}

int ScriptedWindows::exibir(QDialog& window)
{
    const QString kind = tipoDaJanela(window);
    // Every window is recorded, including those that cause a failure.
    m_opened.push_back(kind);
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected modal window: " << kind.toStdString();
        return QDialog::Rejected;
    }
    Expected next = std::move(m_answers.front());
    m_answers.pop_front();
    // A mismatched answer has already been popped and stays consumed, and the window is rejected.
    if (next.kind != kind) {
        ADD_FAILURE() << "Modal window " << kind.toStdString() << " opened where the test expected "
                      << next.kind.toStdString();
        return QDialog::Rejected;
    }
    const int result = next.answer(window);
    // Sets the result on the window so that result() agrees with the value returned.
    window.setResult(result);
    return result;
}

}  // namespace kolvar::test
