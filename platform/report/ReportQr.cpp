#include "Report.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>

namespace report {

QImage qrCodeImage(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        throw ReportError(QStringLiteral("Prázdny text sa nedá zakódovať ako QR kód"));
    // encodeData rather than encodeString8bit: the text may hold a NUL.
    QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     0, QR_ECLEVEL_M);
    if (!code)
        throw ReportError(QStringLiteral("Text sa nedá zakódovať ako QR kód (%1 bajtov): %2")
                              .arg(bytes.size())
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    const int width = code->width;
    QImage image(width, width, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                image.setPixel(x, y, qRgb(0, 0, 0));
    QRcode_free(code);
    return image;
}

} // namespace report
