// The checks in front of saving, printing the fiscal receipt of, or
// previewing a free invoice: the first that refuses shows its message (or
// asks its question), usually moves the focus to the control concerned and
// stops.
#include "invoicing/facturaServ.h"
#include "invoicing/campuriFactura.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>
#include <stdexcept>

namespace {

using platform::ui::Icon;

// Shows the message with a single OK button and hands back false, so a check can show its message,
// move the focus and stop the validation in one return statement. A null focus leaves the focus
// where it was, for refusals that belong to no single control.
bool refuza(const QString &text, const QString &titlu, QWidget *focus = nullptr, Icon icon = Icon::Warning)
{
    platform::ui::ask({titlu, text, icon, platform::ui::Ok, platform::ui::Ok});
    if (focus)
        focus->setFocus();
    return false;
}

// True only for Yes. implicitDa picks which button is preselected, so pass false where going on is
// the riskier answer. What Yes means depends on the wording: some callers ask whether to continue,
// others whether to go back and correct.
bool intrebare(const QString &text, const QString &titlu, bool implicitDa)
{
    return platform::ui::ask({titlu, text, Icon::Warning, platform::ui::Yes | platform::ui::No,
                              implicitDa ? platform::ui::Yes : platform::ui::No})
        == platform::ui::Yes;
}

// The method is recognised by its displayed name, not by its key. Case and outer spaces don't
// matter, but the whole name has to match, so a longer name that merely contains the word doesn't
// count.
bool esteNumerar(const QString &denumire)
{
    return denumire.trimmed().compare(QLatin1String("NUMERAR"), Qt::CaseInsensitive) == 0;
}

// Plain A to Z only: lower case, digits and letters with diacritics are refused.
bool esteLiteraMare(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

} // namespace

// Returns true when nothing refuses. It is not a pure test: on the way it can bind the series to a
// warehouse, trim the number of days, deselect payment methods without an amount and change the
// chosen print format. The order matters too, because later steps rely on what earlier ones
// established, such as a buyer being present.
bool TfacturaServFM::valideazaFactura()
{
    TutilityFM *u = utilityFM();
    // A field holding only spaces counts as empty.
    const auto gol = [](const QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    // isVisibleTo asks whether the control would show if this window were shown, so one on a
    // hidden panel gives false even though it was not hidden itself. Several checks below use this
    // to skip fields the user cannot reach.
    const auto vizibil = [this](const QWidget *w) { return w->isVisibleTo(this); };
    const QString atentie = QStringLiteral("Atentie");

    if (previzualizareDeschisa)
        return refuza(QStringLiteral("ATENTIE!\r\nDeja aveti documentul deschis in vizualizare. Inchideti fereastra de "
                                     "vizualizare a documentului si apoi puteti continua."),
                      QStringLiteral("Mesaj atentionare"));
    if (gol(dataEB))
        return refuza(QStringLiteral("Nu ati completat data facturii."), atentie, dataEB);

    const QString moneda = monedaDBLCB->keyValue();
    const QString echivalent = echivalentMonedaDBLCB->keyValue();
    const QString ron = QStringLiteral("RON");
    // One of the two currencies has to be RON, but only while the equivalent currency is on
    // display. EUR with USD is refused and EUR with RON passes; EUR alone passes when the second
    // list is hidden.
    if (moneda.compare(ron, Qt::CaseInsensitive) != 0 && vizibil(echivalentMonedaDBLCB)
        && echivalent.compare(ron, Qt::CaseInsensitive) != 0)
        return refuza(QStringLiteral("Selectati la moneda de facturare sau la cea echivalenta moneda RON !"), QString(),
                      monedaDBLCB, Icon::None);

    // A date other than the computer's is allowed after confirmation. No is preselected, so
    // pressing Enter by reflex returns to the date field.
    if (!u->esteDataCurenta(dataEB->text().trimmed())
        && !intrebare(QStringLiteral("Data facturii difera de data calculatorului. \r\nContinuati salvarea "
                                     "documentului cu data specificata ?"),
                      atentie, false)) {
        dataEB->setFocus();
        return false;
    }

    if (principalFM()->optiune184 != 0) {
        const int idSerie = seriaDBLCB->keyValue().toInt();
        for (int i = 0; i < numarLinii(); ++i) {
            const QString gestiune = textLinie(i, colIdGestiune).trimmed();
            // Lines without a warehouse, or with an id of zero or less, take no part in the match
            // between series and warehouse.
            if (gestiune.isEmpty())
                continue;
            // toInt gives 0 for text that is not a number, and the line would then be skipped as
            // having no warehouse. Testing first makes bad text surface as an exception, which
            // leaves the function without a true or false result, so callers see a throw here.
            if (!esteIntreg(gestiune))
                throw std::invalid_argument("'" + gestiune.toStdString() + "' is not a valid integer value");
            const int idGestiune = gestiune.toInt();
            if (idGestiune <= 0)
                continue;
            // The first invoice of a series without warehouses binds it, at once
            // and for good, to the warehouse of its first line.
            u->adaugaSerieLaGestiune(idSerie, idGestiune);
            // The loop stops at the first line that does not match. Its position is reported from
            // 1, so index 0 is shown as position 1.
            if (!u->verificaSerieInGestiune(idSerie, idGestiune, true))
                return refuza(QStringLiteral("Pe factura sunt produse care nu corespund gestiunii pentru care este seria "
                                             "de factura utilizata.\r\nProdusul din pozitia ")
                                  + QString::number(i + 1) + QLatin1Char(' ') + textLinie(i, colDenumire)
                                  + QStringLiteral("\r\nNu este validata corelarea intre serie factura si gestiunea "
                                                   "produselor de pe factura. \r\nStergeti produsele care sunt din alta "
                                                   "gestiune sau dezactivati optiunea de corelare serie factura - "
                                                   "gestiune 184 "),
                              atentie, nullptr, Icon::None);
        }
    }

    // A ticked blancoCB ends the validation here: only the open preview, date, currency and
    // warehouse checks apply to it. A check that must also hold in that case belongs above this
    // line.
    if (blancoCB->isChecked())
        return true;

    if (gol(descrEB))
        return refuza(QStringLiteral("Completati si 'Descrierea facturii'.\r\nEste necesara pentru identificarea usoara "
                                     "a facturii in liste."),
                      atentie, descrEB);
    // The credit limit check near the end reads idfirma from this query without testing it again,
    // so this refusal has to stay ahead of it.
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return refuza(QStringLiteral("Nu este nici o firma selectata in lista de firme."), QStringLiteral("Mesaj"), Edit1);
    if (numarLinii() == 0)
        return refuza(QStringLiteral("Nu exista servicii preluate pentru aceasta factura. "), atentie);
    if (DBLookupComboBox1->currentText().trimmed().isEmpty())
        return refuza(QStringLiteral("Specificati modalitatea de plata. "), atentie, DBLookupComboBox1);

    // A key that is empty or not a number becomes 0, which matches none of the codes tested below.
    const int cod = DBLookupComboBox1->keyValue().toInt();
    // Everything in this block concerns the payment taken together with the invoice and is skipped
    // when the box is not ticked.
    if (preiaDocIncasareCB->isChecked()) {
        if ((vizibil(tastezRB) || vizibil(autoRB)) && !tastezRB->isChecked() && !autoRB->isChecked())
            return refuza(QStringLiteral("Nu ati selectat tipul de chitanta!"), atentie, tastezRB);
        // Code 6 requires the number of days. For code 3 it is optional, but the next check still
        // wants a whole number once something is typed.
        if (cod == 6 && gol(zileEB))
            return refuza(QStringLiteral("Modalitatea de plata este 'Scadent la ... zile'. Completati nr. zile"), atentie,
                          zileEB);
        if ((cod == 3 || cod == 6) && !gol(zileEB)) {
            // The trimmed text is written back, so the number test and whatever reads the field
            // afterwards see the same value.
            zileEB->setText(zileEB->text().trimmed());
            if (!esteIntreg(zileEB->text()))
                return refuza(QStringLiteral("Nr.zile trebuie sa contina un numar de zile"), atentie);
        }
        // No message is shown at this point when the limit check fails. The amount field may sit
        // on a hidden panel, so it gets the focus only if it can be seen.
        if (cod == 2 && !u->verificaLimitaNumerar(u->textInNumar(valoarePlataEB->text()))) {
            if (vizibil(valoarePlataEB))
                valoarePlataEB->setFocus();
            return false;
        }
        // The payment-document fields stand on their own panel of the payment zone.
        if (vizibil(seriaDocPlataEB)) {
            if (gol(seriaDocPlataEB))
                return refuza(QStringLiteral("Atentie! NU ati completat seria documentului de plata!"), atentie,
                              seriaDocPlataEB);
            if (gol(dataDocPlataEB))
                return refuza(QStringLiteral("Completati data documentului de plata!"), atentie, dataDocPlataEB);
            if (gol(valoarePlataEB))
                return refuza(QStringLiteral("Completati valoarea documentului de plata!"), atentie, valoarePlataEB);
        }
        // Code 99 splits the payment over up to three methods, each paired by index with its
        // amount: DBLookupComboBox2 goes with sumaIncasataEB2, and so on.
        if (cod == 99 && !DBLookupComboBox1->currentText().trimmed().isEmpty()) {
            platform::ui::LookupCombo *moduri[3] = {DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4};
            QLineEdit *sume[3] = {sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4};
            double suma[3];
            for (int i = 0; i < 3; ++i) {
                suma[i] = u->textInNumar(sume[i]->text());
                // An amount that is blank or zero drops its method, so a choice left over from
                // earlier is not kept without money against it.
                if (gol(sume[i]) || suma[i] == 0)
                    moduri[i]->setCurrentIndex(-1); // only the methods with an amount remain
            }
            const double rest = u->textInNumar(restDePlataEB->text());
            const QString titlu = QStringLiteral("Atentionare");
            if ((suma[0] != 0 || suma[1] != 0) && rest > 0) {
                const QString textRest
                    = QStringLiteral("Atentie!\r\n Daca aveti rest de dat ultima modalidate de plata trebuie sa fie NUMERAR.");
                if (suma[1] != 0 && !esteNumerar(DBLookupComboBox3->currentText()))
                    return refuza(textRest, titlu, DBLookupComboBox3);
                if (suma[2] != 0 && !esteNumerar(DBLookupComboBox4->currentText()))
                    return refuza(textRest, titlu, DBLookupComboBox4);
            }
            // With nothing in the second and third amounts, change can only be given from the
            // first method, so that one has to be cash. For example, 100 on a card with 5 to give
            // back is refused.
            if (suma[1] == 0 && suma[2] == 0 && rest > 0 && !esteNumerar(DBLookupComboBox2->currentText()))
                return refuza(QStringLiteral("Atentie!\r\n Nu puteti da rest la plata cu ") + DBLookupComboBox2->currentText()
                                  + QStringLiteral("\r\nPentru a putea da rest trebuie sa aveti modalitate de plata NUMERAR "),
                              titlu, DBLookupComboBox2);
        }
        // The earlier test of this amount runs only while the payment document fields are visible;
        // for code 2 the amount is required either way.
        if (cod == 2 && gol(valoarePlataEB))
            return refuza(QStringLiteral("Completati valoarea documentului de plata!"), atentie, valChiEB);
        // A rate is needed only between two different currencies, so RON with RON passes with the
        // field blank.
        if (moneda.compare(echivalent, Qt::CaseInsensitive) != 0 && vizibil(cursSchimbEB) && gol(cursSchimbEB))
            return refuza(QStringLiteral("Setati cursul de schimb sau completati valoarea corespunzatoare."), atentie,
                          cursSchimbEB);
    }

    // Asked only when setting 32 is on. Yes is preselected, so missing remarks remind the user
    // rather than block the save; No goes to the remarks field.
    if (u->citesteSetare(32) && !u->verificaMemoCompletat(Memo2)
        && !intrebare(QStringLiteral("Nu ati completat observatiile de la beneficiar.Continuati salvarea documentului?"),
                      atentie, true)) {
        Memo2->setFocus();
        return false;
    }

    if (gol(numeDelegEB))
        return refuza(QStringLiteral("Nu ati specificat Numele delegatului."), atentie, numeDelegEB);
    const QString serieBi = serieBuletinEB->text();
    // The series is optional, but once typed it must begin with two capitals. The text is not
    // trimmed, so a leading space is refused, as are "R" and "rx". The length is tested first
    // because at(1) needs a second character.
    if (!serieBi.isEmpty() && (serieBi.size() < 2 || !esteLiteraMare(serieBi.at(0)) || !esteLiteraMare(serieBi.at(1))))
        return refuza(QStringLiteral("Seria buletinului trebuie sa contina numai litere A - Z. "), atentie, serieBuletinEB);
    if (!nrBuletinEB->text().isEmpty()) {
        // Here Yes means going back to correct, so Yes is what stops the validation, and No lets
        // an unusual number through. The length and digit questions are separate: "12A45" can
        // raise both in turn.
        if (nrBuletinEB->text().trimmed().size() != 6
            && intrebare(QStringLiteral("Numarul buletinului nu contine 6 cifre.\r\nCorectati datele din buletin?"),
                         atentie, true)) {
            nrBuletinEB->setFocus();
            return false;
        }
        if (!esteIntreg(nrBuletinEB->text().trimmed())
            && intrebare(QStringLiteral("Numarul buletinului este corect?\r\nTrebuie sa contina numai cifre 0 - 9.\r\n"
                                        "Corectati seria buletinului? "),
                         atentie, true)) {
            nrBuletinEB->setFocus();
            return false;
        }
    }
    if (!gol(nrTranspEB) && transportLCB->currentText().trimmed().isEmpty())
        return refuza(QStringLiteral("Nu ati selectat tipul de transport."), atentie, nrTranspEB);

    // A typed number could repeat an existing one, so it is looked up before saving. Series and
    // number are joined first: "AB" and "123" are searched as "AB123".
    if (modNumarTastat) {
        const QString teren = QStringLiteral("Ati intrat pentru a prelua o factura care a fost emisa pe teren.\n\n");
        if (gol(nrFactEB))
            return refuza(teren + QStringLiteral("Completati numarul facturii."), QString(), nrFactEB);
        const QString numar = seriaDBLCB->currentText() + nrFactEB->text();
        platform::Query q(principalFM()->facturareDB);
        // A clash counts only within the year of the invoice date and among document types FM and
        // FS, so the same number may return in another year.
        q.setSql(QStringLiteral("SELECT idfactura FROM factura WHERE nrfactura = :pnrfactura AND "
                                "EXTRACT(year FROM datafactura) = EXTRACT(year FROM CAST(:pdata AS DATE)) AND "
                                "tipdoc IN ('FM', 'FS')"));
        q.setParam(QStringLiteral("pnrfactura"), numar);
        q.setParam(QStringLiteral("pdata"), u->convertesteDataPentruSql(dataEB->text().trimmed()));
        q.open();
        if (!q.isEmpty())
            return refuza(teren + QStringLiteral("Numarul de document specificat (") + numar + QStringLiteral(") deja exista."),
                          QString());
    }

    const int idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    const int limita = u->citesteLimitaCreditare(idFirma, moneda);
    // The balance (two sums over the buyer's history) only matters against a limit.
    const long long sold =
        limita > 0 ? static_cast<long long>(std::trunc(u->calculeazaSoldFirma(idFirma, moneda))) : 0;
    // Reaching the limit exactly is accepted. With a limit of 1000 and a balance of 700, a total
    // of 300 passes and 300.01 asks. No is preselected, because Yes issues the invoice over the
    // limit.
    if (limita > 0 && limita < u->textInNumar(totalFactEB->text()) + double(sold)
        && !intrebare(QStringLiteral("ATENTIE! Pentru firma selectata s-a depasit limita de creditare!\r\n")
                          + QStringLiteral("Limita de creditare este ") + QString::number(limita) + moneda
                          + QStringLiteral("\r\nCredit existent ") + QString::number(sold)
                          + QStringLiteral("\r\nValoare factura curenta ") + totalFactEB->text()
                          + QStringLiteral("\r\n\r\nContinuati emiterea facturii?"),
                      QString(), false))
        return false;

    for (QCheckBox *format : {factChi2X2CB, factChi3X3CB}) {
        if (!format->isChecked() || !existaCoeficientiPePozitii())
            continue;
        const QString denumire = format == factChi2X2CB ? QStringLiteral("2X2") : QStringLiteral("3X3");
        refuza(QStringLiteral("ATENTIE! Formatul ") + denumire
                   + QStringLiteral("/A4 nu poate fi utilizat atunci cand aveti coeficienti la produse!\r\nUtilizati "
                                    "formatul clasic de factura 1X1/A4"),
               QString(), factChiCB);
        // The format is switched to 1X1 before stopping, so the next attempt gets past this check
        // without the user changing anything.
        format->setChecked(false);
        factChiCB->setChecked(true);
        return false;
    }
    // Key 5 is self-invoicing, as the message says. A ticked preiaDocIncasareCB refuses as well,
    // and it is not changed here, so the refusal repeats while it stays ticked.
    if (modTaxTVaDBLCB->keyValue() == QLatin1String("5")
        && (factChi2X2CB->isChecked() || factChi3X3CB->isChecked() || preiaDocIncasareCB->isChecked())) {
        refuza(QStringLiteral("ATENTIE!\r\nPentru AUTOFACTURARE utilizati formatul clasic de factura 1X1/A4!"), QString(),
               factChiCB);
        factChi3X3CB->setChecked(false);
        factChi2X2CB->setChecked(false);
        return false;
    }
    return true;
}
