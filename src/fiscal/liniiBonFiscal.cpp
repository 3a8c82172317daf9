#include "fiscal/liniiBonFiscal.h"

#include "app/principal.h"
#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QVariant>

#include <stdexcept>

namespace {

using reguliPret::numarSql;

QVariant nulText() { return QVariant(QMetaType(QMetaType::QString)); }
QVariant nulIntreg() { return QVariant(QMetaType(QMetaType::Int)); }

// A whole-number cell; a text that is not one is a conversion error.
int intregLiniiBonFiscal(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' nu este un numar intreg valid").arg(text.trimmed()).toStdString());
    return v;
}

QVariant intregSauNul(const QString &text) { return text.trimmed().isEmpty() ? nulIntreg() : QVariant(intregLiniiBonFiscal(text)); }
QVariant idSauNul(int id) { return id < 1 ? nulIntreg() : QVariant(id); }

int scrieLinie(platform::Database &db, const platform::ui::ListView *lista, int rand, int idModel, int idDoc,
               int idLog, int idFactura, const QString &data, bool cuCard, const QString &card,
               const QString &cardDiscount)
{
    using namespace coloanaBon;
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    const auto c = [&](int col) { return celulaBon(lista, rand, col); };

    const bool faraData = data.trimmed().isEmpty();
    const bool faraCantitate = c(Cantitate).trimmed().isEmpty();
    const bool faraCoeficient = c(Coeficient).trimmed().isEmpty();
    const bool faraCota = c(CotaTva).trimmed().isEmpty();
    const bool faraReper = c(IdReper).trimmed().isEmpty();
    const bool faraGestiune = c(IdGestiune).trimmed().isEmpty();

    QStringList coloane = {QStringLiteral("iddoc"),      QStringLiteral("idcmlogbonfiscal"),
                           QStringLiteral("denprodus"),  QStringLiteral("pretfaratva"),
                           QStringLiteral("valfaratva"), QStringLiteral("pozfact"),
                           QStringLiteral("nrzecimalepu")};
    if (!faraData)
        coloane << QStringLiteral("datadoc");
    if (!faraCantitate)
        coloane << QStringLiteral("cantitate") << QStringLiteral("um");
    if (!faraCoeficient)
        coloane << QStringLiteral("coeficient") << QStringLiteral("descrcoef");
    if (!faraCota)
        coloane << QStringLiteral("cotatva");
    if (!faraReper)
        coloane << QStringLiteral("idreper");
    if (!faraGestiune)
        coloane << QStringLiteral("idgestiune");
    coloane << QStringLiteral("idreperavizstorno") << QStringLiteral("faratva") << QStringLiteral("idacciza")
            << QStringLiteral("valacciza") << QStringLiteral("taxareinversa") << QStringLiteral("idcmmodel")
            << QStringLiteral("nrdepartament") << QStringLiteral("nrgrupacasa") << QStringLiteral("username")
            << QStringLiteral("ipname") << QStringLiteral("computername") << QStringLiteral("idfactura")
            << QStringLiteral("dataexpirare") << QStringLiteral("lot") << QStringLiteral("idrepernir")
            << QStringLiteral("fractie");
    if (cuCard)
        coloane << QStringLiteral("cardfidelitate") << QStringLiteral("cardfidelitatecotadiscount");
    coloane << QStringLiteral("codalternativ");

    QStringList parametri;
    for (const QString &col : coloane)
        parametri << QStringLiteral(":p") + col;
    const QString tabela = cuCard ? QStringLiteral("reperebonfiscal") : QStringLiteral("reperebonfiscaldoarbon");
    const QString cheie = cuCard ? QStringLiteral("idreperbonfiscal") : QStringLiteral("idreperbonfiscaldoarbon");

    platform::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + coloane.join(QStringLiteral(", ")) +
             QStringLiteral(") VALUES (") + parametri.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ") +
             cheie);

    // Sale by fractions: the stored quantity is in stock units, the price per stock unit.
    const QString textFractie = c(Fractie).trimmed();
    double fractie = 1;
    if (p->optiune91 && !textFractie.isEmpty() && textFractie != QLatin1String("1")) {
        fractie = intregLiniiBonFiscal(textFractie);
        if (fractie == 0)
            throw std::invalid_argument("Impartire la zero (fractie 0)");
    }
    const double cantitate = u->textInNumar(c(Cantitate));
    const double pret = u->textInNumar(c(PretNomenclator));

    q.setParam(QStringLiteral("piddoc"), idSauNul(idDoc));
    q.setParam(QStringLiteral("pidcmlogbonfiscal"), idSauNul(idLog));
    q.setParam(QStringLiteral("pdenprodus"), c(Produs));
    q.setParam(QStringLiteral("ppretfaratva"), numarSql(pret * fractie));
    q.setParam(QStringLiteral("pvalfaratva"), numarSql(u->rotunjesteValoare(cantitate * pret, 2)));
    q.setParam(QStringLiteral("ppozfact"), rand + 1);
    q.setParam(QStringLiteral("pnrzecimalepu"), p->optiune3);
    if (!faraData)
        q.setParam(QStringLiteral("pdatadoc"), u->convertesteDataPentruSql(data.trimmed()));
    if (!faraCantitate) {
        q.setParam(QStringLiteral("pcantitate"), numarSql(cantitate / fractie));
        q.setParam(QStringLiteral("pum"), c(Um));
    }
    if (!faraCoeficient) {
        q.setParam(QStringLiteral("pcoeficient"), numarSql(u->textInNumar(c(Coeficient))));
        q.setParam(QStringLiteral("pdescrcoef"), c(DescriereCoeficient));
    }
    if (!faraCota)
        q.setParam(QStringLiteral("pcotatva"), numarSql(u->textInNumar(c(CotaTva))));
    if (!faraReper)
        q.setParam(QStringLiteral("pidreper"), intregLiniiBonFiscal(c(IdReper)));
    if (!faraGestiune)
        q.setParam(QStringLiteral("pidgestiune"), intregLiniiBonFiscal(c(IdGestiune)));
    q.setParam(QStringLiteral("pidreperavizstorno"), intregSauNul(c(IdReperAvizStorno)));
    q.setParam(QStringLiteral("pfaratva"), intregSauNul(c(FaraTva)));
    q.setParam(QStringLiteral("pidacciza"), intregSauNul(c(IdAcciza)));
    q.setParam(QStringLiteral("pvalacciza"), c(Acciza).trimmed().isEmpty()
                                                 ? QVariant(QMetaType(QMetaType::Double))
                                                 : numarSql(u->textInNumar(c(Acciza))));
    q.setParam(QStringLiteral("ptaxareinversa"), intregSauNul(c(TaxareInversa)));
    q.setParam(QStringLiteral("pidcmmodel"), idModel);
    q.setParam(QStringLiteral("pnrdepartament"),
               c(Departament).trimmed().isEmpty() ? 1 : intregLiniiBonFiscal(c(Departament)));
    q.setParam(QStringLiteral("pnrgrupacasa"), c(Grupa).trimmed().isEmpty() ? 1 : intregLiniiBonFiscal(c(Grupa)));
    q.setParam(QStringLiteral("pusername"), p->numeUtilizator);
    q.setParam(QStringLiteral("pipname"), u->citesteAdresaIpLocala());
    q.setParam(QStringLiteral("pcomputername"), p->numeCalculator());
    q.setParam(QStringLiteral("pidfactura"), idSauNul(idFactura));
    q.setParam(QStringLiteral("pdataexpirare"), c(DataExpirare).trimmed().isEmpty()
                                                    ? nulText()
                                                    : QVariant(u->convertesteDataPentruSql(c(DataExpirare).trimmed())));
    q.setParam(QStringLiteral("plot"), c(Lot).trimmed().isEmpty() ? nulText() : QVariant(c(Lot)));
    q.setParam(QStringLiteral("pidrepernir"), intregSauNul(c(IdReperNirLot)));
    q.setParam(QStringLiteral("pfractie"), p->optiune91 && !textFractie.isEmpty() ? intregLiniiBonFiscal(textFractie) : 1);
    if (cuCard) {
        q.setParam(QStringLiteral("pcardfidelitate"), card.trimmed().isEmpty() ? nulText() : QVariant(card.trimmed()));
        q.setParam(QStringLiteral("pcardfidelitatecotadiscount"), intregSauNul(cardDiscount));
    }
    const QString codAlternativ = c(CodAlternativ).trimmed();
    if (codAlternativ.isEmpty())
        q.setParam(QStringLiteral("pcodalternativ"), nulText());
    else if (cuCard) {
        u->textInNumar(codAlternativ); // must read as a number
        q.setParam(QStringLiteral("pcodalternativ"), codAlternativ);
    }
    else
        q.setParam(QStringLiteral("pcodalternativ"), QString::number(intregLiniiBonFiscal(codAlternativ)));
    q.open();
    return q.field(0).asInteger();
}

} // namespace

QString celulaBon(const platform::ui::ListView *lista, int rand, int coloana)
{
    return lista->text(rand, coloana + 1);
}

void scrieCelulaBon(platform::ui::ListView *lista, int rand, int coloana, const QString &text)
{
    lista->setText(rand, coloana + 1, text);
}

QList<LinieBonFiscal> liniiPentruCasa(const platform::ui::ListView *lista)
{
    using namespace coloanaBon;
    QList<LinieBonFiscal> linii;
    for (int r = 0; r < lista->itemCount(); ++r) {
        const auto c = [&](int col) { return celulaBon(lista, r, col); };
        LinieBonFiscal l;
        l.denumire = c(Produs);
        l.cantitate = c(Cantitate);
        l.um = c(Um);
        l.codProdus = c(CodReper);
        l.valoare = c(Valoare);
        l.pozitie = c(Pozitie);
        l.pretCuTva = c(PretCuTva);
        l.pretFaraTva = c(PretFaraTva);
        l.faraTva = c(FaraTva);
        l.coeficient = c(Coeficient);
        l.cotaTva = c(CotaTva);
        l.departament = c(Departament);
        l.grupa = c(Grupa);
        l.idReperAvizStorno = c(IdReperAvizStorno);
        linii << l;
    }
    return linii;
}

int salveazaLinieBonFiscal(platform::Database &db, const platform::ui::ListView *lista, int rand, int idModel,
                           int idDoc, int idLog, int idFactura, const QString &data, const QString &card,
                           const QString &cardDiscount)
{
    return scrieLinie(db, lista, rand, idModel, idDoc, idLog, idFactura, data, true, card, cardDiscount);
}

int salveazaLinieBonFiscalDoarBon(platform::Database &db, const platform::ui::ListView *lista, int rand, int idModel,
                                  int idDoc, int idLog, int idFactura, const QString &data)
{
    return scrieLinie(db, lista, rand, idModel, idDoc, idLog, idFactura, data, false, QString(), QString());
}
