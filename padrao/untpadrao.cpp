/*
 * Sets up the common dialog base. Its fixed window flags remove resizing. It gives a fixed client
 * size, a button-coloured background and a pixel-sized font. Enter goes through key preview.
 * Centring happens only on the first show.
 */
#include "untpadrao.h"

#include "classregistry.h"
#include "keypreview.h"

#include <QApplication>
#include <QScreen>

KOLVAR_REGISTER_CLASS(TFrmPadrao);

TFrmPadrao::TFrmPadrao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmPadrao"));
    setWindowTitle(QStringLiteral("FrmPadrao"));
    // setFixedSize gives the client area; the window system adds the frame around it.
    setClientSize(782, 556);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    // Key preview: the form looks at every key bound for one of its controls.
    new kolvar::KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
    // Because this call is made in the constructor, it runs TFrmPadrao's own FormCreate and not a
    // derived override.
    FormCreate(this);
}

TFrmPadrao::~TFrmPadrao() = default;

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
    kolvar::enterComoTab(this, key);
}

void TFrmPadrao::showEvent(QShowEvent* event)
{
    // Centring happens only on the first show, so a dialog shown again keeps its position.
    if (!m_centred) {
        m_centred = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // For example, a 782×556 form on a 1920×1040 area: center (959,519) minus (391,278)
            // gives (568,241).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
}
