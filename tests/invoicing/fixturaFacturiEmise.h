#pragma once

// Issued invoices written into a test company database as the invoice save
// writes them: the invoice's own document, the factura row, its link, its
// totals, its lines and its totals per VAT rate, the totals from the
// invoice's one VAT computation. For the register's lists and commands; a
// test of an export, a print or a total composes its invoice in the window
// and saves it (fixturaEFactura.h).
#include "invoicing/calculTva.h"
#include "support/testdb.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <cmath>

namespace fixtura {

inline double rotunjeste(double v)
{
    return std::round(v * 100.0 + (v >= 0 ? 1e-9 : -1e-9)) / 100.0;
}

struct Linie
{
    QString denumire = QStringLiteral("Serviciu");
    double cantitate = 1;
    double pret = 100; // without VAT when faraTva is 1, with VAT otherwise
    double cota = 19;
    int faraTva = 1;
    double coeficient = 0;
    QString um = QStringLiteral("BUC");
    int idReper = 0;
    int idReperAvizStorno = 0;
};

struct Factura
{
    QString tip = QStringLiteral("FS"); // factura.tipdoc
    QString nr = QStringLiteral("TST1");
    QDate data = QDate(2026, 3, 10);
    QDate scadenta;
    int idFirma = 0;
    QString valuta = QStringLiteral("RON");
    QString ajunsa = QStringLiteral("9");
    QString obsnir;
    QString alteDate;
    QString denumire = QStringLiteral("Factura test");
    int idEmiContBanca = 0;
    int codModPlata = 0;
    int idTipTva = 0;
    int tvaLaIncasare = 0;
    double rataSchimb = 0; // with an equivalent in RON
    bool liniiPeFactura = false; // lines tied to the invoice instead of its document
    bool faraDocument = false;
    QList<Linie> linii;
};

struct Scrisa
{
    int idFactura = 0;
    int idDoc = 0;
    double v5 = 0, v6 = 0, total = 0;
    QList<int> idLinii;
};

// The document kind of an invoice kind: the save writes "F" for FS and FM.
inline QString tipDocument(const QString &tip)
{
    return tip == QLatin1String("FP") || tip == QLatin1String("OF") ? tip : QStringLiteral("F");
}

inline Scrisa scrie(testsupport::CompanyDatabase &db, const Factura &f)
{
    Scrisa s;
    const QString serie = f.nr.left(3);
    if (!f.faraDocument)
        s.idDoc = db.insertRow(QStringLiteral("doc"),
                               {{"tipdoc", tipDocument(f.tip)}, {"nrdoc", f.nr}, {"serie", serie}, {"datadoc", f.data},
                                {"idfirma", f.idFirma}, {"codvaluta", f.valuta}, {"username", "ana"},
                                {"obsnir", f.obsnir.isNull() ? QVariant() : QVariant(f.obsnir)}},
                               QStringLiteral("iddoc"))
                      .toInt();

    // The totals as the invoice's one VAT computation gives them.
    QList<calcultva::Linie> linii;
    for (const Linie &l : f.linii) {
        calcultva::Linie c;
        c.cantitate = l.cantitate;
        c.pret = l.pret;
        c.faraTva = l.faraTva == 1;
        c.cota = l.cota;
        c.coeficient = l.coeficient;
        linii << c;
    }
    const calcultva::Rezultat valori = calcultva::calculeaza(linii, calcultva::Regim{f.idTipTva});
    s.v5 = valori.baza / 100.0;
    s.v6 = valori.tva / 100.0;
    s.total = valori.total() / 100.0;

    QVariantMap fa{{"tipdoc", f.tip},
                   {"nrfactura", f.nr},
                   {"serie", serie},
                   {"nr", f.nr.mid(3)},
                   {"denfactura", f.denumire},
                   {"idfirma", f.idFirma},
                   {"datafactura", f.data},
                   {"valoare", s.v5},
                   {"codvaluta", f.valuta},
                   {"ajunsa", f.ajunsa},
                   {"username", "ana"},
                   {"tvalaincasare", f.tvaLaIncasare}};
    if (f.scadenta.isValid())
        fa.insert("datascadenta", f.scadenta);
    if (f.idEmiContBanca)
        fa.insert("idemicontbanca", f.idEmiContBanca);
    if (f.codModPlata)
        fa.insert("codmodplata", f.codModPlata);
    if (f.idTipTva)
        fa.insert("idtiptva", f.idTipTva);
    if (!f.alteDate.isNull())
        fa.insert("altedate", f.alteDate);
    if (f.rataSchimb > 0) {
        fa.insert("rataschimb", f.rataSchimb);
        fa.insert("codvalutaechivalent", "RON");
    }
    if (f.tip == QLatin1String("FM") && !f.obsnir.isNull())
        fa.insert("obs", f.obsnir);
    s.idFactura = db.insertRow(QStringLiteral("factura"), fa, QStringLiteral("idfactura")).toInt();
    if (s.idDoc)
        db.insertRow(QStringLiteral("doc_factura"), {{"iddoc", s.idDoc}, {"idfactura", s.idFactura}});
    QVariantMap tot{{"idfactura", s.idFactura}, {"v5", s.v5}, {"v6", s.v6}, {"total", s.total}, {"codvaluta", f.valuta}};
    if (f.rataSchimb > 0) {
        tot.insert("v7", rotunjeste(s.v5 * f.rataSchimb));
        tot.insert("v8", rotunjeste(s.v6 * f.rataSchimb));
        tot.insert("codvalutaechivalent", "RON");
    }
    db.insertRow(QStringLiteral("totaluri"), tot);

    int poz = 0;
    for (const Linie &l : f.linii) {
        // Numbers go as text, as the save binds them: exact decimals.
        QVariantMap r{{"denprodus", l.denumire},
                      {"cantitate", QString::number(l.cantitate, 'g', 15)},
                      {"um", l.um},
                      {"pretfaratva", QString::number(l.pret, 'g', 15)},
                      {"valfaratva", QString::number(rotunjeste(l.cantitate * l.pret), 'f', 2)},
                      {"faratva", l.faraTva},
                      {"cotatva", QString::number(l.cota, 'g', 15)},
                      {"nrzecimalepu", 2},
                      {"pozfact", ++poz}};
        if (f.liniiPeFactura || !s.idDoc)
            r.insert("idfactura", s.idFactura);
        else
            r.insert("iddoc", s.idDoc);
        if (l.coeficient != 0)
            r.insert("coeficient", l.coeficient);
        if (l.idReper)
            r.insert("idreper", l.idReper);
        if (l.idReperAvizStorno)
            r.insert("idreperavizstorno", l.idReperAvizStorno);
        s.idLinii << db.insertRow(QStringLiteral("repereaviz"), r, QStringLiteral("idreperaviz")).toInt();
    }
    for (const calcultva::TotalCota &c : valori.peCote)
        db.insertRow(QStringLiteral("facturatotaluritva"), {{"idfactura", s.idFactura},
                                                            {"cotatva", c.cota},
                                                            {"totalfaratva", calcultva::textBani(c.baza)},
                                                            {"totaltva", calcultva::textBani(c.tva)}});
    return s;
}

inline int firma(testsupport::CompanyDatabase &db, const QVariantMap &valori)
{
    return db.insertRow(QStringLiteral("firma"), valori, QStringLiteral("idfirma")).toInt();
}

} // namespace fixtura
