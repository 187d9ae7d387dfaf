#include "KresliStrany.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace kreslenie {

QFont pismo(int px, bool tucne)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(px);
    f.setBold(tucne);
    return f;
}

QHash<int, QString> nacitatPopisy(const QString& path, QChar prefix, int prvy, int posledny, QString& chyba)
{
    QHash<int, QString> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        chyba = QStringLiteral("cannot read %1").arg(path);
        return out;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 2 || line.at(0) != prefix)
            continue;
        bool ok = false;
        const int riadok = line.mid(1, tab - 1).toInt(&ok);
        if (ok && riadok >= prvy && riadok <= posledny)
            out.insert(riadok, line.mid(tab + 1).trimmed());
    }
    for (int r = prvy; r <= posledny; ++r)
        if (!out.contains(r)) {
            chyba = QStringLiteral("%1 lacks the label of row %2").arg(path).arg(r);
            break;
        }
    return out;
}

void textVnutri(QPainter& p, const QRect& r, int flags, const QString& text, int px, bool tucne)
{
    for (int velkost = px; velkost >= 9; --velkost) {
        p.setFont(pismo(velkost, tucne));
        const QRect potrebne = p.fontMetrics().boundingRect(r, flags | Qt::TextWordWrap, text);
        if (potrebne.height() <= r.height() && potrebne.width() <= r.width())
            break;
    }
    p.drawText(r, flags | Qt::TextWordWrap, text);
}

void text(QPainter& p, const QRect& r, const QString& t, int px, bool tucne, int flags)
{
    p.setPen(kPopis);
    p.setFont(pismo(px, tucne));
    p.drawText(r, flags | Qt::AlignVCenter | Qt::TextWordWrap, t);
}

void ramcek(QPainter& p, const QRect& r)
{
    p.setPen(QPen(kRam, 1));
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    p.setBrush(Qt::NoBrush);
}

void popisPola(QPainter& p, const strany::Pole& pole, int nadPx, int vpravoSirka)
{
    using strany::Kde;
    const QRect r = pole.rect;
    if (pole.popis.isEmpty())
        return;
    p.setPen(kPopis);
    switch (pole.kde) {
    case Kde::Nad:
        p.setFont(pismo(nadPx));
        p.drawText(QRect(r.x(), r.y() - 22, 1100, 20), Qt::AlignLeft | Qt::AlignBottom, pole.popis);
        break;
    case Kde::Pod:
        p.setFont(pismo(12));
        p.drawText(QRect(r.x() - 10, r.bottom() + 3, r.width() + 20, 16), Qt::AlignHCenter | Qt::AlignTop,
                   pole.popis);
        break;
    case Kde::Vpravo:
        p.setFont(pismo(16));
        p.drawText(QRect(r.right() + 12, r.y() - 6, vpravoSirka, r.height() + 12), Qt::AlignLeft | Qt::AlignVCenter,
                   pole.popis);
        break;
    case Kde::Vlavo:
        p.setFont(pismo(16, true));
        p.drawText(QRect(r.x() - 110, r.y(), 100, r.height()), Qt::AlignRight | Qt::AlignVCenter, pole.popis);
        break;
    case Kde::Nikde:
        break;
    }
}

QImage strana(int sirka, int vyska, const std::function<void(QPainter&)>& obsah)
{
    QImage obraz(sirka, vyska, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    obsah(p);
    p.end();
    return obraz.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

int ulozitStrany(const QString& priecinok, const QString& vzor, int pocet, const std::function<QImage(int)>& kresli)
{
    QDir folder(priecinok);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.absolutePath()));
        return 1;
    }
    for (int n = 1; n <= pocet; ++n) {
        const QString path = folder.filePath(vzor.arg(n));
        // A build stopped halfway leaves no picture that looks finished.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !kresli(n).save(&file, "BMP") || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace kreslenie
