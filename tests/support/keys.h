#pragma once
// Typing as the operator would: key by key, characters outside ASCII too.
#include <QString>
#include <QTest>
#include <QWidget>

namespace kolvar::test {

inline void teclar(QWidget* alvo, const QString& texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(alvo, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace kolvar::test
