/*
 * Builds one e-transport declaration from plain structs and carries it through the real window to
 * a saved row and an XML file. SetUp seeds the rows and the output folder and then opens the
 * window kept in w, which the later steps share. A test adjusts a Declaratie, passes it to compune
 * to fill the window, and calls genereaza to save it and get its id. valideaza stands apart: it
 * takes a file path and runs an external validator on it.
 */
#pragma once

// E-transport declarations composed in their window as an operator would:
// the tax authority's nomenclature rows the declarations need, partners and
// carriers, and a declaration described in plain fields.
#include "fixturaAnaf.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/validareEFactura.h"
#include "taxauthority/anafPrelRoTransport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>

// Amounts are text as typed in the window, with a decimal comma and a dot for thousands
// ("1.234,50"), so a test can also give malformed input.
struct MarfaDeclarata
{
    QString denumire = QStringLiteral("Laptop");
    QString cant = QStringLiteral("2");
    QString pret = QStringLiteral("1.234,50");
    QString neta = QStringLiteral("2,5");
    QString bruta = QStringLiteral("3");
    QString codTaric = QStringLiteral("84713000");
    QString denTaric = QStringLiteral("Masini automate");
    QString scop;      // blank: "<operation>0101"
    QString cod;       // product code
};

// An invalid date reaches the window as an empty field, because QDate::toString gives an empty
// string for it.
struct DocumentDeclarat
{
    QString tip = QStringLiteral("20");
    QString serieNr = QStringLiteral("FS 101");
    QDate data = QDate::currentDate();
    QString observatii;
    QString idDoc;
};

// The defaults describe a full declaration, so a test changes just the fields it is about. Both
// lists start with one entry: appending gives two, and a declaration without goods or documents
// needs the list cleared. The partner and carrier names and the county codes 12 and 40 must match
// rows inserted in SetUp.
struct Declaratie
{
    QString operatiune = QStringLiteral("30");
    QString partener = QStringLiteral("CLIENT TRANS SRL");
    QString transportator = QStringLiteral("CAROS TRANSPORT SRL");
    QString nrAuto = QStringLiteral("CJ01ABC");
    QString remorca1;
    QDate data = QDate::currentDate();
    QString judetIncarcare = QStringLiteral("12");
    QString judetDescarcare = QStringLiteral("40");
    QString ptf;
    QString uitCorectie;
    QList<DocumentDeclarat> documente{DocumentDeclarat()};
    QList<MarfaDeclarata> marfuri{MarfaDeclarata()};
};

class EtransportTest : public AnafTest
{
protected:
    void SetUp() override
    {
        AnafTest::SetUp();
        // Type 10 is flagged for locdescarcare and ptf, type 20 for locincarcare and ptf; their
        // other flags stay NULL. Country HU goes in before the firm below that refers to it.
        company.exec(QStringLiteral(
            "INSERT INTO rot_anaf_judet (cod, semnificatie) VALUES (12, 'CLUJ'), (40, 'MUNICIPIUL BUCURESTI');"
            "INSERT INTO rot_tipoperatiune (cod, descriere, ordine, locincarcare, locdescarcare, birouvamal, ptf) VALUES "
            "('10', 'Achizitie intracomunitara', 10, NULL, 1, NULL, 1), "
            "('20', 'Livrare intracomunitara', 20, 1, NULL, NULL, 1);"
            "INSERT INTO rot_scopoperatiune (cod, descriere) VALUES (100101, 'Comercializare'), (200101, 'Comercializare');"
            "INSERT INTO rot_ptf (cod, descriere) VALUES ('1', 'Petea (HU)'), ('4', 'Nadlac (HU)');"
            "INSERT INTO tara (codtara, dentara, descreng, zona) VALUES ('HU', 'UNGARIA', 'HUNGARY', 'UE')"));
        firma(QStringLiteral("CLIENT TRANS SRL"), QStringLiteral("RO7654321"), QStringLiteral("RO"));
        firma(QStringLiteral("CLIENT DOI SRL"), QStringLiteral("RO7654329"), QStringLiteral("RO"));
        firma(QStringLiteral("CAROS TRANSPORT SRL"), QStringLiteral("RO1234567"), QStringLiteral("RO"));
        firma(QStringLiteral("FARA TARA TRANS"), QStringLiteral("RO1234565"), QString());
        firma(QStringLiteral("BUDA KFT"), QStringLiteral("HU12345678"), QStringLiteral("HU"));
        // An UPDATE, so setting 5 must already exist; it points at the folder created on the next
        // line.
        company.exec(QStringLiteral("UPDATE edisetari SET valoaresetareedi = :d WHERE idsetareedi = 5"),
                     {{"d", dosar.filePath(QStringLiteral("xml"))}});
        QDir().mkpath(dosar.filePath(QStringLiteral("xml")));
        // The window comes last, so that whatever it reads on opening finds the rows and the
        // folder setting in place.
        w = anafPrelRoTransportFM();
        w->show();
    }

    // An empty country leaves codtara out of the insert, so the column takes its database default
    // and not an empty string.
    int firma(const QString &den, const QString &cod, const QString &tara)
    {
        QVariantMap v{{"denfirma", den}, {"codfiscal", cod}};
        if (!tara.isEmpty())
            v.insert(QStringLiteral("codtara"), tara);
        return company.insertRow(QStringLiteral("firma"), v, QStringLiteral("idfirma")).toInt();
    }

    // The declaration typed into the window, up to the generate button.
    void compune(const Declaratie &d)
    {
        // Clearing comes first so that one test can compose several declarations in the same
        // window.
        w->golesteFereastra();
        w->golesteLocIncarcare();
        w->listaProduseLV->clear();
        w->initializeazaListe(false);
        w->tipOperatiuneEB->setText(d.operatiune);
        // Setting the text is not relied on to pick the operation; the search and the takeover are
        // called explicitly, as for the ptf below.
        w->cautaTipOperatiune();
        w->preiaTipOperatiune();
        w->cautaPartenerComercialEB->setText(d.partener);
        w->cautaTransportatorEB->setText(d.transportator);
        w->nrAutoEB->setText(d.nrAuto);
        w->remorca1EB->setText(d.remorca1);
        w->dataTransportEB->setText(d.data.isValid() ? d.data.toString(QStringLiteral("dd.MM.yyyy")) : QString());
        w->judetIncarcareDBLCB->setKeyValue(d.judetIncarcare);
        w->incarcare.localitateEB->setText(QStringLiteral("Cluj-Napoca"));
        w->incarcare.stradaEB->setText(QStringLiteral("Memorandumului"));
        w->incarcare.nrEB->setText(QStringLiteral("28"));
        w->judetDescarcareDBLCB->setKeyValue(d.judetDescarcare);
        w->descarcare.localitateEB->setText(QStringLiteral("Bucuresti"));
        w->descarcare.stradaEB->setText(QStringLiteral("Calea Victoriei"));
        w->descarcare.codPostalEB->setText(QStringLiteral("010061"));
        w->ptfEB->setText(d.ptf);
        w->cautaPtf();
        w->preiaPtf();
        // An ordinary declaration leaves both controls as the clearing calls left them.
        if (!d.uitCorectie.isEmpty()) {
            w->corectieCB->setChecked(true);
            w->uitCorectieEB->setText(d.uitCorectie);
        }
        // One set of editors serves all documents, so every field is written on each pass, blanks
        // included, before the entry goes to the list.
        for (const DocumentDeclarat &doc : d.documente) {
            w->tipDocumentDBLCB->setKeyValue(doc.tip);
            w->serieNrDocumentEB->setText(doc.serieNr);
            w->dataDocumentEB->setText(doc.data.toString(QStringLiteral("dd.MM.yyyy")));
            w->observatiiDocumentEB->setText(doc.observatii);
            w->iddocEB->setText(doc.idDoc);
            w->scrieDocumentInLista();
        }
        for (const MarfaDeclarata &m : d.marfuri) {
            w->descrServEB->setText(m.denumire);
            w->codReperEB->setText(m.cod);
            w->cantEB->setText(m.cant);
            w->pretEB->setText(m.pret);
            // Recalculation is called by hand after each change, with the editor that changed; the
            // quantity is already in place when the price triggers it.
            w->recalculeazaValoriSiGreutati(w->pretEB);
            // Compared as text: "2,5" and "3" leave it unticked, and so would "2,5" and "2,50". It
            // is set before the weights are typed.
            w->greutateEgalaCB->setChecked(m.neta == m.bruta);
            w->greutateNetaEB->setText(m.neta);
            w->recalculeazaValoriSiGreutati(w->greutateNetaEB);
            w->greutateBrutaEB->setText(m.bruta);
            w->recalculeazaValoriSiGreutati(w->greutateBrutaEB);
            w->codTarifarEB->setText(m.codTaric);
            w->denumireCodTarifarEB->setText(m.denTaric);
            // With operation "10" and a blank scop this gives "100101", one of the codes seeded in
            // SetUp.
            w->scopOperatiuneEB->setText(m.scop.isEmpty() ? d.operatiune + QStringLiteral("0101") : m.scop);
            w->denumireScopOperatiuneEB->setText(QStringLiteral("Comercializare"));
            w->scrieProdusInLista(true);
        }
    }

    // Presses the generate button; the id of the declaration saved (0: none).
    int genereaza()
    {
        // COALESCE makes an empty table read 0, so the first declaration saved also shows as a
        // change of the highest id.
        const QString inainte = company.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM rot_anaf_etransport"));
        w->preluareCorectaCB->setChecked(true);
        {
            testsupport::ScriptedDialogs d;
            // Both success messages are scripted, in this order, so this helper suits declarations
            // expected to pass the window's checks.
            d.expect(QStringLiteral("Informatiile au fost salvate cu SUCCES."), platform::ui::Ok, QStringLiteral("SUCCES!"))
                .expect(QStringLiteral("S-a generat fisierul "), platform::ui::Ok, QStringLiteral("Succes"));
            w->salveazaSiGenereazaFisierBBClick();
        }
        const QString dupa = company.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM rot_anaf_etransport"));
        return dupa == inainte ? 0 : dupa.toInt();
    }

    static QString validatorEtransport() { return testsupport::dosarValidare() + QStringLiteral("/validate-etransport"); }

    // The validator's verdict on a file: empty when accepted, else its report.
    static QString valideaza(const QString &fisier)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(validatorEtransport(), {fisier});
        // waitForFinished also returns false when the program could not be started, so a missing
        // validator gives this same text after no long wait.
        if (!p.waitForFinished(120000))
            return QStringLiteral("the validator did not finish");
        const QString iesire = QString::fromUtf8(p.readAll());
        // The exit code alone decides; anything printed along with an exit code of 0 is dropped.
        return p.exitCode() == 0 ? QString() : iesire;
    }

    TanafPrelRoTransportFM *w = nullptr;
};
