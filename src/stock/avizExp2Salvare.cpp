// "SALVEAZA datele si genereaza AVIZUL": from the click to an empty window
// ready for the next note. The checks and questions run first; the window is
// then read once and the rows are written in one transaction (SalvareAviz);
// after the commit come the print and the reset, and nothing after the commit
// is reported as a failed save.
#include "stock/avizExp2.h"
#include "stock/avizExp2Salvare.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace {

void mesaj(const QString &text, const QString &titlu)
{
    platform::ui::ask({titlu, text, platform::ui::Icon::Information, platform::ui::Ok, platform::ui::Ok});
}

// Turns 05.03.2024 into 2024-3-5: the year is padded to four digits, the month and day are not.
// Text that is no real date throws, with the field's name in the message, and salvezBBClick shows
// it before anything is written.
QString dataSql(const QString &text, const char *camp)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("%1: data \"%2\" nu este corecta").arg(QLatin1String(camp), text).toStdString());
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month()).arg(d.day());
}

// Only blank text becomes NULL; text that is present but is no valid date still throws.
QVariant dataSqlSauNul(const QString &text, const char *camp)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(dataSql(text, camp));
}

// A memo's text, or NULL when every line of it is blank.
QVariant textMemo(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Copies the window into a plain DateAviz, so that the save works on one fixed set of values. A
// bad date or product id throws std::invalid_argument and the whole note is refused.
DateAviz colecteazaDateAviz(TavizExp2FM &f)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // The price boxes switch the shared separators to "." and ",". The user's own have to be back
    // before the first number is read, or the texts below would be read with the wrong ones.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    const QString mii = QString(p->separatorMii);

    DateAviz d;
    d.blanco = f.blancoCB->isChecked();
    d.emisPeTeren = f.avizEmisPeTeren;
    d.numarTastat = f.nrAvizEB->text();
    d.idSerie = f.serieDBLCB->keyValue().toInt();
    d.radacinaSerie = f.serieDBLCB->currentText();
    d.data = f.dataEB->text().trimmed();
    d.dataSql = dataSql(d.data, "dataEB");
    d.idFirma = f.idFirma();
    // Blank, non-numeric, zero or negative ids all end as NULL.
    const int idPunct = f.textFirma(f.colPunctLucruId).trimmed().toInt();
    d.idFirmaPunctLucru = idPunct > 0 ? QVariant(idPunct) : QVariant();
    d.idAngajat = p->idAngajatUtilizator;
    d.numeUtilizator = p->numeUtilizator;
    d.numeCalculator = p->numeCalculator();
    // Read from the total shown on the label, so the saved value is the one the operator sees.
    d.valoare = u->textInNumar(f.totvalftvaLL->text());
    d.codValuta = f.monedaDBLCB->keyValue().trimmed();
    d.descriere = f.descrEB->text().trimmed().isEmpty() ? QVariant() : QVariant(f.descrEB->text().trimmed());
    d.observatii = textMemo(f.Memo1);
    d.observatiiBeneficiar = textMemo(f.Memo2);
    // Unless maiMulteCB is ticked, the field keeps the default of DateAviz.
    if (f.maiMulteCB->isChecked())
        d.maiMultePePagina = f.niv2RB->isChecked() ? 2 : 1;
    d.idGestiune = f.citesteGestiuneAviz();
    d.docIntern = f.avizInternCB->isChecked();
    d.nuAfiseazaPret = f.nuAfiseazaPreturileCB->isChecked();
    d.nuAfiseazaTotal = f.nuAfiseazaTotalurileCB->isChecked();
    d.alteDate = f.alteDateMM->toPlainText();
    d.a5 = f.a5CB->isChecked();
    if (u->citesteSetare(39)) {
        d.dataLivrare = dataSqlSauNul(f.dataLivrareEB->text(), "dataLivrareEB");
        // A lone ":" is what the time box holds when no digits were typed, so it counts as no
        // time.
        const QString ora = f.oraLivrareME->text().trimmed();
        d.oraLivrare = ora == QLatin1String(":") || ora.isEmpty() ? QVariant() : QVariant(ora);
    }
    d.inchis = f.avizulNuSeFactureazaCB->isChecked();
    d.afiseazaCuTva = f.inclusivTVACB->isChecked();
    d.zecimalePret = p->optiune133;
    d.validareStoc = p->optiune2 != 0;

    for (int i = 0; i < f.numarLinii(); ++i) {
        LinieAviz l;
        l.pozitie = i + 1;
        l.cod = f.textLinie(i, f.colCod).trimmed();
        if (l.cod.isNull())
            l.cod = QStringLiteral(""); // an empty code, not a missing one
        l.denumire = f.textLinie(i, f.colDenumire);
        // The code is added only to the saved name, as in "Lapte (123)"; the list in the window is
        // not changed.
        if (f.afiseazaCodProdusCB->isChecked() && !l.cod.isEmpty())
            l.denumire += QStringLiteral(" (") + l.cod + QLatin1Char(')');
        l.um = f.textLinie(i, f.colUm);
        l.cantitate = CantitateStoc::dinDouble(u->textInNumarFaraSeparator(f.textLinie(i, f.colCantitate), mii));
        l.pret = u->textInNumarFaraSeparator(f.textLinie(i, f.colPret), mii);
        l.faraTva = f.textLinie(i, f.colFaraTva).trimmed().toInt();
        l.cotaTva = u->textInNumar(f.textLinie(i, f.colCotaTva));
        const QString coef = f.textLinie(i, f.colCoef).trimmed();
        // Kept apart from the value so that an empty coefficient is not taken for a coefficient of
        // 0.
        l.areCoeficient = !coef.isEmpty();
        if (l.areCoeficient) {
            l.coeficient = u->textInNumar(coef);
            l.descriereCoeficient = f.textLinie(i, f.colDescriereCoef);
            const QString cotaCoef = f.textLinie(i, f.colTvaCoeficient).trimmed();
            // QString::number writes a decimal point whatever separators are set above, so 9,5
            // read with a decimal comma is stored as 9.5.
            l.cotaTvaCoeficient = cotaCoef.isEmpty() ? QVariant() : QVariant(QString::number(u->textInNumar(cotaCoef), 'g', 15));
        }
        // Free-text lines have no product id and keep the defaults for product and warehouse. A
        // product id that is not a number stops the save, while an unreadable warehouse id becomes
        // 0.
        if (!f.textLinie(i, f.colIdReper).trimmed().isEmpty()) {
            bool ok = false;
            l.idReper = f.textLinie(i, f.colIdReper).trimmed().toInt(&ok);
            l.idGestiune = f.textLinie(i, f.colIdGest).trimmed().toInt();
            if (!ok)
                throw std::invalid_argument("idreper");
        }
        l.dataExpirare = dataSqlSauNul(f.textLinie(i, f.colDataExpirare), "Data Expirare");
        const QString lot = f.textLinie(i, f.colLot);
        l.lot = lot.trimmed().isEmpty() ? QVariant() : QVariant(lot);
        const QString lotNir = f.textLinie(i, f.colIdRepernirLot).trimmed();
        l.idRepernirLot = lotNir.isEmpty() ? QVariant() : QVariant(lotNir.toInt());
        l.idReperAvizStorno = f.textLinie(i, f.colIdReperavizStorno).trimmed().toInt();
        const QString comanda = f.textLinie(i, f.colComandaClient);
        // The date of the client's order is read only together with its number; without a number
        // it is ignored, even if it is wrong.
        if (!comanda.trimmed().isEmpty()) {
            l.nrComandaClient = comanda;
            l.dataComandaClient = dataSqlSauNul(f.textLinie(i, f.colDataComandaClient), "Data comanda client");
        }
        l.bonus = !f.textLinie(i, f.colBonus).trimmed().isEmpty();
        l.idRepernir = f.textLinie(i, f.colIdRepernir).trimmed().toInt();
        // Only an explicit "0" leaves the line under stock validation; an empty cell exempts it.
        l.faraValidareStoc = f.textLinie(i, f.colFaraValidareStoc).trimmed() != QLatin1String("0");
        d.linii.append(l);
    }

    d.areContBancar = !f.nrcontLL->text().trimmed().isEmpty();
    d.nrCont = f.nrcontLL->text();
    d.idContBanca = f.idcontbancaLL->text().trimmed().isEmpty() ? QVariant() : QVariant(f.idcontbancaLL->text().trimmed().toInt());
    d.numeDelegat = f.numeDelegEB->text();
    d.prenumeDelegat = f.prenDelegEB->text();
    d.serieBuletin = f.serieBuletinEB->text();
    d.numarBuletin = f.nrBuletinEB->text();
    const QString mijloc = f.transportLCB->keyValue();
    d.idMijlocTransport = mijloc.isEmpty() ? QVariant() : QVariant(mijloc.toInt());
    d.numarTransport = f.nrTranspEB->text().trimmed().isEmpty() ? QString() : u->eliminaSpatii(f.nrTranspEB->text());
    d.idDocumentSursa = f.idNirImportat;
    return d;
}

void TavizExp2FM::salvezBBClick()
{
    const QString titlu = QStringLiteral("Eroare salvare aviz");
    const QString nesalvat = QStringLiteral("Avizul nu a fost salvat!");
    DateAviz date;
    try {
        // A refusal ends here without another message. Nothing has been written yet and the window
        // keeps its contents.
        if (!verificaAvizInainteDeSalvare())
            return;
        date = colecteazaDateAviz(*this);
    } catch (const std::exception &e) {
        mesaj(nesalvat + QString::fromUtf8(e.what()), titlu);
        return;
    }

    platform::Database &db = principalFM()->facturareDB;
    RezultatSalvareAviz rezultat;
    try {
        rezultat = SalvareAviz::salveaza(db, date);
    } catch (const EroareSalvareAviz &e) {
        // The step's own message, then the save's, after the rollback.
        if (!e.mesaj.isEmpty())
            mesaj(e.mesaj, e.titlu);
        // After a failed save the method returns before the reset, so the operator still has the
        // whole note on screen and can try again.
        mesaj(nesalvat + e.textEroare, titlu);
        return;
    } catch (const std::exception &e) {
        // A database error has its own message text, which is preferred to what().
        const auto *db = dynamic_cast<const platform::DbError *>(&e);
        mesaj(nesalvat + (db ? db->message() : QString::fromUtf8(e.what())), titlu);
        return;
    }
    // Stored before the print calls below, which receive only the document id or, for a blank
    // note, nothing at all.
    numarAviz = rezultat.numar;
    nrDocAviz = rezultat.nrDoc;
    textSerieNumarAviz = rezultat.textSerieNumar;

    // The note is saved: a print that fails says so and the save stands.
    try {
        // Either print handler may be unset, and the note is then saved without being printed.
        if (date.blanco) {
            if (tiparesteAvizBlanco)
                tiparesteAvizBlanco();
        } else if (tiparesteAvizSalvat) {
            tiparesteAvizSalvat(rezultat.idDoc);
        }
    } catch (const std::exception &) {
        mesaj(QStringLiteral("Avizul ESTE salvat.\nA aparut o eroare la vizualizarea documentului.\nPentru "
                             "listare/vizualizare mergeti in meniul de vizualizare avize!"),
              QStringLiteral("Eroare vizualizare aviz"));
    }
    // Has its own try block so that a failed print does not prevent the reset. If the reset itself
    // fails, the message still says that the note is saved, so that it is not entered twice.
    try {
        reinitializeazaAviz();
        alegeFirmaBB->setFocus();
    } catch (const std::exception &e) {
        platform::ui::error(QStringLiteral("Avizul ESTE salvat.\r\n") + QString::fromUtf8(e.what()));
    }
    // Reached after every successful save, even if the print or the reset failed, so the next note
    // does not inherit this file. A failed save has returned earlier and keeps it.
    fisierComandaEdi.clear();
}
