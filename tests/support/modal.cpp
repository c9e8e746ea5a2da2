/*
 * Polls the event loop every 10 ms for an active modal widget, so the poll keeps running while the
 * code under test sits in exec().
 */
#include "modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace kolvar::test {

void whenModal(std::function<void(QWidget*)> step, int timeoutMs, QWidget* except)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The lambda holds a shared pointer to itself so that each singleShot can reschedule it after
    // whenModal returns. Polling stops once step runs or timeoutMs passes.
    auto poll = std::make_shared<std::function<void()>>();
    QPointer<QWidget> skip(except);
    *poll = [=]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != skip.data() && modal->isVisible()) {
            QTest::qWaitForWindowActive(modal, 1000);
            step(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << "No modal window appeared";
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

}  // namespace kolvar::test
