// The demo company's logo: drawn with shapes (and the trade name when a GUI
// application with fonts is running) and stored as JPEG, the format the
// envelope and the covers print.
#include "demo.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "fb/error.h"

namespace kolvar::schema {

QByteArray demoLogoJpeg()
{
    QImage image(360, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A blue badge with a yellow road stripe and a car's outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 64, 128));
        p.drawRoundedRect(QRectF(6, 6, 108, 108), 18, 18);
        p.setBrush(QColor(255, 204, 0));
        p.drawRect(QRectF(6, 78, 108, 10));
        QPainterPath car;
        car.moveTo(20, 70);
        car.lineTo(28, 50);
        car.lineTo(48, 40);
        car.lineTo(78, 40);
        car.lineTo(94, 52);
        car.lineTo(102, 56);
        car.lineTo(102, 70);
        car.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(car);
        p.setBrush(QColor(0, 64, 128));
        p.drawEllipse(QPointF(40, 70), 8, 8);
        p.drawEllipse(QPointF(84, 70), 8, 8);
        p.setBrush(QColor(0, 64, 128));
        p.drawRect(QRectF(126, 92, 224, 4));
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(24);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(0, 64, 128));
            p.drawText(QRectF(126, 20, 230, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DESPACHANTE"));
            p.drawText(QRectF(126, 52, 230, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("BOA VIAGEM"));
        } else {
            p.setBrush(QColor(0, 64, 128));
            p.drawRect(QRectF(126, 30, 200, 14));
            p.drawRect(QRectF(126, 60, 150, 14));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 85))
        throw fb::Error(QStringLiteral("Não foi possível gravar o logotipo em JPEG (falta o plugin de imagens JPEG do Qt)."));
    return bytes;
}

}  // namespace kolvar::schema
