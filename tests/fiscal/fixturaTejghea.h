/*
 * Sets up a shop that can sell at the till and drives whole receipts through its window. bon()
 * joins the two halves: compune() opens the window and enters product codes, then plateste()
 * chooses cash, pays the total, presses the saving key and closes the window. A test that has to
 * change the composed receipt can call the halves itself. SetUp depends on its order: rates come
 * before register groups, and rates, product groups and the warehouse before products.
 */
#pragma once

// A till of a shop: the Datecs register of every computer through the
// stand-in of the maker's program, cash and card, one warehouse, two product
// groups and two products sold with VAT (11,90 at 19 %, 10,90 at 9 %), and
// receipts composed at the till and saved through the window.

#include "fiscal/cmEmiteBonFiscal.h"
#include "fixturaCasaMarcat.h"

#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TejgheaTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        TprincipalFM *p = principalFM();
        p->esteConectat = true;
        p->optiune2 = 0;
        p->optiune3 = 2;
        p->optiune29 = 3;
        p->optiune45 = 1;
        p->optiune91 = 0;
        p->optiune116 = 1;
        p->optiune117 = 1;
        p->optiune121 = 0;
        p->optiune167 = 0;
        p->optiune186 = 5;
        for (int *o : {&p->optiune69, &p->optiune75, &p->optiune76, &p->optiune95, &p->optiune98, &p->optiune105,
                       &p->optiune106, &p->optiune109, &p->optiune112, &p->optiune129, &p->optiune140, &p->optiune142})
            *o = 0;
        // The rates go in before grupeTva(), which reuses the rows it finds; otherwise it would
        // add its own, without a start date.
        for (const char *c : {"19", "9", "5"})
            company.insertRow(QStringLiteral("cotatva"), {{"cotatva", c}, {"datastart", "2000-01-01"}});
        grupeTva(1);
        company.exec(QStringLiteral("INSERT INTO um (um) VALUES ('BUC'), ('KG')"));
        // The register row stores the paths from this setari() call, so they lead to the link and
        // files in the test's own folder.
        const SetariCasaMarcat s = setari(1, QStringLiteral("DATPRINT.EXE"));
        casastandin::casaCalculator(company, s);
        for (const auto &[cod, den] : {std::pair{1, "Numerar"}, std::pair{2, "Card"}})
            company.insertRow(QStringLiteral("cmmodplatabf"),
                              {{"idcmmodel", 1}, {"codcmmodplatabf", cod}, {"dencmmodplatabf", den}, {"activ", 1}});
        idGestiune = company.insertRow(QStringLiteral("gestiune"), {{"cod", "M1"}, {"den", "Magazin"}, {"ordine", 1}},
                                       "idgestiune")
                         .toInt();
        grupaBauturi = grupa(QStringLiteral("Bauturi"), QStringLiteral("B"));
        grupaPaine = grupa(QStringLiteral("Panificatie"), QStringLiteral("P"));
        // Prices include VAT, as faratva is 0: 11.90 is 10.00 plus 19 %, and 10.90 is 10.00 plus 9
        // %, which keeps sums easy to check.
        apa = produs(QStringLiteral("A1"), QStringLiteral("Apa"), QStringLiteral("11.90"), 19, grupaBauturi);
        paine = produs(QStringLiteral("P1"), QStringLiteral("Paine"), QStringLiteral("10.90"), 9, grupaPaine);
        standin("datecs");
    }
    void TearDown() override
    {
        // IF EXISTS lets this run after tests in which the table was never made.
        company.exec(QStringLiteral("DROP TABLE IF EXISTS vanzariexcel"));
        CasaMarcatTest::TearDown();
    }

    int grupa(const QString &den, const QString &cod)
    {
        return company
            .insertRow(QStringLiteral("grupaprodus"), {{"dengrupaprodus", den}, {"codgrupaprodus", cod}},
                       "idgrupaprodus")
            .toInt();
    }

    int produs(const QString &cod, const QString &den, const QString &pret, int cota, int idGrupa)
    {
        const QString idDen = company.insertRow(QStringLiteral("denreper"), {{"denreper_ro", den}}, "iddenreper");
        const QString idTva =
            company.scalar(QStringLiteral("SELECT idcotatva FROM cotatva WHERE cotatva = %1").arg(cota));
        const int id = company
                           .insertRow(QStringLiteral("nomenclator"),
                                      {{"iddenreper", idDen}, {"cod", cod}, {"um", "BUC"}, {"idcotatva", idTva}},
                                      "idreper")
                           .toInt();
        company.exec(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta, "
                                    "idgrupaprodus) VALUES (:r, :g, CAST(:p AS numeric), 0, 'RON', :gr)"),
                     {{"r", id}, {"g", idGestiune}, {"p", pret}, {"gr", idGrupa}});
        return id;
    }

    // The till with a line per product code typed (each one unit).
    TcmEmiteBonFiscalFM *compune(const QStringList &coduri)
    {
        TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
        w->show();
        for (const QString &cod : coduri) {
            w->codReperEB->setText(cod);
            // setText() causes no focus change, so the exit handler is called by hand; it is what
            // turns the code into a line.
            w->codReperEBExit();
        }
        return w;
    }

    // A receipt composed at the till, paid in cash and saved with the key given.
    void bon(const QStringList &coduri, Qt::Key tasta = Qt::Key_F12, const QString &client = QString())
    {
        plateste(compune(coduri), tasta, client);
    }

    // The receipt on the till paid in cash and saved with the key given.
    void plateste(TcmEmiteBonFiscalFM *w, Qt::Key tasta = Qt::Key_F12, const QString &client = QString())
    {
        // The box is made visible before it is checked, and the client goes in as the text of a
        // label. An empty client skips all three steps.
        if (!client.isEmpty()) {
            w->bfLaFacturaCB->setHidden(false);
            w->bfLaFacturaCB->setChecked(true);
            w->idfirmaLL->setText(client);
        }
        // findText() gives -1 for a missing caption, which would clear the selection, so the list
        // has to contain Numerar, added in SetUp.
        w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText(QStringLiteral("Numerar")));
        // Read from the window once the lines are in, so the amount paid equals the total shown,
        // with nothing left to pay or give back.
        w->sumaIncasataEB1->setText(w->totalFactEB->text());
        QTest::keyClick(w->sumaIncasataEB1, tasta);
        w->close();
    }

    int idGestiune = 0, grupaBauturi = 0, grupaPaine = 0, apa = 0, paine = 0;
};
