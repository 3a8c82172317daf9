/*
 * Prepares a company for goods-received note tests and fills the note window through its own
 * fields and handlers. SetUp builds on the catalogue fixture, sets the session options and writes
 * the supplier, warehouse, series and product whose ids the tests use. pregatesteNir then fills
 * the note's header, and adaugaLinie is called once per product line after it. Both work on the
 * window's public controls, so the order of the calls stands in for the order in which an operator
 * moves through the fields.
 */
#include "support/fixturaNir.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "stock/prelNir.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

void NirTest::SetUp()
{
    // Must come first: it connects the company and inserts the VAT rates that the UPDATE below
    // changes and that produs refers to through idTva19.
    NomenclatorTest::SetUp();
    TprincipalFM *p = principalFM();
    p->optiune2 = 1;
    p->optiune85 = 19;
    p->optiune86 = 19;
    p->optiune134 = 4;
    p->idAngajatUtilizator = 7;
    azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    aziSql = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
    idFurnizor = company
                     .insertRow(QStringLiteral("firma"),
                                {{"denfirma", "FURNIZOR SRL"}, {"codfiscal", "RO222"}, {"codtara", "RO"}}, "idfirma")
                     .toInt();
    idGestiune = gestiune(QStringLiteral("G1"), QStringLiteral("Depozit"));
    // The series starts with nrajuns at 20; nrajunsSerie reads this row back, so a test can see
    // whether a save moved the number.
    idSerieNir = company
                     .insertRow(QStringLiteral("seriedoc"),
                                {{"tipfactura", "NIR"},
                                 {"anul", QDate::currentDate().year()},
                                 {"radacinaserie", "NR"},
                                 {"nrajuns", 20},
                                 {"ordine", 1}},
                                "idseriedoc")
                     .toInt();
    // The last argument is faratva, so the price of 12 is without VAT.
    idProdusA = produs(QStringLiteral("A1"), QStringLiteral("Produs A"), idGestiune, QStringLiteral("12"), 1);
    company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, "
                                "ordine) VALUES ('EUR', 'Euro', 2)"));
    f = prelNirFM();
    // The print after a save is a test of its own.
    f->tiparesteNir = [](int) {};
}

void nirtest::pregatesteNir(TprelNirFM *f, const QString &data, int idGestiune, const QString &cifFurnizor,
                            const QString &valoare, const QString &tva, const QString &nrDocument)
{
    f->show();
    f->dataEB->setText(data);
    // Setting a text from code does not move the focus, so the exit and close-up handlers are
    // called by hand after the value they read.
    f->dataEBExit();
    f->gestDBLCB->setKeyValue(QString::number(idGestiune));
    f->gestDBLCBCloseUp();
    f->cifFurnizEB->setText(cifFurnizor);
    f->cifFurnizEBExit();
    f->nrDocLivEB->setText(nrDocument);
    f->dataDocLivEB->setText(data);
    f->valfaratvaEB->setText(valoare);
    f->tvaEB->setText(tva);
    // Comes after both the value and the VAT are in their boxes, since the total is made from
    // them.
    f->completeazaTotalDocumentLivrare();
}

void nirtest::adaugaLinie(TprelNirFM *f, const Linie &l)
{
    // The name box comes before the code box.
    if (!l.denumire.isEmpty()) {
        f->denEB->setText(l.denumire);
        f->denEBExit();
    }
    if (!l.cod.isEmpty()) {
        f->codEB->setText(l.cod);
        f->cautaProdusDupaCod();
    }
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    if (f->salveazaProdusCB->isVisibleTo(f))
        f->salveazaProdusCB->setChecked(l.salveaza);
    f->umLCB->setKeyValue(l.um);
    f->cant1EB->setText(l.cantFurniz);
    f->cant2EB->setText(l.cantRecep);
    f->pret1EB->setText(l.pretFurniz);
    // Needs the supplier quantity and price typed just above.
    f->calculeazaValoareFurnizor();
    f->tva1EB->setText(l.tvaFurniz);
    f->cuTvaRB->setChecked(l.cuTva);
    f->faraTvaRB->setChecked(!l.cuTva);
    f->pret2EB->setText(l.pretRecep);
    f->tva2EB->setText(l.tvaRecep);
    // The markup is computed only now, when both prices and both VAT rates are filled; a markup
    // given by the test is typed as it is.
    if (l.adaos.isEmpty())
        f->calculeazaAdaosSiPret(1);
    else
        f->adaosEB->setText(l.adaos);
    if (!l.lot.isEmpty())
        f->lotEB->setText(l.lot);
    f->adaugProdBBClick();
}
