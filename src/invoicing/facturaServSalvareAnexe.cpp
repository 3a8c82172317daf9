// Side rows of a saved free invoice: delegate and shipping, and the payment
// recorded at issue.
#include "invoicing/facturaServSalvare.h"
#include "invoicing/facturaServSalvareInterne.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <cmath>

using namespace salvarefactura;

// ---------------------------------------------------------- delegate

int SalvareFacturaServ::salveazaDelegat()
{
    // The buyer's link count is read in the same query as the delegate, so one pass gives both the
    // id to return and the flag that asociazaDelegatFirma tests later. That method therefore has
    // to run after this one.
    const DateFacturaServ &d = m_date;
    // A delegate typed again with the same data is found, not duplicated.
    // Whether the delegate is already linked to the buyer comes with it.
    QString sql = QStringLiteral("SELECT iddelegat, (SELECT count(*) FROM firmadelegat fd WHERE fd.idfirma = :pidfirma "
                                 "AND fd.iddelegat = delegat.iddelegat) AS legat FROM delegat WHERE nume = :pnume");
    Parametri parametri{{QStringLiteral("pnume"), d.numeDelegat}, {QStringLiteral("pidfirma"), d.idFirma}};
    // First name and identity card fields narrow the search only when they were typed. A delegate
    // entered by name alone matches any row with that name, whatever card it holds.
    if (!d.prenumeDelegat.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND prenume = :pprenume");
        parametri.append({QStringLiteral("pprenume"), d.prenumeDelegat});
    }
    if (!d.serieBuletin.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND seriebi = :pseriebi");
        parametri.append({QStringLiteral("pseriebi"), d.serieBuletin});
    }
    if (!d.numarBuletin.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND nrbi = :pnrbi");
        parametri.append({QStringLiteral("pnrbi"), d.numarBuletin});
    }
    platform::Query cauta(m_db);
    // Several rows may match, and the lowest id wins. With matches 4 and 9 the save takes 4, and
    // takes it again the next time the same data is typed.
    pregateste(cauta, sql + QStringLiteral(" ORDER BY iddelegat LIMIT 1"), parametri);
    cauta.open();
    if (!cauta.isEmpty()) {
        m_delegatLegatDeFirma = cauta.field(1).asInteger() > 0;
        return cauta.field(0).asInteger();
    }
    // A delegate about to be inserted cannot be linked to any buyer yet, so the flag is cleared
    // and the link will be added.
    m_delegatLegatDeFirma = false;

    Insert ins(QStringLiteral("delegat"));
    ins.camp(QStringLiteral("nume"), d.numeDelegat).camp(QStringLiteral("prenume"), d.prenumeDelegat);
    // A blank card series or number is left out of the INSERT, so the column keeps its database
    // default instead of receiving an empty text.
    if (!d.serieBuletin.trimmed().isEmpty())
        ins.camp(QStringLiteral("seriebi"), d.serieBuletin);
    if (!d.numarBuletin.trimmed().isEmpty())
        ins.camp(QStringLiteral("nrbi"), d.numarBuletin);
    try {
        return insereazaCuId(m_db, ins.sql(QStringLiteral("iddelegat")), ins.parametri());
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("Salvare delegat nereusita"), QStringLiteral("Atentie"));
        throw;
    }
}

void SalvareFacturaServ::asociazaDelegatFirma(int idDelegat)
{
    // The link of the delegate to the buyer is a convenience: a failure never
    // stops the save (the savepoint keeps the transaction usable).
    if (m_delegatLegatDeFirma)
        return;
    const Parametri chei{{QStringLiteral("pidfirma"), m_date.idFirma}, {QStringLiteral("piddelegat"), idDelegat}};
    // A savepoint exists only inside an open transaction. Without one the INSERT stands alone and
    // there is nothing to protect.
    const bool cuPunct = m_db.inTransaction();
    try {
        if (cuPunct)
            executa(m_db, QStringLiteral("SAVEPOINT delegat_firma"));
        executa(m_db, QStringLiteral("INSERT INTO firmadelegat (idfirma, iddelegat) VALUES (:pidfirma, :piddelegat)"), chei);
        if (cuPunct)
            executa(m_db, QStringLiteral("RELEASE SAVEPOINT delegat_firma"));
    } catch (const platform::DbError &) {
        // Only the failed INSERT is undone; the rows written earlier in the transaction stay. The
        // error ends here, unless the rollback to the savepoint fails too, in which case that
        // error goes up to the caller.
        if (cuPunct)
            executa(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT delegat_firma"));
    }
}

void SalvareFacturaServ::salveazaExpediere(int idDelegat, int idDoc, int idFactura)
{
    // Unlike the link to the buyer, this row is required: a failure is reported and raised again,
    // so the whole save stops.
    try {
        executa(m_db,
                QStringLiteral("INSERT INTO expediere (iddoc, idfactura, iddelegat, idmijltr, nrtransp) "
                               "VALUES (:piddoc, :pidfactura, :piddelegat, :pidmijltr, :pnrtransp)"),
                {{QStringLiteral("piddoc"), idDoc},
                 {QStringLiteral("pidfactura"), idFactura},
                 {QStringLiteral("piddelegat"), idDelegat},
                 {QStringLiteral("pidmijltr"), m_date.idMijlocTransport},
                 {QStringLiteral("pnrtransp"), m_date.numarTransport}});
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare - salvare date expeditie!\r\n\r\n") + e.message(), QStringLiteral("Eroare"),
              platform::ui::Icon::Warning);
        throw;
    }
}

// ---------------------------------------------------------- payment

void SalvareFacturaServ::salveazaPlataLaEmitere(int idDocChitanta, int idFactura)
{
    const PlataFacturaServ &p = m_date.plata;
    const int m = p.codModPlata;
    if (!p.preiaDocument || m == 6)
        return;
    // Codes 2 and 99 pass without a document series. Any other method needs one, unless the fiscal
    // receipt button is visible, and then the payment is written even with a blank series.
    if (m != 2 && m != 99 && p.seriaDocPlata.trimmed().isEmpty() && !p.butonBonFiscalVizibil)
        return;

    // An id of 0 means no receipt document, and is stored as NULL rather than as a reference to
    // row 0.
    const QVariant idChitanta = idDocChitanta > 0 ? QVariant(idDocChitanta) : QVariant();
    // Each amount taken on a fiscal receipt becomes a payment row of its own, at most three. Code
    // 99 with a blank method name does not count as a fiscal receipt and goes on to the single
    // payment below.
    if (p.esteBonFiscal()) {
        const QVariant idLog = m_date.idLogBonFiscal > 0 ? QVariant(m_date.idLogBonFiscal) : QVariant();
        for (int i = 0; i < 3; ++i) {
            const double suma = p.sumaIncasataBf[i];
            // The amount is compared in whole hundredths, so 0.004 rounds to 0 and is skipped like
            // an empty one.
            if (!p.areSumaBf[i] || std::llround(suma * 100) == 0)
                continue;
            // With 100 in NUMERAR, 50 by another method and 20 to give back, the rows hold 80 and
            // 50, which add up to the 130 really kept.
            const QString &denumire = p.denumireModPlataBf[i];
            // The change is given back in cash.
            const double valoare = p.restDePlata > 0 && denumire.compare(QLatin1String("NUMERAR"), Qt::CaseInsensitive) == 0
                ? suma - p.restDePlata
                : suma;
            try {
                const int idPlata = insereazaPlata(QStringLiteral("BF"), valoare, idChitanta, idLog, denumire);
                adaugaPlataFactura(idFactura, idPlata, valoare);
            } catch (const platform::DbError &e) {
                mesaj(QStringLiteral("Salvare document plata nereusita!\r\n\r\n") + e.message(), QStringLiteral("Eroare"),
                      platform::ui::Icon::Error);
                throw;
            }
        }
        return;
    }

    // For code 2 the number comes from the save's result, not from the window, so it must be set
    // there before this point. In automatic mode the root goes in front: root "CH" and number
    // "125" give "CH125".
    QString nrDocPlata;
    if (m != 2)
        nrDocPlata = p.seriaDocPlata;
    else if (p.chitantaAutomata)
        nrDocPlata = p.radacinaChitanta + m_rezultat.numarChitanta.trimmed();
    else
        nrDocPlata = m_rezultat.numarChitanta.trimmed();
    int idPlata = 0;
    try {
        idPlata = insereazaPlata(nrDocPlata, p.valoarePlata, idChitanta, QVariant(), QVariant());
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Salvare document plata nereusita!\r\n\r\n") + e.message(), QStringLiteral("Eroare"),
              platform::ui::Icon::Error);
        throw;
    }
    // Only the payment of an automatically numbered receipt is remembered; otherwise the member
    // keeps its 0.
    if (m == 2 && p.chitantaAutomata)
        m_idPlataChitanta = idPlata;
    // Called outside the try above because adaugaPlataFactura reports its own failure; inside it,
    // the user would get two messages for one error.
    adaugaPlataFactura(idFactura, idPlata, p.valoarePlata);
}

// Writes one payment row and returns its id. The remark quotes the invoice number from the save's
// result, so the number must be known before the call. The last two arguments are filled only for
// fiscal receipts and are NULL otherwise.
int SalvareFacturaServ::insereazaPlata(const QString &nrDocPlata, double valoare, const QVariant &idDocChitanta,
                                      const QVariant &idLogBonFiscal, const QVariant &denumireModPlataBf)
{
    const DateFacturaServ &d = m_date;
    Insert ins(QStringLiteral("plati"));
    ins.camp(QStringLiteral("codmodplata"), d.plata.codModPlata)
        .camp(QStringLiteral("nrdocplata"), nrDocPlata)
        .expresie(QStringLiteral("datadocplata"), QStringLiteral("CAST(:pdatadocplata AS DATE)"))
        .parametru(QStringLiteral("pdatadocplata"), d.plata.dataDocPlataSql)
        .camp(QStringLiteral("valoareplata"), numar(valoare))
        .camp(QStringLiteral("codvaluta"), d.codValuta)
        .camp(QStringLiteral("observatii"), QString(QStringLiteral("Incasare factura ") + m_rezultat.nrFactura
                                                         + QStringLiteral(" din data ") + d.data))
        .camp(QStringLiteral("username"), d.numeUtilizator)
        .expresie(QStringLiteral("dataprel"), QStringLiteral("CURRENT_TIMESTAMP"))
        .camp(QStringLiteral("computername"), d.numeCalculator)
        .camp(QStringLiteral("idfirma"), d.idFirma)
        .camp(QStringLiteral("idoperatiune"), 1)
        .camp(QStringLiteral("iddoc"), idDocChitanta)
        .camp(QStringLiteral("cursschimb"), d.cursSchimbPlata)
        .camp(QStringLiteral("idcmlogbonfiscal"), idLogBonFiscal)
        .camp(QStringLiteral("dencmmodplatabf"), denumireModPlataBf);
    const int idPlata = insereazaCuId(m_db, ins.sql(QStringLiteral("idplata")), ins.parametri());
    m_platiScrise.append(idPlata);
    return idPlata;
}

// Ties the payment to the invoice with the amount it covers. It uses the save's own connection, so
// the link is committed or rolled back together with the payment.
void SalvareFacturaServ::adaugaPlataFactura(int idFactura, int idPlata, double valoare)
{
    try {
        TutilityFM::adaugaPlataFactura(m_db, idFactura, idPlata, valoare);
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("Salvare document plata nereusita"), QStringLiteral("Eroare"), platform::ui::Icon::Error);
        throw;
    }
}
