#include "untpadrao.h"

#include "classregistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

KOLVAR_REGISTER_CLASS(TFrmPadrao);

TFrmPadrao::TFrmPadrao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmPadrao"));
    setWindowTitle(QStringLiteral("FrmPadrao"));
    setClientSize(782, 556);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    // Key preview: the form looks at every key bound for one of its controls.
    qApp->installEventFilter(this);
    FormCreate(this);
}

TFrmPadrao::~TFrmPadrao()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TFrmPadrao::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TFrmPadrao::FormCreate(QObject*)
{
    SetProcessoData(QString());
    SetProcessoNro(0);
    SetCodUsuario(0);
    SetCodGrupo(0);
}

void TFrmPadrao::FormKeyPress(QObject*, QChar& key)
{
    if (key == QChar(13)) {
        key = QChar(0);
        focusNextChild();
    }
}

void TFrmPadrao::showEvent(QShowEvent* event)
{
    if (!m_centred) {
        m_centred = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
}

bool TFrmPadrao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_replacing)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible())
        return false;
    // A key the focused control ignores travels up to its parents as the same
    // event: preview it once, where it was first delivered.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this && widget != focus)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    QChar key;
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (keyEvent->key() == Qt::Key_Escape)
        key = QChar(27);
    else if (!keyEvent->text().isEmpty())
        key = keyEvent->text().at(0);
    else
        return false;  // arrows, function keys: not characters
    const QChar before = key;
    FormKeyPress(watched, key);
    if (key.isNull())
        return true;
    if (key != before) {
        // The handler replaced the character: deliver the new one instead.
        QKeyEvent replaced(QEvent::KeyPress, 0, keyEvent->modifiers(), QString(key));
        m_replacing = true;
        QCoreApplication::sendEvent(watched, &replaced);
        m_replacing = false;
        return true;
    }
    return false;
}
