#pragma once
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace dpdph {

// One control of the 2025 return laid over its box of a page image.
struct Pole {
    int strana;      // 1, 2 or 3
    QString nazov;   // the control's objectName ("Edit_DPID", "ComboBox_ZdaObdMes", "CheckBox_R24", ...)
    QRect rect;      // in the page image's pixels (1014 x 1433)
    QString popis;   // the box's label printed on the page image; empty where none is
                     // (the tax-office button, the row marks under their column caption)
};

constexpr int kSirkaStrany = 1014;
constexpr int kVyskaStrany = 1433;

// Every control of pages 1 to 3 in tab order per page: the edits, the two
// period combo boxes, the check boxes and the tax-office button BitBtn_DanUrad.
const QList<Pole>& polia2025();
// The rectangle of a control by its objectName; an empty one when it has none.
QRect poloha2025(const QString& nazov);
// The text printed beside an amount row of pages 2 and 3 ("Edit_r01": what
// the row holds, with its rate where the row takes one rate); empty for
// another name.
QString popisRiadku2025(const QString& nazov);

// The page image (1014 x 1433) of page strana with every box of polia2025()
// drawn and labelled; a null image for another page number. Needs a
// QGuiApplication for its fonts. The shipped images are written by the
// dpdph_strany tool (vat_return/tools) into dist/Images/dpdph/2025/.
QImage nakreslitStranu2025(int strana);

// The field of the return's print table that a control fills: "Edit_r11a"
// r11a, "Edit_DPIDStr2" DPID2, "Edit_DicStr3" Dic3, "CheckBox_R24"
// CheckBoxR24, "ComboBox_ZdaObdMes" ZdanDtMes; empty for the button.
QString poleTlace2025(const QString& nazov);

// The print template of the 2025 return: one sheet of frxDBDataset1 per
// page over its image (Images/dpdph/2025/), each field of polia2025() as a
// text exactly over its control's box, the amounts right-aligned, the check
// boxes a cross when ticked. The dpdph_strany tool writes it into
// dist/DefReporty/.
QByteArray sablona2025();

} // namespace dpdph
