// The check of an e-transport declaration before it is saved, and its save
// into rot_anaf_etransport and its goods and documents, in one transaction.
#include "taxauthority/anafPrelRoTransport.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVariantMap>

namespace {

// The tax authority takes a transport that started at most this many days ago.
constexpr int kZileInUrma = 5;

// Gives a null of string type for an empty text, so the column is stored as NULL and not as an
// empty string. Spaces alone are not empty here, which is why the box texts are trimmed before the
// call.
QVariant textSauNull(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Blank text, spaces included, becomes a null of integer type, and " 40 " becomes 40. It serves
// the optional ids and the county code, while required whole numbers go through intreg in
// salveazaDeclaratie.
QVariant intregSauNull(const QString &t)
{
    return t.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(t.trimmed().toInt());
}

// Carries the message for a text that cannot be turned into a number or a date. It is thrown while
// salveazaDeclaratie reads the window and caught there before the transaction starts, so nothing
// has been written by then.
struct EroareConversie
{
    QString mesaj;
};

// These names produce both the column list and the parameter names of the INSERT. A column added
// here needs a value under the matching key in antet, which is "p" plus the name except for
// partener_codtara.
const QStringList kColoaneAntet{
    "coddeclarant",           "codtipoperatiune",          "partener_codtara",        "partener_cod",
    "partener_denumire",      "partener_idfirma",          "nrvehicul",               "nrremorca1",
    "nrremorca2",             "codtaratransportator",      "codtransportator",        "denumiretransportator",
    "transportator_idfirma",  "datatransport",             "locincarcare_codjudet",   "locincarcare_denlocalitate",
    "locincarcare_denstrada", "locincarcare_codpostal",    "locincarcare_numar",      "locincarcare_bloc",
    "locincarcare_scara",     "locincarcare_etaj",         "locincarcare_apartament", "locincarcare_alteinfo",
    "locdescarcare_codjudet", "locdescarcare_denlocalitate", "locdescarcare_denstrada", "locdescarcare_codpostal",
    "locdescarcare_numar",    "locdescarcare_bloc",        "locdescarcare_scara",     "locdescarcare_etaj",
    "locdescarcare_apartament", "locdescarcare_alteinfo",  "corectie_uit",            "codptf",
    "codbirouvamal"};
// The first column links a line to its declaration. Its value is missing from the rows read from
// the window and is added inside the transaction, once the header has an id.
const QStringList kColoaneBunuri{"id_rot_anaf_etransport", "nrcrt", "codtarifar", "denumiremarfa",
                                 "codscopoperatiune", "cantitate", "codunitatemasura", "greutateneta",
                                 "greutatebruta", "valoareleifaratva", "refdeclarant", "um",
                                 "totalgreutateneta", "totalgreutatebruta", "pretfaratva", "idreper"};
const QStringList kColoaneDocumente{"tipdocument", "numardocument", "datadocument", "observatii",
                                    "iddoc", "idfactura", "id_rot_anaf_etransport"};

// Builds the statement from the column list, so names and parameters keep the same order. The
// columns nrcrt and um give "(nrcrt, um) VALUES (:pnrcrt, :pum)". The partner's country is the
// exception: its parameter has no added p, and antet uses the same bare key.
QString insert(const QString &tabela, const QStringList &coloane)
{
    QStringList parametri;
    for (const QString &c : coloane)
        parametri << (c == QLatin1String("partener_codtara") ? QStringLiteral(":partener_codtara")
                                                              : QStringLiteral(":p") + c);
    return QStringLiteral("INSERT INTO ") + tabela + QLatin1Char('(') + coloane.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + parametri.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Binds values by name, so the order of the map does not matter. Rows of one table carry the same
// keys, so binding the next row replaces each value of the row before.
void leaga(platform::Query &q, const QVariantMap &valori)
{
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        q.setParam(it.key(), it.value());
}

} // namespace

// Returns an empty string when the declaration may be saved, otherwise the list of what is missing
// or wrong. The problems are gathered so the user sees them together, and the focus goes to the
// first control at fault. It is not a silent check: it can ask the user questions and it reads the
// server's date.
QString TanafPrelRoTransportFM::valideazaDeclaratie()
{
    // A missing date ends the check at once with this single line, before the other tests and
    // questions.
    if (dataTransportEB->text().trimmed().isEmpty()) {
        dataTransportEB->setFocus();
        return QStringLiteral("- data inceperii efective a transportului!\r\n");
    }
    QString linii;
    QWidget *focus = nullptr;
    // Adds a line when the test fails and remembers the first control, so the order of the calls
    // below decides where the focus lands. The arguments are evaluated before the call even when
    // the test passes, so a condition that reads a query field must guard itself.
    auto adauga = [&](bool esueaza, const QString &linie, QWidget *control) {
        if (!esueaza)
            return;
        linii += linie;
        if (!focus)
            focus = control;
    };
    auto text = [](QLineEdit *e) { return e->text().trimmed(); };
    const bool arePartener = partenerComercialQ->isActive() && !partenerComercialQ->isEmpty();
    const bool areTransportator = transportatorQ->isActive() && !transportatorQ->isEmpty();
    const QString remorca = QStringLiteral(
        "- numarul de inmatriculare pentru REMORCA %1 nu este valid. Trebuie sa aibe minim 2, maxim 20  caractere sau sa "
        "nu fie completat nimic!\r\n");
    // Only a length of 1 fails here. An empty box means no trailer, and longer numbers go on to
    // the pattern test below.
    adauga(text(remorca1EB).size() == 1, remorca.arg(1), remorca1EB);
    adauga(text(remorca2EB).size() == 1, remorca.arg(2), remorca2EB);
    // The search must have narrowed the list to exactly one firm. With several firms found, the
    // current row could be one the user never picked.
    adauga(text(cautaPartenerComercialEB).isEmpty() || partenerComercialQ->recordCount() != 1
               || !partenerComercialQ->isActive(),
           QStringLiteral("- selectati partenerul comercial!\r\n"), cautaPartenerComercialEB);
    adauga(text(cautaTransportatorEB).isEmpty() || transportatorQ->recordCount() != 1 || !transportatorQ->isActive(),
           QStringLiteral("- selectati transportatorul!\r\n"), cautaTransportatorEB);
    adauga(listaDocumenteLV->itemCount() == 0,
           QStringLiteral("- informatiile despre documente (tip documente/serie/data)!\r\n"), tipDocumentDBLCB);
    adauga(listaProduseLV->itemCount() == 0, QStringLiteral("- produse transportate!\r\n"), descrServEB);
    adauga(!arePartener, QStringLiteral("- informatii despre partenerul comercial!\r\n"), cautaPartenerComercialEB);
    adauga(!areTransportator, QStringLiteral("- informatii despre transportator!\r\n"), cautaTransportatorEB);
    // This is a text comparison, not a numeric one: "RO" sorts after "0" and passes, while an
    // empty country or "0" fails. The test on areTransportator comes first so the field is read
    // only when there is a row.
    adauga(areTransportator
               && !(transportatorQ->field(QStringLiteral("codtara")).asString().trimmed() > QLatin1String("0")),
           QStringLiteral("- transportatorul nu are setata tara (setati tara transportatorului)!\r\n"),
           cautaTransportatorEB);
    adauga(text(nrAutoEB).size() < 2, QStringLiteral("- informatii despre numar auto transport!\r\n"), nrAutoEB);
    // The registration numbers go to the tax authority as letters and digits
    // only; a number preset from a document may hold spaces.
    static const QRegularExpression numarValid(QStringLiteral("^[0-9A-Z]*$"));
    // The pattern also accepts an empty text, so an unused trailer passes here and a missing
    // vehicle number is reported by the length test above. "B12ABC" passes; "B 12 ABC" and
    // "b12abc" do not.
    for (QLineEdit *e : {nrAutoEB, remorca1EB, remorca2EB})
        adauga(!numarValid.match(text(e)).hasMatch(),
               QStringLiteral("- numarul de inmatriculare ") + text(e)
                   + QStringLiteral(" poate contine numai litere mari si cifre, fara spatii!\r\n"),
               e);
    const bool areTip = tipOperatiuneQ->isActive() && !tipOperatiuneQ->isEmpty();
    adauga(text(tipOperatiuneEB).isEmpty(),
           QStringLiteral("- informatii despre operatiune (cod / denumire operatiune)!\r\n"), tipOperatiuneEB);
    // isVisibleTo tells whether the panel would show inside this window, whatever the state of the
    // window itself. A panel hidden for the chosen operation asks for nothing; the same rule holds
    // for the border point and the two places.
    adauga(panelBirouVamal->isVisibleTo(this) && text(birouVamalEB).isEmpty(),
           QStringLiteral("- informatii despre biroul vamal!\r\n"), birouVamalEB);
    adauga(panelPTF->isVisibleTo(this) && text(ptfEB).isEmpty(),
           QStringLiteral("- informatii despre punct trecere frontira!\r\n"), ptfEB);
    // County, locality and street are required when the place's panel is shown. Postal code,
    // number, block and the rest may stay empty and are saved as NULL.
    auto loc = [&](const Loc &l, const QString &sufix) {
        const bool vizibil = l.panel->isVisibleTo(this);
        adauga(vizibil && l.judetDBLCB->listText().isEmpty(), QStringLiteral("- judet loc ") + sufix + QStringLiteral("!\r\n"),
               l.judetDBLCB);
        adauga(vizibil && text(l.localitateEB).isEmpty(), QStringLiteral("- localitate ") + sufix + QStringLiteral("!\r\n"),
               l.localitateEB);
        adauga(vizibil && text(l.stradaEB).isEmpty(), QStringLiteral("- strada ") + sufix + QStringLiteral("!\r\n"),
               l.stradaEB);
    };
    loc(incarcare, QStringLiteral("incarcare"));
    loc(descarcare, QStringLiteral("descarcare"));
    adauga(corectieCB->isChecked() && text(uitCorectieEB).isEmpty(),
           QStringLiteral("- UIT notificare anterioara la care se face corectie!\r\n"), uitCorectieEB);
    // With no partner the country and zone stay empty, so none of the comparisons below match and
    // no question is asked.
    const QString codTara = arePartener ? partenerComercialQ->field(QStringLiteral("codtara")).asString().toUpper()
                                        : QString();
    const QString zona = arePartener ? partenerComercialQ->field(QStringLiteral("zona")).asString().toUpper() : QString();
    // Reads a yes/no column of the chosen operation type, where "1" means yes. With no type chosen
    // the answer is no.
    auto steag = [&](const char *camp) {
        return areTip && tipOperatiuneQ->field(QLatin1String(camp)).asString().trimmed() == QLatin1String("1");
    };
    const QString intrebareTara = QStringLiteral(
        "CodTara partener comercial este RO. Partenerul comercial nu trebuie se fie din RO conform validarlor "
        "ANAF.\r\nContinuati generarea documentului ?");
    const QString liniaTara = QStringLiteral("- cod tara partener comercial - sa nu fie RO\r\n");
    // The condition stands outside adauga because the question is one of its arguments and would
    // otherwise be asked for partners it does not concern. Answering yes accepts the partner;
    // answering no adds the line and stops the save.
    if (steag("ptf") && codTara == QLatin1String("RO"))
        adauga(!interfata::intreabaDaNu(intrebareTara, QStringLiteral("Atentie")), liniaTara, partenerComercialDBG);
    if (steag("birouvamal") && codTara == QLatin1String("RO"))
        adauga(!interfata::intreabaDaNu(intrebareTara, QStringLiteral("Atentie")), liniaTara, partenerComercialDBG);
    if (steag("birouvamal") && zona == QLatin1String("UE"))
        adauga(!interfata::intreabaDaNu(QStringLiteral("Zona tarii partener comercial este UE. Partenerul comercial nu "
                                                       "trebuie se fie din UE conform validarlor ANAF.\r\nContinuati "
                                                       "generarea documentului ?"),
                                        QStringLiteral("Atentie")),
               QStringLiteral("- zona partener comercial - sa fie NON-UE\r\n"), partenerComercialDBG);
    // Goods lines: besides the empty columns, what the tax authority refuses:
    // a purpose that is no code, a tariff code whose first four characters are
    // not four digits, a weight of 0 or a net weight above the gross one.
    static const QRegularExpression codTarifar(QStringLiteral("^[0-9]{4}"));
    for (int r = 0; r < listaProduseLV->itemCount(); ++r) {
        // Positions are shown from 1, the same numbering the save stores in nrcrt.
        const QString n = QString::number(r + 1);
        auto col = [&](int c) { return listaProduseLV->text(r, c).trimmed(); };
        bool scopNumeric = false;
        col(colCodScop).toInt(&scopNumeric);
        adauga(col(colCodScop).isEmpty() || !scopNumeric, QStringLiteral("- scop operatiune pozitia ") + n + QStringLiteral("\r\n"),
               listaProduseLV);
        // The pattern looks at the start of the code only: "84713000" passes and "847" fails. The
        // save keeps just these first four characters.
        adauga(!codTarifar.match(col(colCodTarifar)).hasMatch(),
               QStringLiteral("- cod tarifar pozitia ") + n + QStringLiteral("\r\n"), listaProduseLV);
        // The weight tests share one flag, so a line with several wrong weights is reported once.
        // Net and gross totals may be equal: 10 and 10 pass, 12 net with 10 gross does not.
        bool greutateGresita = false;
        for (int c : {colGrNeta, colGrBruta, colTotGrNeta, colTotGrBruta})
            greutateGresita = greutateGresita || col(c).isEmpty() || citesteNumarLista(col(c)) <= 0;
        greutateGresita = greutateGresita || citesteNumarLista(col(colTotGrNeta)) > citesteNumarLista(col(colTotGrBruta));
        adauga(greutateGresita, QStringLiteral("- greutate pozitia ") + n + QStringLiteral("\r\n"), listaProduseLV);
        adauga(citesteNumarLista(col(colCant)) <= 0, QStringLiteral("- cantitate pozitia ") + n + QStringLiteral("\r\n"),
               listaProduseLV);
    }
    const QDate data = QDate::fromString(text(dataTransportEB), QStringLiteral("dd.MM.yyyy"));
    // Refreshes dataServer, which the next line reads, so the age is measured against the server's
    // date and not this computer's clock.
    utilityFM()->citesteDataServer();
    const QDate azi = utilityFM()->dataServer.date();
    // With today on the 20th the limit is the 15th: a transport on the 15th is accepted and one on
    // the 14th is refused. A date that cannot be read skips this test and is rejected by dataLista
    // in the save.
    adauga(data.isValid() && azi.isValid() && data < azi.addDays(-kZileInUrma),
           QStringLiteral("- data transportului nu poate fi mai veche de %1 zile fata de data curenta!\r\n")
               .arg(kZileInUrma),
           dataTransportEB);
    // Done last because the questions above open dialogs, which take the focus while they are up.
    if (focus)
        focus->setFocus();
    return linii.isEmpty() ? QString() : QStringLiteral("Adaugati \r\n") + linii;
}

// Saves the declaration and returns its new id, or -1 after telling the user why it failed. The
// current rows of the partner, carrier and operation queries are read without testing that they
// exist, so valideazaDeclaratie has to have returned an empty string first.
int TanafPrelRoTransportFM::salveazaDeclaratie()
{
    TutilityFM *u = utilityFM();
    const QString separator(principalFM()->separatorMii);
    const QChar zecimal = principalFM()->separatorZecimal;
    // Turns a number formatted for the list into a double. With "." for thousands and "," for
    // decimals, "1.234,50" becomes "1234,50", then "1234.50", then 1234.5. The thousands separator
    // must go first, otherwise the new decimal point would be removed with it. Blank text counts
    // as 0, and anything else that is not a number stops the save.
    auto numarLista = [&](const QString &t) -> QVariant {
        QString s = t;
        s.remove(separator);
        s = s.trimmed();
        if (s.isEmpty())
            return 0.0;
        s.replace(zecimal, QLatin1Char('.'));
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok)
            throw EroareConversie{QStringLiteral("'") + t + QStringLiteral("' nu este un numar valid")};
        return v;
    };
    // A blank or impossible date throws, so the date columns filled through this are never null.
    auto dataLista = [](const QString &t) -> QVariant {
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            throw EroareConversie{QStringLiteral("'") + t + QStringLiteral("' nu este o data valida")};
        return d;
    };
    // Blank text throws as well, because toInt fails on it. That suits the purpose code and the
    // document type, which have to be present.
    auto intreg = [](const QString &t) -> QVariant {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (!ok)
            throw EroareConversie{QStringLiteral("'") + t + QStringLiteral("' nu este un numar intreg valid")};
        return v;
    };
    auto camp = [](platform::Query *q, const char *c) { return q->field(QLatin1String(c)).asString(); };
    auto textBox = [](QLineEdit *e) { return e->text().trimmed(); };

    // The window read once into plain values, before the transaction.
    QVariantMap antet;
    // The rows are kept apart from the window so that a repeated attempt writes the same values
    // without reading the lists again.
    QList<QVariantMap> bunuri, documente;
    try {
        antet[QStringLiteral("pcoddeclarant")] = u->codNumericFirma(principalFM()->bazaCB->currentText());
        antet[QStringLiteral("pcodtipoperatiune")] = camp(tipOperatiuneQ, "cod");
        // The key has no added p, to match the exception made in insert().
        antet[QStringLiteral("partener_codtara")] = camp(partenerComercialQ, "codtara");
        antet[QStringLiteral("ppartener_cod")] = u->codNumericFirma(camp(partenerComercialQ, "codfiscal"));
        antet[QStringLiteral("ppartener_denumire")] = camp(partenerComercialQ, "denfirma");
        antet[QStringLiteral("ppartener_idfirma")] = partenerComercialQ->field(QStringLiteral("idfirma")).asInteger();
        antet[QStringLiteral("pnrvehicul")] = textBox(nrAutoEB);
        antet[QStringLiteral("pnrremorca1")] = textSauNull(textBox(remorca1EB));
        antet[QStringLiteral("pnrremorca2")] = textSauNull(textBox(remorca2EB));
        antet[QStringLiteral("pcodtaratransportator")] = camp(transportatorQ, "codtara");
        antet[QStringLiteral("pcodtransportator")] = u->codNumericFirma(camp(transportatorQ, "codfiscal"));
        antet[QStringLiteral("pdenumiretransportator")] = camp(transportatorQ, "denfirma");
        antet[QStringLiteral("ptransportator_idfirma")] = transportatorQ->field(QStringLiteral("idfirma")).asInteger();
        antet[QStringLiteral("pdatatransport")] = dataLista(textBox(dataTransportEB));
        auto loc = [&](const Loc &l, const QString &prefix) {
            // A hidden panel is saved as NULL even if its boxes still hold text from an operation
            // chosen earlier.
            const bool vizibil = l.panel->isVisibleTo(this);
            antet[QStringLiteral("p") + prefix + QStringLiteral("codjudet")] =
                vizibil ? intregSauNull(l.judetDBLCB->keyValue()) : QVariant(QMetaType(QMetaType::Int));
            // Pairs the end of each column name with its box. For the unloading place, "denstrada"
            // gives the key "plocdescarcare_denstrada", so the spelling here has to follow
            // kColoaneAntet.
            const QList<QPair<const char *, QLineEdit *>> casete{
                {"denlocalitate", l.localitateEB}, {"denstrada", l.stradaEB}, {"codpostal", l.codPostalEB},
                {"numar", l.nrEB},                 {"bloc", l.blocEB},       {"scara", l.scaraEB},
                {"etaj", l.etajEB},                {"apartament", l.apartamentEB}, {"alteinfo", l.alteInfoEB}};
            for (const auto &c : casete)
                antet[QStringLiteral("p") + prefix + QLatin1String(c.first)] =
                    vizibil ? textSauNull(textBox(c.second)) : QVariant(QMetaType(QMetaType::QString));
        };
        loc(incarcare, QStringLiteral("locincarcare_"));
        loc(descarcare, QStringLiteral("locdescarcare_"));
        antet[QStringLiteral("pcorectie_uit")] = textSauNull(textBox(uitCorectieEB));
        // The code comes from the current row of the border-point query, not from the text in the
        // box. A hidden panel or an empty query gives NULL; the customs office below follows the
        // same rule.
        antet[QStringLiteral("pcodptf")] = panelPTF->isVisibleTo(this) && ptfQ->isActive() && !ptfQ->isEmpty()
                                               ? QVariant(camp(ptfQ, "cod"))
                                               : QVariant(QMetaType(QMetaType::QString));
        antet[QStringLiteral("pcodbirouvamal")] =
            panelBirouVamal->isVisibleTo(this) && birouVamalQ->isActive() && !birouVamalQ->isEmpty()
                ? QVariant(camp(birouVamalQ, "cod"))
                : QVariant(QMetaType(QMetaType::QString));
        for (int r = 0; r < listaProduseLV->itemCount(); ++r) {
            auto col = [&](int c) { return listaProduseLV->text(r, c); };
            // One map for each goods line, numbered from 1. The tariff code is cut to its first
            // four characters, "84713000" to "8471". The measuring unit code is the same for each
            // line, and the line's own unit is kept separately in um. A line with no product id
            // gets NULL there.
            bunuri << QVariantMap{{"pnrcrt", r + 1},
                                  {"pcodtarifar", col(colCodTarifar).left(4)},
                                  {"pdenumiremarfa", col(colDenumire)},
                                  {"pcodscopoperatiune", intreg(col(colCodScop))},
                                  {"pcantitate", numarLista(col(colCant))},
                                  {"pcodunitatemasura", QStringLiteral("KGM")},
                                  {"pgreutateneta", numarLista(col(colGrNeta))},
                                  {"pgreutatebruta", numarLista(col(colGrBruta))},
                                  {"pvaloareleifaratva", numarLista(col(colTotal))},
                                  {"prefdeclarant", col(colCod)},
                                  {"pum", col(colUm)},
                                  {"ptotalgreutateneta", numarLista(col(colTotGrNeta))},
                                  {"ptotalgreutatebruta", numarLista(col(colTotGrBruta))},
                                  {"ppretfaratva", numarLista(col(colPret))},
                                  {"pidreper", intregSauNull(col(colIdReper))}};
        }
        for (int r = 0; r < listaDocumenteLV->itemCount(); ++r) {
            auto col = [&](int c) { return listaDocumenteLV->text(r, c); };
            // The document and invoice ids may be blank, as for a document typed by hand, and are
            // then saved as NULL. Type and date must be readable or the whole save stops.
            documente << QVariantMap{{"ptipdocument", intreg(col(colDocCod))},
                                     {"pnumardocument", col(colDocSerieNr)},
                                     {"pdatadocument", dataLista(col(colDocData))},
                                     {"pobservatii", col(colDocObs)},
                                     {"piddoc", intregSauNull(col(colDocIdDoc))},
                                     {"pidfactura", intregSauNull(col(colDocIdFactura))}};
        }
    } catch (const EroareConversie &e) {
        platform::ui::warning(QStringLiteral("Informatiile nu au fost salvate.\r\n") + e.mesaj,
                              QStringLiteral("Eroare salvare!"));
        return -1;
    }

    platform::Database &bd = principalFM()->facturareDB;
    QString eroare;
    // At most three attempts. Each one starts a new transaction and writes header, goods and
    // documents again from the values read above, because nothing of a failed attempt was
    // committed. An error that cannot be retried ends the loop at once.
    for (int incercare = 0; incercare < 3; ++incercare) {
        try {
            platform::Transaction t(bd);
            platform::Query q(bd);
            q.setSql(insert(QStringLiteral("rot_anaf_etransport"), kColoaneAntet));
            leaga(q, antet);
            q.exec();
            // Has to come after the header's INSERT, since it asks for the sequence's current
            // value: read earlier, it would not belong to this header. The goods and documents
            // below are linked through this id.
            const int id = principalFM()->valoareCurentaSecventa(QStringLiteral("rot_anaf_etransport_id_seq"));
            platform::Query b(bd);
            b.setSql(insert(QStringLiteral("rot_anaf_etransport_bunuri"), kColoaneBunuri));
            // The loop variable is a copy on purpose: the id goes into the copy, and bunuri stays
            // as read, ready for another attempt with another id. The statement is set once and
            // run again for each line.
            for (QVariantMap rand : bunuri) {
                rand[QStringLiteral("pid_rot_anaf_etransport")] = id;
                leaga(b, rand);
                b.exec();
            }
            platform::Query d(bd);
            d.setSql(insert(QStringLiteral("rot_anaf_etransport_documentetransport"), kColoaneDocumente));
            for (QVariantMap rand : documente) {
                rand[QStringLiteral("pid_rot_anaf_etransport")] = id;
                leaga(d, rand);
                d.exec();
            }
            // Header, goods and documents become permanent together here. An error thrown earlier
            // leaves the block without a commit, so a declaration is not left with part of its
            // lines.
            t.commit();
            // Shown after the commit, so the transaction is not kept open while the user reads the
            // message.
            platform::ui::ask({QStringLiteral("SUCCES!"), QStringLiteral("Informatiile au fost salvate cu SUCCES.\r\n"),
                               platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
            return id;
        } catch (const platform::DbError &e) {
            // Kept outside the loop so the warning below can show the message of the last failed
            // attempt.
            eroare = e.message();
            if (!e.canRetry())
                break;
        }
    }
    platform::ui::warning(QStringLiteral("Informatiile nu au fost salvate.\r\n") + eroare,
                          QStringLiteral("Eroare salvare!"));
    return -1;
}
