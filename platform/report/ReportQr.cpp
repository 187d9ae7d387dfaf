/*
 * Encodes text as UTF-8 into a QR symbol with libqrencode and draws it in black and white, one
 * pixel per module and without a quiet zone. Both modes end in the same QRcode pointer, so the
 * failure check, the drawing and the freeing are shared.
 */
#include "Report.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>

namespace report {

QImage qrCodeImage(const QString& text, QrLevel level, QrMode mode)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        throw ReportError(QStringLiteral("Prázdny text sa nedá zakódovať ako QR kód"));
    const QRecLevel ecLevel = level == QrLevel::L ? QR_ECLEVEL_L
        : level == QrLevel::Q                     ? QR_ECLEVEL_Q
        : level == QrLevel::H                     ? QR_ECLEVEL_H
                                                  : QR_ECLEVEL_M;
    QRcode* code = nullptr;
    if (mode == QrMode::Alphanumeric) {
        // One alphanumeric segment; libqrencode refuses a character outside the set.
        QRinput* input = QRinput_new2(0, ecLevel);
        if (input
            && QRinput_append(input, QR_MODE_AN, int(bytes.size()),
                              reinterpret_cast<const unsigned char*>(bytes.constData()))
                == 0)
            code = QRcode_encodeInput(input);
        // Freeing may change errno, which the error message below reads, so its value is carried
        // across.
        const int error = errno;
        if (input)
            QRinput_free(input);
        errno = error;
    } else {
        // encodeData rather than encodeString8bit: the text may hold a NUL.
        code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                 ecLevel);
    }
    if (!code)
        throw ReportError(QStringLiteral("Text sa nedá zakódovať ako QR kód (%1 bajtov): %2")
                              .arg(bytes.size())
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // The symbol is square and stored row by row; the low bit of a data byte is the module's
    // colour. With a width of 21, the module at x 3, y 2 is data[2 * 21 + 3], that is data[45].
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
