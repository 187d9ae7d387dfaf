/*
 * Keeps the table of pages that hold a list form and drives those forms without knowing their
 * classes: methods are reached by name through Qt's meta-object, controls by objectName. After a
 * form is created, pripravitZoznam gives it its size and then makes the calls its table row asks
 * for. Later, stlacitKlavesZoznamu turns a key into a button click or an Esc action, chosen by
 * page number and focus, and tells the caller whether the key was used. The table is constant and
 * nothing else is remembered here, so whatever changes lives in the forms.
 */
#include "PagesU.h"

#include "ExceptionU.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace {

// Rows are found by cislo, not by position, so the gaps in the numbering do no harm. A new row
// alone gives a page neither shortcut keys nor a place among the restorable ones: those are
// decided in stlacitKlavesZoznamu and jeObnovitelnaStrana.
const TStrana strany[] = {
    {0, "UctOsnova", true, false, nullptr},
    {1, "UctDennik", false, false, "UctD"},
    {3, "Kniha faktúr", false, false, "KnihFakt"},
    {4, "Obchodne partnery", true, false, nullptr},
    {5, "Pokladna", false, false, "PKL"},
    {7, "uctovnaOsnovaStavyNaUctoch", false, false, nullptr},
    {8, "Konta", false, false, nullptr},
    {12, "CiselnikSadzbaDPH", true, false, nullptr},
    {13, "Predkontacia", true, true, nullptr},
    {14, "Hospodárske stredisko", true, true, nullptr},
};

// Sees just what moc registered (slots, signals, Q_INVOKABLE methods), so an ordinary member
// function counts as missing. Normalising makes spacing irrelevant, but the argument types must
// still match.
bool maMetodu(const QWidget* form, const char* signature)
{
    return form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

void zavolatPovinne(QWidget* form, const char* name, const char* signature, const QString& stranaNazov,
                    const std::function<bool()>& call)
{
    // The order matters: the call is not tried when the method is missing, and a call that Qt
    // could not make is raised just like a missing method.
    if (!maMetodu(form, signature) || !call())
        throw Exception(QStringLiteral("Formulár %1 strany \"%2\" nemá metódu %3")
                            .arg(QString::fromLatin1(form->metaObject()->className()), stranaNazov,
                                 QString::fromLatin1(name)));
}

// Searches all levels below the form. The result is null when nothing of that name is a widget, so
// callers must allow for it.
QWidget* dieta(QWidget* form, const char* name)
{
    return form->findChild<QWidget*>(QString::fromLatin1(name));
}

// Runs a button's click as if the user had clicked it; a disabled or
// missing button does nothing.
bool stlacit(QWidget* form, const char* name)
{
    auto* button = form->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool jePovolene(QWidget* form, const char* name)
{
    // A control inside a disabled parent counts as disabled too, as isEnabled takes its ancestors
    // into account.
    const QWidget* w = dieta(form, name);
    return w && w->isEnabled();
}

// The next control that takes the focus with Tab, after `from`.
void posunutFokus(QWidget* from)
{
    // The focus chain is a ring: coming back to the start means no control qualified, and the
    // focus then stays where it was.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // The mask accepts a policy that includes Tab among others: StrongFocus is 3 and 3 & 1 is
        // 1, while ClickFocus is 2 and 2 & 1 is 0, so that control is skipped.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Esc in the search and filter boxes of the chart, the partners and the
// accounts: clear the box, or leave it; on a panel's button, hide the panel.
bool escHladanieFilter(QWidget* form, QWidget* focus)
{
    // Null has to stop here: dieta also returns null for a control the form lacks, and the two
    // would compare equal below.
    if (!focus)
        return false;
    const struct {
        const char* edit;
        const char* button;
        const char* panel;
    } dvojice[] = {
        {"Edit_Hladanie", "BitBtn2", "Panel_Hladanie"},
        {"Edit_Filter", "BitBtn1", "Panel_Filter"},
    };
    for (const auto& d : dvojice) {
        if (focus == dieta(form, d.edit)) {
            // With "abc" in the box, the first Esc empties it and the focus stays; the second
            // finds it empty and moves on. Both count as handled.
            auto* edit = qobject_cast<QLineEdit*>(focus);
            if (edit && !edit->text().isEmpty())
                edit->clear();
            else
                posunutFokus(focus);
            return true;
        }
        if (focus == dieta(form, d.button)) {
            // The panel is hidden before the focus moves, so that posunutFokus finds its controls
            // invisible and passes over them.
            if (QWidget* panel = dieta(form, d.panel))
                panel->hide();
            posunutFokus(focus);
            return true;
        }
    }
    return false;
}

} // namespace

const TStrana* najstStranu(int cislo)
{
    for (const TStrana& s : strany)
        if (s.cislo == cislo)
            return &s;
    return nullptr;
}

QString nazovStrany(int cislo)
{
    const TStrana* s = najstStranu(cislo);
    return s ? QString::fromUtf8(s->nazov) : QString();
}

bool jeObnovitelnaStrana(int cislo)
{
    // Not the same set as the table: 13 and 14 hold list forms but are not restored.
    switch (cislo) {
    case 0: case 1: case 3: case 4: case 5: case 7: case 8: case 12:
        return true;
    default:
        return false;
    }
}

void nastavitVelkostZoznamu(QWidget* form, int vyska, int sirka)
{
    // Optional for a form: a null form or one without the method is passed over silently. The
    // height goes first, then the width.
    if (form && maMetodu(form, "setFromWidthHeight(int,int)"))
        QMetaObject::invokeMethod(form, "setFromWidthHeight", Q_ARG(int, vyska), Q_ARG(int, sirka));
}

void pripravitZoznam(QWidget* form, const TStrana& strana, int vyska, int sirka)
{
    const QString nazov = QString::fromUtf8(strana.nazov);
    nastavitVelkostZoznamu(form, vyska, sirka);
    // Keys reach the main window first anyway; a form that asks is told.
    if (strana.disableKeyPreview && maMetodu(form, "disableKeyPreview()"))
        QMetaObject::invokeMethod(form, "disableKeyPreview");
    // An exception from here on leaves the earlier calls done; the form is neither closed nor
    // deleted here.
    if (strana.open)
        zavolatPovinne(form, "open", "open()", nazov, [form] { return QMetaObject::invokeMethod(form, "open"); });
    if (strana.rezim) {
        const QString rezim = QString::fromLatin1(strana.rezim);
        zavolatPovinne(form, "setcreateAdsTableKnihaFaktur", "setcreateAdsTableKnihaFaktur(QString)", nazov,
                       [form, rezim] {
                           return QMetaObject::invokeMethod(form, "setcreateAdsTableKnihaFaktur",
                                                            Q_ARG(QString, rezim));
                       });
    }
}

bool stlacitKlavesZoznamu(int strana, QWidget* form, int key, QWidget* focus)
{
    if (!form)
        return false;
    const QWidget* hladanie = dieta(form, "Edit_Hladanie");
    const QWidget* filter = dieta(form, "Edit_Filter");
    // Letters typed into a search or filter box are text, not commands.
    const bool mimoHladania = focus && focus != hladanie;
    // Both flags are also false when nothing has the focus, so the guarded keys then do nothing. A
    // form without these boxes is not hindered, since a real focus differs from null.
    const bool mimoHladaniaAFiltra = mimoHladania && focus != filter;

    switch (strana) {
    case 0:
        // The chart has a filter box too; what is typed there stays text.
        switch (key) {
        case Qt::Key_P: return mimoHladaniaAFiltra && stlacit(form, "BitBtn_Pridat");
        case Qt::Key_E: return mimoHladaniaAFiltra && stlacit(form, "BitBtn_Edit");
        case Qt::Key_Delete: return mimoHladaniaAFiltra && stlacit(form, "BitBtn_Vymazat");
        case Qt::Key_D:
            // Key D has no button of its own, so it is allowed just when the edit button is
            // enabled.
            if (!mimoHladaniaAFiltra || !jePovolene(form, "BitBtn_Edit"))
                return false;
            return QMetaObject::invokeMethod(form, "duplovat");
        case Qt::Key_Escape: return escHladanieFilter(form, focus);
        default: return false;
        }
    // These pages do not look at the focus: their letters act wherever it is.
    case 1:
    case 5:
        switch (key) {
        case Qt::Key_P: return stlacit(form, "BitBtn_Pridat");
        case Qt::Key_E: return stlacit(form, "BitBtn_Edit");
        case Qt::Key_Delete: return stlacit(form, "BitBtn_Vymazat");
        case Qt::Key_O: return stlacit(form, "BitBtn_Open");
        // On page 1 the key T is left unhandled.
        case Qt::Key_T: return strana == 5 && stlacit(form, "SpeedButton_Tlac");
        default: return false;
        }
    case 3:
        return key == Qt::Key_O && stlacit(form, "BitBtn_Open");
    case 4:
        switch (key) {
        case Qt::Key_P: return mimoHladaniaAFiltra && stlacit(form, "BitBtn_Pridat");
        case Qt::Key_E: return mimoHladaniaAFiltra && stlacit(form, "BitBtn_Edit");
        case Qt::Key_Delete: return mimoHladaniaAFiltra && stlacit(form, "BitBtn_Vymazat");
        case Qt::Key_Escape: return escHladanieFilter(form, focus);
        default: return false;
        }
    case 8:
        return key == Qt::Key_Escape && escHladanieFilter(form, focus);
    case 12:
        switch (key) {
        case Qt::Key_P: return stlacit(form, "BitBtn_Pridat");
        case Qt::Key_E: return stlacit(form, "BitBtn_Edit");
        case Qt::Key_Delete: return stlacit(form, "BitBtn_Vymazat");
        default: return false;
        }
    default:
        return false;
    }
}
