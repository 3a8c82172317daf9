#pragma once

// Invoices composed in the invoice window as an operator would and saved by
// its real save: the lines, the buyer, the currency, the VAT mode, the kind
// (invoice, proforma, offer), the date and the series number.

#include "facturaServSalvareFixtura.h"

#include <QList>
#include <QString>

#include <functional>

struct LinieCompusa
{
    LinieCompusa() = default;
    LinieCompusa(const QString &d, const QString &q, const QString &p, const QString &c = QStringLiteral("19"),
                 bool fara = true)
        : denumire(d), cantitate(q), pret(p), cota(c), faraTva(fara)
    {
    }
    QString denumire = QStringLiteral("Serviciu");
    QString cantitate = QStringLiteral("1");
    QString pret = QStringLiteral("100");
    QString cota = QStringLiteral("19");
    bool faraTva = true;
    QString coeficient;      // percent, blank for none
    QString cotaCoeficient;  // the coefficient's VAT rate, blank for the line's
    bool taxareInversa = false;
    QString idStorno;        // the repereaviz row the line reverses
    QString cod;
    int idReper = 0;         // a catalogue product (its stock and its translations), 0 for a free text line
};

struct FacturaCompusa
{
    QList<LinieCompusa> linii{LinieCompusa()};
    int idFirma = 0;
    QString moneda = QStringLiteral("RON");
    QString curs;            // exchange rate of a foreign currency
    int modTva = 0;
    int codModPlata = 1;
    bool platitaLaEmitere = false;
    QString observatii;
    bool cuContEmitent = true;
    QDate data;              // blank: today
    QString numar;           // e.g. "FSA1": the next number of a series "FSA"; blank: the default series
    bool proforma = false;
    bool oferta = false;
    // Run on the window once the lines are in, before the totals and the save
    // (e.g. discounts attached with the window's own controls).
    std::function<void(TfacturaServFM *)> dupaLinii;
    QString *totalEcran = nullptr; // gets the total the window shows before the save
};

class FacturaCompusaTest : public FacturaSalvareTest
{
protected:
    int firma(const QVariantMap &valori)
    {
        return company.insertRow(QStringLiteral("firma"), valori, QStringLiteral("idfirma")).toInt();
    }

    // Composes the invoice in the window as an operator would and presses the
    // save; returns the new invoice's id. `tiparite` gets the totals a print
    // of the window shows (base|VAT|total).
    int salveaza(const FacturaCompusa &c, QString *tiparite = nullptr)
    {
        idFirma = c.idFirma ? c.idFirma : firmaRo;
        int serieAleasa = idSerie;
        if (!c.numar.isEmpty()) {
            // A series of the number's root whose next number is the number.
            qsizetype i = c.numar.size();
            while (i > 0 && c.numar.at(i - 1).isDigit())
                --i;
            const QDate data = c.data.isValid() ? c.data : QDate::currentDate();
            serieAleasa = serie(QStringLiteral("FIN"), c.numar.left(i), c.numar.mid(i).toInt() - 1, data.year());
        }
        pregatesteFereastra();
        alege(f->seriaDBLCB, QString::number(serieAleasa));
        const bool cuCont = c.cuContEmitent && cont;
        deschide(f->emiContBancaQ,
                 QStringLiteral("SELECT e.idemicontbanca, e.nrcont, b.denbanca FROM emicontbanca e "
                                "LEFT JOIN banca b ON b.idbanca = e.idbanca WHERE e.idemicontbanca = %1")
                     .arg(cuCont ? cont : -1),
                 f->emiContBancaDBLCB1, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
        if (cuCont)
            alege(f->emiContBancaDBLCB1, QString::number(cont));
        const bool altaData = c.data.isValid() && c.data != QDate::currentDate();
        if (altaData)
            scrie(f->dataEB, c.data.toString(QStringLiteral("dd.MM.yyyy")));
        bifeaza(f->proformaCB, c.proforma);
        bifeaza(f->ofertaCB, c.oferta);
        f->ListView2->clear();
        auto ro = [](QString t) { return t.replace(QLatin1Char('.'), QLatin1Char(',')); };
        if (c.moneda != QLatin1String("RON")) {
            alege(f->monedaDBLCB, c.moneda);
            alege(f->echivalentMonedaDBLCB, QStringLiteral("RON"));
            bifeaza(f->afiseazaValoareInRONCB);
            f->afiseazaValoareInRONCB->setVisible(true);
            scrie(f->cursSchimbEB, ro(c.curs));
            f->textCursSchimb = ro(c.curs);
        }
        // Numbers as the operator types them, with the company's decimal comma.
        for (const LinieCompusa &l : c.linii) {
            const int i = linie(l.denumire, ro(l.cantitate), ro(l.pret), ro(l.cota),
                                l.faraTva ? QStringLiteral("1") : QStringLiteral("0"), l.idReper, l.cod);
            if (!l.cod.isEmpty())
                f->seteazaTextLinie(i, f->colCodReper, l.cod);
            if (!l.coeficient.isEmpty()) {
                f->seteazaTextLinie(i, f->colProcentCoef, ro(l.coeficient));
                f->seteazaTextLinie(i, f->colDescriereCoef, QStringLiteral("Discount"));
                f->seteazaTextLinie(i, f->colTvaCoeficient, ro(l.cotaCoeficient));
            }
            if (l.taxareInversa)
                f->seteazaTextLinie(i, f->colTaxareInversa, QStringLiteral("1"));
            if (!l.idStorno.isEmpty())
                f->seteazaTextLinie(i, f->colIdReperAvizStorno, l.idStorno);
        }
        if (c.dupaLinii)
            c.dupaLinii(f);
        alege(f->modTaxTVaDBLCB, QString::number(c.modTva));
        f->Memo1->setPlainText(c.observatii);
        alege(f->DBLookupComboBox1, QString::number(c.codModPlata));
        f->afiseazaTotaluri();
        if (c.totalEcran)
            *c.totalEcran = f->totalFactEB->text();
        bifeaza(f->preiaDocIncasareCB, false); // the previous invoice's payment does not carry over
        // Paid at issue: the whole total, when there is one to pay.
        if (c.platitaLaEmitere && !f->totalFactEB->text().startsWith(QLatin1Char('-'))
            && f->totalFactEB->text() != QLatin1String("0,00")) {
            bifeaza(f->preiaDocIncasareCB);
            f->panelPlata->setVisible(true);
            for (QLineEdit *e : {f->seriaDocPlataEB, f->dataDocPlataEB, f->valoarePlataEB})
                e->setVisible(true);
            scrie(f->seriaDocPlataEB, QStringLiteral("OP 1"));
            scrie(f->dataDocPlataEB, azi);
            scrie(f->valoarePlataEB, f->totalFactEB->text());
        }
        if (tiparite) {
            QString b, v, t;
            f->calculeazaTotaluriFactura(b, v, t, 2);
            *tiparite = b + QLatin1Char('|') + v + QLatin1Char('|') + t;
        }
        const QString inainte = company.scalar(QStringLiteral("SELECT COALESCE(MAX(idfactura), 0) FROM factura"));
        {
            testsupport::ScriptedDialogs dialogs;
            if (altaData)
                dialogs.answerYes(QStringLiteral("Data facturii difera de data calculatorului. \r\nContinuati salvarea "
                                                 "documentului cu data specificata ?"));
            f->salveazaBBClick();
            dialogs.verify();
        }
        const int id = company.scalar(QStringLiteral("SELECT COALESCE(MAX(idfactura), 0) FROM factura")).toInt();
        EXPECT_NE(QString::number(id), inainte) << "the invoice was not saved";
        return id;
    }

    int cont = 0;    // the issuer's bank account put on the invoice, 0 for none
    int firmaRo = 0; // the buyer when the invoice names none
};
