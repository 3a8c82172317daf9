#pragma once

// The invoice-from-notes window on a company with delivery notes still to
// invoice: notes written as the note save leaves them (their lines with the
// quantity left to invoice), the window shown, notes ticked and lines edited
// as an operator does, and the save button pressed.

#include "facturaServSalvareFixtura.h"

#include "invoicing/facturaFM.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidgetItem>

struct LinieAvizFixtura
{
    QString denumire;
    QString cantitate;
    QString ramas;
    QString pret = QStringLiteral("10");
    QString cota = QStringLiteral("19");
    int faraTva = 1;
    int idReper = 0;
};

template <class Baza>
class FacturaFMTestT : public Baza
{
protected:
    using Baza::company;
    using Baza::azi;
    using Baza::aziSql;
    using Baza::idFirma;
    using Baza::idGestiune;
    using Baza::tiparite;

    void SetUp() override
    {
        Baza::SetUp();
        const QString banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA EMITENT"}}, "idbanca");
        company.insertRow(QStringLiteral("emicontbanca"), {{"idbanca", banca},
                                                           {"nrcont", "RO49AAAA1B31007593840001"},
                                                           {"implicit", "1"},
                                                           {"startdate", "2000-01-01"}},
                          "idemicontbanca");
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        company.insertRow(QStringLiteral("cotatva"), {{"cotatva", "0"}, {"datastart", "2000-01-01"}}, "idcotatva");
        company.exec(QStringLiteral("UPDATE emicontbanca SET startdate = '2000-01-01' WHERE startdate IS NULL"));
        w = facturaFM();
        w->tiparesteFacturaSalvata = [this](int idFactura, int idChitanta) { tiparite.append({idFactura, idChitanta}); };
    }

    // A delivery note of the buyer with its lines; returns its id.
    int aviz(const QString &nr, const QList<LinieAvizFixtura> &linii, const QString &moneda = QStringLiteral("RON"),
             int firma = 0)
    {
        const int id = company
                           .insertRow(QStringLiteral("doc"),
                                      {{"tipdoc", "AE"}, {"stare", "1"}, {"nrdoc", nr}, {"datadoc", aziSql},
                                       {"idfirma", firma ? firma : idFirma}, {"codvaluta", moneda}, {"valdoc", "0"}},
                                      "iddoc")
                           .toInt();
        int poz = 0;
        for (const LinieAvizFixtura &l : linii) {
            QVariantMap r{{"iddoc", id},           {"denprodus", l.denumire}, {"um", "BUC"},
                          {"cantitate", l.cantitate}, {"cantitate_ramasa", l.ramas}, {"pretfaratva", l.pret},
                          {"cotatva", l.cota},     {"faratva", l.faraTva},     {"pozaviz", ++poz},
                          {"idgestiune", idGestiune}};
            if (l.idReper)
                r.insert(QStringLiteral("idreper"), l.idReper);
            company.insertRow(QStringLiteral("repereaviz"), r);
        }
        return id;
    }
    QString idLinieAviz(int idAviz, int poz = 1)
    {
        return company.scalar(
            QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE iddoc = %1 AND pozaviz = %2").arg(idAviz).arg(poz));
    }

    // The window as the main menu shows it, with the delegate typed.
    void deschide(bool teren = false)
    {
        w->emisaPeTeren = teren;
        w->nrFactEB->setVisible(teren);
        w->show();
        QApplication::processEvents();
        completeaza();
    }
    // What the reset after a save empties: description, delegate, payment.
    void completeaza()
    {
        w->descrEB->setText(QStringLiteral("Marfa"));
        w->dataLivEB->setText(azi);
        w->numeDelegEB->setText(QStringLiteral("Ionescu"));
        w->DBLookupComboBox1->setKeyValue(QStringLiteral("1"));
        w->modplataQ->locate(QStringLiteral("codmodplata"), QStringLiteral("1"));
    }
    int randAviz(const QString &nr)
    {
        for (int r = 0; r < w->ListView3->itemCount(); ++r)
            if (w->ListView3->item(r)->text(0) == nr)
                return r;
        return -1;
    }
    // Ticks (or unticks) the note as the operator's click does.
    void bifeaza(const QString &nr, bool bifat = true)
    {
        const int r = randAviz(nr);
        ASSERT_GE(r, 0) << nr.toStdString() << " is not listed";
        w->ListView3->item(r)->setCheckState(0, bifat ? Qt::Checked : Qt::Unchecked);
    }
    // Edits the quantity (and, when given, price and rate) of line `rand`.
    void modifica(int rand, const QString &cantitate, const QString &pret = QString(), const QString &cota = QString(),
                  bool cuTva = false)
    {
        w->ListView1->selectRow(rand);
        w->afiseazaPozitieSelectata();
        if (cuTva)
            w->cuTvaRB->setChecked(true);
        w->cantitateEB->setText(cantitate);
        if (!pret.isEmpty())
            w->pretEB->setText(pret);
        if (!cota.isEmpty())
            w->tvaEB->setText(cota);
        w->modificaCantitateBB->click();
    }
    // Presses the save button; returns the new invoice's id (0: none).
    int salveaza()
    {
        w->ok2CB->setChecked(true);
        w->salveazaBBClick();
        return company.scalar(QStringLiteral("SELECT COALESCE(MAX(idfactura), 0) FROM factura")).toInt();
    }
    QString ramas(const QString &idLinie)
    {
        return company.scalar(
            QStringLiteral("SELECT cantitate_ramasa::numeric(9,2) FROM repereaviz WHERE idreperaviz = %1").arg(idLinie));
    }

    TfacturaFM *w = nullptr;
};

using FacturaFMTest = FacturaFMTestT<FacturaSalvareTest>;
