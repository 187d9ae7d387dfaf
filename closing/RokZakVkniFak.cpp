/*
 * Lets the user choose which earlier invoice years are carried on when the year is closed. ope
 * fills a checkable list from the invoice book, and the confirm handler joins the accounting year
 * and the checked years into one comma-separated string kept in CGlobalVar. The verdict is a flag
 * outside the form, cleared by the constructor and set only on confirmation, so creating another
 * form before reading it loses the answer. ope has to run before the form is shown, because the
 * constructor leaves the list empty.
 */
#include "RokZakVkniFak.h"
#include "UzavierkaPas.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The verdict belongs to the unit, not to the form: the caller reads it
// after it has freed the form.
bool uspVyb = false;

// The qualifier in the body matters: an unqualified call would find this function again and
// recurse.
QLabel* pas(QWidget* parent, const char* name, const QString& text)
{
    QLabel* label = uzavierka::pas(parent, name, text);
    label->setMinimumHeight(22);
    return label;
}

} // namespace

TFRokZakVkniFak::TFRokZakVkniFak(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FRokZakVkniFak"));
    setWindowTitle(QString());
    setModal(true);

    Label1 = pas(this, "Label1", QStringLiteral("Vyberte rok, ktorý bude "));
    Label2 = pas(this, "Label2", QStringLiteral("z knihy faktúr prenesené do dalšieho roka"));

    CheckBox_SelDesSelAll = new QCheckBox(this);
    CheckBox_SelDesSelAll->setObjectName(QStringLiteral("CheckBox_SelDesSelAll"));

    CheckListBox_RokZakVkniFak = new QListWidget(this);
    CheckListBox_RokZakVkniFak->setObjectName(QStringLiteral("CheckListBox_RokZakVkniFak"));

    Label3 = pas(this, "Label3", QStringLiteral("Dokončiť závierku obdobia?"));

    BitBtn_Ulozit = new QPushButton(QStringLiteral("Áno"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter pressed in the
    // list would then confirm the closing.
    BitBtn_Ulozit->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(CheckBox_SelDesSelAll);
    layout->addWidget(CheckListBox_RokZakVkniFak, 1);
    layout->addWidget(Label3);
    layout->addWidget(BitBtn_Ulozit, 0, Qt::AlignHCenter);

    // clicked and not toggled: setChecked in ope then leaves the items alone, and the handler runs
    // only for the user's own click.
    connect(CheckBox_SelDesSelAll, &QCheckBox::clicked, this, [this] { CheckBox_SelDesSelAllClick(); });
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { BitBtn_UlozitClick(); });

    resize(qMax(270, layout->sizeHint().width()), 300);
    ui::centerOnOwner(this);
    FormCreate();
}

TFRokZakVkniFak::~TFRokZakVkniFak() = default;

void TFRokZakVkniFak::FormCreate()
{
    uspVyb = false;
}

void TFRokZakVkniFak::ope()
{
    try {
        db::Connection& connection = DM_AdsConn().getAdsConnection();
        // The accounting year is always carried and goes first in the
        // answer; an invoice without an issue date has no year to offer.
        db::Query q(connection, QStringLiteral("SELECT DISTINCT CAST(strftime('%Y', DatumVystav) AS INTEGER) AS YeaDatVys"
                                               " FROM tbKnihFaktur"
                                               " WHERE strftime('%Y', DatumVystav) IS NOT NULL"
                                               " AND CAST(strftime('%Y', DatumVystav) AS INTEGER) <> ?"
                                               " ORDER BY YeaDatVys DESC"));
        // The accounting year is kept out here because BitBtn_UlozitClick puts it in front itself;
        // otherwise it would stand in the answer twice.
        q.bind(0, CGlobalVar::instance().getUctovanyRokByInteger());
        // The years are gathered before the list is cleared, so a failing query leaves the former
        // entries in place.
        QStringList roky;
        while (q.next())
            roky << QString::number(q.asInt(QStringLiteral("YeaDatVys")));
        CheckListBox_RokZakVkniFak->clear();
        for (const QString& rok : std::as_const(roky)) {
            // Giving the list to the constructor appends the item and hands its ownership to the
            // list.
            auto* item = new QListWidgetItem(rok, CheckListBox_RokZakVkniFak);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        CheckBox_SelDesSelAll->setChecked(true);
    } catch (const std::exception& e) {
        rethrowWrapped(e, QStringLiteral("TFRokZakVkniFak.ope"));
    }
}

int TFRokZakVkniFak::execModal()
{
    // The text passed along holds the years on offer, checked or not.
    return ui::MessageService::instance().execDialog(*this, QStringLiteral("TFRokZakVkniFak"),
                                                     roky().join(QLatin1Char(',')));
}

bool TFRokZakVkniFak::getUspVyb()
{
    return uspVyb;
}

bool TFRokZakVkniFak::vybrat(QWidget* owner)
{
    TFRokZakVkniFak form(owner);
    form.ope();
    form.execModal();
    return getUspVyb();
}

// Works in one direction only: changing a single year leaves this box as it was.
void TFRokZakVkniFak::CheckBox_SelDesSelAllClick()
{
    const Qt::CheckState state = CheckBox_SelDesSelAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CheckListBox_RokZakVkniFak->count(); ++i)
        CheckListBox_RokZakVkniFak->item(i)->setCheckState(state);
}

void TFRokZakVkniFak::BitBtn_UlozitClick()
{
    // With accounting year 2023 and the years 2022 and 2020 checked the answer is
    // "2023,2022,2020"; with nothing checked it is "2023". A refusal never gets here, so the
    // string stored earlier stays.
    QStringList odpoved{QString::number(CGlobalVar::instance().getUctovanyRokByInteger())};
    odpoved += zaskrtnuteRoky();
    CGlobalVar::instance().setGloSelOldYeaInUza(odpoved.join(QLatin1Char(',')));
    uspVyb = true;
    accept();
}

QStringList TFRokZakVkniFak::roky() const
{
    QStringList out;
    for (int i = 0; i < CheckListBox_RokZakVkniFak->count(); ++i)
        out << CheckListBox_RokZakVkniFak->item(i)->text();
    return out;
}

QStringList TFRokZakVkniFak::zaskrtnuteRoky() const
{
    QStringList out;
    for (int i = 0; i < CheckListBox_RokZakVkniFak->count(); ++i)
        if (CheckListBox_RokZakVkniFak->item(i)->checkState() == Qt::Checked)
            out << CheckListBox_RokZakVkniFak->item(i)->text();
    return out;
}
