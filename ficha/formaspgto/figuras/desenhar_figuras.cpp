// Draws the six pictures of the payment-method chooser (64 x 64 PNG with a
// transparent background) into the folder given on the command line. The
// PNG files are kept in the tree and bundled through figuras.qrc; run this
// again only to change a picture:
//   ninja kolvar-desenhar-figuras && ./bin/kolvar-desenhar-figuras ../ficha/formaspgto/figuras
#include <cmath>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Every coordinate below assumes a 64-pixel square.
constexpr int kLado = 64;

QImage nova()
{
    // The image is premultiplied ARGB filled with transparent, so anything left unpainted stays
    // see-through in the PNG.
    QImage img(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Every outline is drawn with round caps and joins.
void caneta(QPainter& p, const QColor& cor, qreal largura)
{
    p.setPen(QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QFont fonte(int pixels, bool negrito = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is set in pixels, so text matches the image's pixels whatever the screen
    // resolution.
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// Two banknotes, the front one with "R$", and a coin.
QImage dinheiro()
{
    QImage img = nova();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor verdeEscuro(20, 100, 40), verde(120, 190, 110), verdeClaro(190, 230, 180);
    // save and restore keep the translate and rotate on the back note only. Its rectangle is
    // centred on the origin (-27..27, -15..15), so the note turns about (32, 30).
    p.save();
    p.translate(32, 30);
    p.rotate(-12);
    caneta(p, verdeEscuro, 2);
    p.setBrush(verde);
    p.drawRoundedRect(QRectF(-27, -15, 54, 30), 3, 3);
    p.restore();

    caneta(p, verdeEscuro, 2);
    p.setBrush(verdeClaro);
    p.drawRoundedRect(QRectF(4, 22, 54, 30), 3, 3);
    p.setBrush(Qt::NoBrush);
    caneta(p, verdeEscuro, 1);
    // The circle (radius 10 at 31, 37) spans 21..41 by 27..47, the same box as the text, so "R$"
    // sits centred in it.
    p.drawEllipse(QPointF(31, 37), 10, 10);
    p.setFont(fonte(11));
    p.setPen(verdeEscuro);
    p.drawText(QRectF(21, 27, 20, 20), Qt::AlignCenter, QStringLiteral("R$"));

    // The coin.
    caneta(p, QColor(150, 110, 10), 2);
    p.setBrush(QColor(245, 200, 60));
    // The coin reaches x 60 and y 62, over the front note's lower right corner (which ends at 58,
    // 52). Drawn last, it lies on top.
    p.drawEllipse(QPointF(50, 52), 10, 10);
    caneta(p, QColor(150, 110, 10), 1.5);
    p.drawEllipse(QPointF(50, 52), 6, 6);
    return img;
}

// A cheque: lines for the payee and the amount, the amount box and a signature.
QImage cheque()
{
    QImage img = nova();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    caneta(p, QColor(60, 80, 120), 2);
    p.setBrush(QColor(225, 235, 250));
    p.drawRoundedRect(QRectF(2, 14, 60, 36), 3, 3);
    // The band is inset one pixel inside the 2-pixel outline, so the border stays visible around
    // the top stripe.
    p.fillRect(QRectF(3, 15, 58, 6), QColor(120, 150, 200));
    caneta(p, QColor(60, 80, 120), 1.5);
    p.setBrush(Qt::white);
    // The amount box starts at x 37, just right of the payee line that ends at x 33.
    p.drawRect(QRectF(37, 23, 21, 10));
    p.setFont(fonte(7));
    p.drawText(QRectF(37, 23, 21, 10), Qt::AlignCenter, QStringLiteral("R$"));
    caneta(p, QColor(100, 110, 140), 1.2);
    p.drawLine(QPointF(7, 29), QPointF(33, 29));
    p.drawLine(QPointF(7, 36), QPointF(56, 36));
    p.drawLine(QPointF(30, 45), QPointF(56, 45));
    // The signature.
    QPainterPath assinatura;
    // The signature runs from x 32 to 55, just above the last line (y 45, x 30 to 56).
    assinatura.moveTo(32, 44);
    assinatura.cubicTo(35, 37, 38, 47, 41, 41);
    assinatura.cubicTo(43, 37, 45, 46, 48, 42);
    assinatura.cubicTo(50, 39, 52, 44, 55, 41);
    caneta(p, QColor(20, 40, 140), 1.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(assinatura);
    return img;
}

// A bank card: body, chip, magnetic stripe below the chip, and a mark.
QImage cartao(const QColor& corpo, const QColor& borda, const QString& marca, bool circulos)
{
    QImage img = nova();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    caneta(p, borda, 2);
    // The gradient runs down from the card's top (y 12) to its bottom (y 52), lighter at the top.
    QLinearGradient g(0, 12, 0, 52);
    g.setColorAt(0, corpo.lighter(125));
    g.setColorAt(1, corpo);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 12, 60, 40), 5, 5);
    // The chip.
    caneta(p, QColor(140, 110, 30), 1);
    p.setBrush(QColor(235, 200, 90));
    p.drawRoundedRect(QRectF(8, 20, 13, 10), 2, 2);
    // The two lines cut the chip (8..21 by 20..30) through its middles, at y 25 and x 14.5.
    p.drawLine(QPointF(8, 25), QPointF(21, 25));
    p.drawLine(QPointF(14.5, 20), QPointF(14.5, 30));
    // The number.
    p.setPen(QColor(255, 255, 255, 220));
    p.setFont(fonte(6, false));
    p.drawText(QRectF(7, 33, 50, 8), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0000 0000 0000"));
    // With circulos set, two overlapping discs (centres 7 apart, radius 5) are drawn instead of
    // text; the credit card uses this and passes an empty mark.
    if (circulos) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 40, 40, 230));
        p.drawEllipse(QPointF(44, 45), 5, 5);
        p.setBrush(QColor(250, 180, 20, 230));
        p.drawEllipse(QPointF(51, 45), 5, 5);
    } else {
        p.setPen(Qt::white);
        p.setFont(fonte(7));
        // The mark is right-aligned, ending at x 59 inside the card's right edge.
        p.drawText(QRectF(14, 41, 45, 10), Qt::AlignRight | Qt::AlignVCenter, marca);
    }
    return img;
}

// A bank building and an arrow going into it.
QImage deposito()
{
    QImage img = nova();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor pedra(200, 200, 210), contorno(70, 70, 90);
    caneta(p, contorno, 1.5);
    p.setBrush(pedra);
    // The roof's apex is at (32, 12). The four columns at x 12, 24, 36 and 48 are each 5 pixels
    // wide.
    QPolygonF frontao{QPointF(6, 26), QPointF(32, 12), QPointF(58, 26)};
    p.drawPolygon(frontao);
    p.drawRect(QRectF(8, 26, 48, 4));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(12 + i * 12, 31, 5, 18));
    p.drawRect(QRectF(6, 49, 52, 5));
    p.drawRect(QRectF(3, 54, 58, 5));
    // The arrow (money going in), drawn over the roof.
    caneta(p, QColor(20, 110, 40), 1.5);
    p.setBrush(QColor(60, 170, 80));
    // The shaft runs from y 0 to 9 between x 28 and 36, and the head widens to 23..41 and points
    // at (32, 19), below the apex, so it is drawn last and covers the roof.
    QPolygonF seta{QPointF(28, 0), QPointF(36, 0), QPointF(36, 9), QPointF(41, 9),
                   QPointF(32, 19), QPointF(23, 9), QPointF(28, 9)};
    p.drawPolygon(seta);
    return img;
}

// A car with a percent badge: a vehicle bought on credit.
QImage financiamento()
{
    QImage img = nova();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lataria(40, 90, 170), contorno(20, 40, 90);
    QPainterPath carro;
    carro.moveTo(3, 44);
    carro.lineTo(3, 36);
    carro.quadTo(4, 32, 10, 31);
    carro.lineTo(17, 30);
    carro.lineTo(25, 22);
    carro.lineTo(43, 22);
    carro.lineTo(51, 30);
    carro.quadTo(59, 31, 60, 36);
    carro.lineTo(60, 44);
    carro.closeSubpath();
    caneta(p, contorno, 1.5);
    p.setBrush(lataria);
    p.drawPath(carro);
    p.setBrush(QColor(200, 225, 250));
    p.drawPolygon(QPolygonF{QPointF(20, 30), QPointF(26, 25), QPointF(33, 25), QPointF(33, 30)});
    p.drawPolygon(QPolygonF{QPointF(36, 30), QPointF(36, 25), QPointF(42, 25), QPointF(47, 30)});
    p.setBrush(QColor(40, 40, 40));
    // The wheels are drawn after the body, so their tops (radius 6 about y 45) cover the body's
    // bottom edge at y 44.
    p.drawEllipse(QPointF(16, 45), 6, 6);
    p.drawEllipse(QPointF(47, 45), 6, 6);
    p.setBrush(QColor(190, 190, 190));
    p.drawEllipse(QPointF(16, 45), 2.5, 2.5);
    p.drawEllipse(QPointF(47, 45), 2.5, 2.5);
    // The badge.
    caneta(p, QColor(150, 90, 0), 1.5);
    p.setBrush(QColor(250, 190, 40));
    // The badge (radius 11 at 50, 13) spans 39..61 by 2..24, exactly the box the "%" is centred
    // in.
    p.drawEllipse(QPointF(50, 13), 11, 11);
    p.setPen(QColor(90, 50, 0));
    p.setFont(fonte(14));
    p.drawText(QRectF(39, 2, 22, 22), Qt::AlignCenter, QStringLiteral("%"));
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QGuiApplication exists, so the tool runs without a
    // display. The GUI application is needed to draw text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // With no argument, the pictures go into the current directory.
    const QDir pasta(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // All six pictures are drawn before any file is written.
    const std::pair<const char*, QImage> figuras[] = {
        {"dinheiro.png", dinheiro()},
        {"cheque.png", cheque()},
        {"cartao_debito.png", cartao(QColor(20, 90, 170), QColor(10, 40, 90), QStringLiteral("DÉBITO"), false)},
        {"cartao_credito.png", cartao(QColor(40, 40, 50), QColor(10, 10, 20), QString(), true)},
        {"deposito.png", deposito()},
        {"financiamento.png", financiamento()},
    };
    for (const auto& [nome, img] : figuras) {
        // The first failed save ends the run with status 1, and files already written stay.
        if (!img.save(pasta.filePath(QString::fromLatin1(nome))))
            return 1;
    }
    // Status 0 only when all six files were saved.
    return 0;
}
