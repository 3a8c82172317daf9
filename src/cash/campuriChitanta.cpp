/*
 * Copies the input boxes of a receipt window into DateChitanta, and ties the confirmation tick to
 * the save button. Amounts and rates go through the utility form, which needs the thousands
 * separator kept by the main form.
 */
#include "cash/campuriChitanta.h"
#include "cash/listaFirme.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

void citesteCampuriChitanta(DateChitanta &d, const CampuriChitanta &c)
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    d.blanco = c.blanco->isChecked();
    d.numarTastat = c.numarTastat->text().trimmed();
    d.idSerie = c.seria->keyValue().toInt();
    d.radacina = c.seria->listText().trimmed();
    d.data = c.data->text().trimmed();
    d.dataSql = u->convertesteDataPentruSql(d.data);
    d.idFirma = listaFirme::idFirmaCurenta(c.listaFirme);
    d.reprezentand = c.reprezentand->text();
    const QString mii(p->separatorMii);
    d.valoare = c.suma->text().trimmed().isEmpty() ? 0 : u->textInNumarFaraSeparator(c.suma->text(), mii);
    d.codValuta = c.moneda->keyValue();
    // For RON, in any letter case, cursDoc keeps the value the caller gave it; for another
    // currency an empty box means 0.
    if (d.codValuta.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0)
        d.cursDoc = c.curs->text().trimmed().isEmpty() ? 0.0 : u->textInNumarFaraSeparator(c.curs->text(), mii);
    // isVisible() is also false while the whole window is hidden, so this must run with the window
    // shown, or cursPlata and idCasierie keep their earlier values.
    if (c.curs->isVisible() && !c.curs->text().trimmed().isEmpty())
        d.cursPlata = u->textInNumarFaraSeparator(c.curs->text(), mii);
    if (c.casierie->isVisible() && !c.casierie->keyValue().isEmpty())
        d.idCasierie = c.casierie->keyValue().toInt();
    d.utilizator = p->numeUtilizator;
    d.calculator = p->numeCalculator();
    d.idAngajat = p->idAngajatUtilizator;
}

void bifaCorecta(QCheckBox *ok, QPushButton *salveaza, const std::function<bool()> &verifica,
                 const std::function<void()> &salveazaAcum)
{
    if (!ok->isChecked()) {
        salveaza->setVisible(false);
        return;
    }
    if (!verifica()) {
        // Clearing the tick makes a refused check look the same as an unticked box, so the user
        // must tick again to repeat the checks.
        ok->setChecked(false);
        salveaza->setVisible(false);
        return;
    }
    salveaza->setVisible(true);
    if (utilityFM()->citesteSetare(79))
        salveazaAcum();
}
