#pragma once

// Invoices composed in the invoice window and saved by its real save, then
// exported as e-invoices through the register of issued invoices: the
// company's e-invoice template and folder, the issuer's bank account and a
// few buyers of every kind.

#include "facturaServSalvareFixtura.h"

#include "invoicing/factServVechi.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "support/validareEFactura.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
};

class EFacturaFereastraTest : public FacturaSalvareTest
{
protected:
    void SetUp() override
    {
        FacturaSalvareTest::SetUp();
        MERIVALTO_CERE_VALIDATOR_EFACTURA();
        TprincipalFM *p = principalFM();
        p->optiune188 = 0;
        {
            const QSignalBlocker b(p->bazaCB);
            p->bazaCB->clear();
            p->bazaCB->addItem(QStringLiteral("77"));
        }
        ASSERT_TRUE(lucru.isValid());
        dosarVechi = QDir::currentPath();
        QDir::setCurrent(lucru.path());
        folosesteSablon(QStringLiteral("UBI_Invoice.xml"));
        iesire = lucru.path() + QStringLiteral("/iesire");
        QDir().mkpath(iesire);
        company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :p WHERE idsetareedi = 4"), {{"p", iesire}});
        const QString banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA TEST"}}, "idbanca");
        cont = company.insertRow(QStringLiteral("emicontbanca"),
                                 {{"idbanca", banca}, {"nrcont", "RO49AAAA1B31007593840000"}, {"implicit", "1"}},
                                 "idemicontbanca")
                   .toInt();
        firmaRo = firma({{"denfirma", "CLIENT ALFA SRL"}, {"codfiscal", "RO 123 456"}, {"nrregcom", "J12/34/2010"},
                         {"adrfirma", "Str. Florilor 3"}, {"localitatea", "Cluj-Napoca"}, {"codjudet", "CJ"},
                         {"codtara", "RO"}});
    }
    void TearDown() override
    {
        QDir::setCurrent(dosarVechi);
        FacturaSalvareTest::TearDown();
    }

    void folosesteSablon(const QString &nume)
    {
        QFile::remove(QStringLiteral("UBI_Invoice_77.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(MERIVALTO_SOURCE_DIR "/tests/invoicing/data/efactura/") + nume,
                                QStringLiteral("UBI_Invoice_77.xml")));
    }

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
        pregatesteFereastra();
        deschide(f->emiContBancaQ,
                 QStringLiteral("SELECT e.idemicontbanca, e.nrcont, b.denbanca FROM emicontbanca e "
                                "LEFT JOIN banca b ON b.idbanca = e.idbanca WHERE e.idemicontbanca = %1")
                     .arg(c.cuContEmitent ? cont : -1),
                 f->emiContBancaDBLCB1, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
        if (c.cuContEmitent)
            alege(f->emiContBancaDBLCB1, QString::number(cont));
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
                                l.faraTva ? QStringLiteral("1") : QStringLiteral("0"));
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
        alege(f->modTaxTVaDBLCB, QString::number(c.modTva));
        f->Memo1->setPlainText(c.observatii);
        alege(f->DBLookupComboBox1, QString::number(c.codModPlata));
        f->afiseazaTotaluri();
        bifeaza(f->preiaDocIncasareCB, false); // the previous invoice's payment does not carry over
        // Paid at issue: the whole total, when there is one to pay.
        if (c.platitaLaEmitere && !f->totalFactEB->text().startsWith(QLatin1Char('-'))
            && f->totalFactEB->text() != QLatin1String("0,00")) {
            bifeaza(f->preiaDocIncasareCB);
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
            f->salveazaBBClick();
            dialogs.verify();
        }
        const int id = company.scalar(QStringLiteral("SELECT COALESCE(MAX(idfactura), 0) FROM factura")).toInt();
        EXPECT_NE(QString::number(id), inainte) << "the invoice was not saved";
        return id;
    }

    // The register listing every kind of invoice of the year.
    TfsVechiFM *registru()
    {
        TfsVechiFM *w = fsVechiFM();
        w->delaEB->setText(QStringLiteral("01.01.%1").arg(an));
        w->panalaEB->setText(QStringLiteral("31.12.%1").arg(an));
        for (QCheckBox *c : {w->facturiFaraAvizeCB, w->facturiLaAvizeCB, w->facturiProformeCB, w->oferteCB})
            c->setChecked(true);
        w->construiesteSqlLista();
        w->BitBtn2Click();
        return w;
    }
    // The result line of exporting one invoice through the register.
    QString exportaLinie(int idFactura)
    {
        TfsVechiFM *w = registru();
        EXPECT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
        return w->scrieFacturaUBL();
    }
    // Exports one invoice and returns the file's path.
    QString exporta(int idFactura)
    {
        const QString linie = exportaLinie(idFactura);
        EXPECT_TRUE(linie.startsWith(QStringLiteral("- /"))) << linie.toStdString();
        return linie.mid(2);
    }

public:
    static QDomElement citesteXml(const QString &cale)
    {
        QFile fisier(cale);
        EXPECT_TRUE(fisier.open(QIODevice::ReadOnly)) << cale.toStdString();
        QDomDocument d;
        d.setContent(fisier.readAll());
        return d.documentElement();
    }
    static QString text(const QDomElement &e, const QString &cale)
    {
        QDomElement c = e;
        for (const QString &p : cale.split(QLatin1Char('/')))
            c = c.firstChildElement(p);
        return c.text();
    }
    static QList<QDomElement> elemente(const QDomElement &e, const QString &nume)
    {
        QList<QDomElement> l;
        for (QDomElement c = e.firstChildElement(nume); !c.isNull(); c = c.nextSiblingElement(nume))
            l << c;
        return l;
    }

protected:
    // Every file of the folder through the validator in one run: the
    // rejected files with their rules, empty when all are accepted.
    // With the newest rule set too, whose findings are reported apart.
    QString valideazaDosar(QString *celeMaiNoi = nullptr)
    {
        const testsupport::RezultatValidare r = testsupport::valideazaDosarEFacturi(iesire, celeMaiNoi != nullptr);
        QStringList respinse;
        for (const QString &l : r.respinse.split(QLatin1Char('\n'))) {
            if (l.trimmed().startsWith(QLatin1String("newer EN 16931 rules"))) {
                if (celeMaiNoi)
                    *celeMaiNoi += l + QLatin1Char('\n');
            } else if (!l.isEmpty()) {
                respinse << l;
            }
        }
        return respinse.join(QLatin1Char('\n'));
    }

    QTemporaryDir lucru;
    QString dosarVechi;
    QString iesire;
    int cont = 0;
    int firmaRo = 0;
};
