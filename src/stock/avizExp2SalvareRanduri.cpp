// The rows of a saved delivery note: header, bank account, lines with their
// stock exits, delegate and dispatch row, the field-mode bookkeeping and the
// series number, written inside one transaction.
#include "stock/avizExp2Salvare.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"

#include <QMap>
#include <QStringList>

namespace {

using Parametri = QList<QPair<QString, QVariant>>;

QVariant numar(double valoare)
{
    return QString::number(valoare, 'g', 15);
}

QVariant nulDacaZero(int valoare)
{
    return valoare > 0 ? QVariant(valoare) : QVariant();
}

QVariant flag(bool bifat)
{
    return bifat ? QVariant(1) : QVariant();
}

void pregateste(platform::Query &q, const QString &sql, const Parametri &parametri)
{
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
}

void executa(platform::Database &db, const QString &sql, const Parametri &parametri)
{
    platform::Query q(db);
    pregateste(q, sql, parametri);
    q.exec();
}

int primulIntreg(platform::Database &db, const QString &sql, const Parametri &parametri)
{
    platform::Query q(db);
    pregateste(q, sql, parametri);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

QString textEroare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    if (const auto *s = dynamic_cast<const EroareSalvareAviz *>(&e))
        return s->textEroare;
    return QString::fromUtf8(e.what());
}

// The step's failure: its message and the error that caused it.
[[noreturn]] void esueaza(const QString &titlu, const QString &mesaj, const std::exception &cauza)
{
    EroareSalvareAviz eroare(titlu, mesaj, textEroare(cauza));
    if (const auto *db = dynamic_cast<const platform::DbError *>(&cauza))
        eroare.conflict = db->canRetry();
    if (const auto *s = dynamic_cast<const EroareSalvareAviz *>(&cauza))
        eroare.conflict = s->conflict;
    throw eroare;
}

// An insert statement built column by column (NULL written as such).
class Insert
{
public:
    explicit Insert(const QString &tabela)
        : m_tabela(tabela)
    {
    }
    Insert &camp(const QString &coloana, const QVariant &valoare)
    {
        if (valoare.isNull())
            return expresie(coloana, QStringLiteral("NULL"));
        m_parametri.append({QStringLiteral("p") + coloana, valoare});
        return expresie(coloana, QStringLiteral(":p") + coloana);
    }
    Insert &expresie(const QString &coloana, const QString &sql)
    {
        m_coloane << coloana;
        m_valori << sql;
        return *this;
    }
    Insert &parametru(const QString &nume, const QVariant &valoare)
    {
        m_parametri.append({nume, valoare});
        return *this;
    }
    QString sql(const QString &intoarce) const
    {
        return QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" (") + m_coloane.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + m_valori.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ")
            + intoarce;
    }
    const Parametri &parametri() const { return m_parametri; }

private:
    QString m_tabela;
    QStringList m_coloane;
    QStringList m_valori;
    Parametri m_parametri;
};

int insereaza(platform::Database &db, const Insert &ins, const QString &intoarce)
{
    return primulIntreg(db, ins.sql(intoarce), ins.parametri());
}

} // namespace

EroareSalvareAviz::EroareSalvareAviz(const QString &titlu_, const QString &mesaj_, const QString &textEroare_)
    : std::runtime_error(textEroare_.toStdString())
    , titlu(titlu_)
    , mesaj(mesaj_)
    , textEroare(textEroare_)
{
}

SalvareAviz::SalvareAviz(platform::Database &db, const DateAviz &date)
    : m_db(db)
    , m_date(date)
{
}

RezultatSalvareAviz SalvareAviz::salveaza(platform::Database &db, const DateAviz &date)
{
    for (int incercare = 1;; ++incercare) {
        try {
            platform::Transaction tranzactie(db);
            RezultatSalvareAviz rezultat = SalvareAviz(db, date).scrie();
            tranzactie.commit();
            return rezultat;
        } catch (const EroareSalvareAviz &e) {
            if (!e.conflict || incercare >= 3)
                throw;
        } catch (const platform::DbError &e) {
            if (!e.canRetry() || incercare >= 3)
                throw;
        }
    }
}

RezultatSalvareAviz SalvareAviz::scrie()
{
    m_rezultat = RezultatSalvareAviz();
    if (m_date.blanco) {
        salveazaBlanco();
        return m_rezultat;
    }
    blocheaza();
    verificaStornari();
    const int idDoc = salveazaAntetAviz();
    m_rezultat.idDoc = idDoc;
    if (m_date.areContBancar)
        salveazaContBancarAviz(idDoc);
    if (!m_date.linii.isEmpty())
        salveazaPozitiiAviz(idDoc);
    if (!m_date.numeDelegat.trimmed().isEmpty()) {
        const int idDelegat = gasesteSauAdaugaDelegat();
        asociazaDelegatFirma(idDelegat);
        salveazaExpediere(idDoc, idDelegat);
    }
    if (m_date.emisPeTeren)
        preiaNumarTastat();
    if (m_date.idDocumentSursa > 0) {
        try {
            executa(m_db, QStringLiteral("INSERT INTO docimport (iddocimportat, iddocgenerat) VALUES (:psursa, :pgenerat)"),
                    {{QStringLiteral("psursa"), m_date.idDocumentSursa}, {QStringLiteral("pgenerat"), idDoc}});
        } catch (const std::exception &e) {
            esueaza(QString(), QString(), e);
        }
    }
    if (!m_date.emisPeTeren)
        genereazaNumarAviz(idDoc);
    return m_rezultat;
}

// ---------------------------------------------------------------- locks

void SalvareAviz::blocheaza()
{
    // One order for every save: the products, the entry lines the exits are
    // charged to, the lines being reversed, each by id.
    QMap<int, bool> produse, intrari, stornate;
    for (const LinieAviz &l : m_date.linii) {
        if (l.idReper > 0 && !m_date.docIntern)
            produse.insert(l.idReper, true);
        if (l.idRepernir > 0 && m_date.validareStoc && !l.faraValidareStoc && !m_date.docIntern)
            intrari.insert(l.idRepernir, true);
        if (l.idReperAvizStorno > 0)
            stornate.insert(l.idReperAvizStorno, true);
    }
    auto lista = [](const QMap<int, bool> &m) {
        QStringList t;
        for (int id : m.keys())
            t << QString::number(id);
        return t.join(QLatin1Char(','));
    };
    try {
        // The ids are numbers read by the program, never typed text.
        if (!produse.isEmpty())
            executa(m_db, QStringLiteral("SELECT idreper FROM nomenclator WHERE idreper IN (") + lista(produse)
                              + QStringLiteral(") ORDER BY idreper FOR NO KEY UPDATE"), {});
        if (!intrari.isEmpty())
            executa(m_db, QStringLiteral("SELECT idrepernir FROM reperenir WHERE idrepernir IN (") + lista(intrari)
                              + QStringLiteral(") ORDER BY idrepernir FOR NO KEY UPDATE"), {});
        if (!stornate.isEmpty())
            executa(m_db, QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE idreperaviz IN (") + lista(stornate)
                              + QStringLiteral(") ORDER BY idreperaviz FOR NO KEY UPDATE"), {});
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), e);
    }
}

void SalvareAviz::verificaStornari()
{
    // What the window checked when each line was added is checked again here,
    // under the lock of the reversed lines and over all the lines of this
    // note, so that two reversals can never take back more than was issued.
    QMap<int, CantitateStoc> cerut;
    QMap<int, int> pozitie;
    for (const LinieAviz &l : m_date.linii) {
        if (l.idReperAvizStorno <= 0)
            continue;
        cerut[l.idReperAvizStorno] += l.cantitate;
        pozitie[l.idReperAvizStorno] = l.pozitie;
    }
    for (auto it = cerut.constBegin(); it != cerut.constEnd(); ++it) {
        CantitateStoc disponibil;
        try {
            platform::Query q(m_db);
            pregateste(q,
                       QStringLiteral("SELECT COALESCE(sum(ra.cantitate), 0) FROM repereaviz ra LEFT JOIN doc d "
                                      "ON d.iddoc = ra.iddoc WHERE (ra.idreperaviz = :pid OR ra.idreperavizstorno = :pid) "
                                      "AND (d.stare IS NULL OR d.stare <> 'A')"),
                       {{QStringLiteral("pid"), it.key()}});
            q.open();
            disponibil = CantitateStoc::dinText(q.field(0).asExactText());
        } catch (const std::exception &e) {
            esueaza(QStringLiteral("Eroare salvare"),
                    QStringLiteral("Eroare salvare pozitia ") + QString::number(pozitie.value(it.key())), e);
        }
        if (-it.value() > disponibil) {
            const QString text =
                QStringLiteral("ATENTIE.\r\nCantitatea nu este disponibila pentru stornare la documentul specificat. "
                               "Cantitate care mai poate fi stornata este ")
                + disponibil.text() + QStringLiteral("\r\nModificati cantitatea sau selectati pentru stornare un alt aviz.");
            throw EroareSalvareAviz(QStringLiteral("Eroare salvare"),
                                    QStringLiteral("Eroare salvare pozitia ") + QString::number(pozitie.value(it.key())),
                                    text);
        }
    }
}

// ---------------------------------------------------------------- header

int SalvareAviz::salveazaAntetAviz()
{
    const DateAviz &d = m_date;
    Insert ins(QStringLiteral("doc"));
    ins.camp(QStringLiteral("tipdoc"), QStringLiteral("AE"));
    if (d.emisPeTeren)
        ins.camp(QStringLiteral("nrdoc"), QString(d.radacinaSerie + d.numarTastat))
            .camp(QStringLiteral("nr"), d.numarTastat.trimmed().toInt());
    else // the number is taken last (genereazaNumarAviz)
        ins.camp(QStringLiteral("nrdoc"), QVariant()).camp(QStringLiteral("nr"), QVariant());
    ins.expresie(QStringLiteral("datadoc"), QStringLiteral("CAST(:pdatadoc AS DATE)"))
        .parametru(QStringLiteral("pdatadoc"), d.dataSql)
        .camp(QStringLiteral("idfirma"), d.idFirma)
        .camp(QStringLiteral("idang"), d.idAngajat)
        .camp(QStringLiteral("username"), d.numeUtilizator)
        .camp(QStringLiteral("stare"), QStringLiteral("1"))
        .camp(QStringLiteral("valdoc"), numar(d.valoare))
        .camp(QStringLiteral("codvaluta"), d.codValuta)
        .camp(QStringLiteral("serie"), d.radacinaSerie)
        .camp(QStringLiteral("descrieredoc"), d.descriere);
    if (!d.observatii.isNull())
        ins.camp(QStringLiteral("obsnir"), d.observatii);
    if (!d.observatiiBeneficiar.isNull())
        ins.camp(QStringLiteral("obsbeneficiar"), d.observatiiBeneficiar);
    if (d.maiMultePePagina > 0)
        ins.camp(QStringLiteral("maimultepepagina"), d.maiMultePePagina);
    if (d.idGestiune > 0)
        ins.camp(QStringLiteral("idgestiune"), d.idGestiune);
    if (d.docIntern)
        ins.camp(QStringLiteral("docintern"), 1);
    if (d.nuAfiseazaPret)
        ins.camp(QStringLiteral("nuafiseazapret"), 1);
    if (d.nuAfiseazaTotal)
        ins.camp(QStringLiteral("nuafiseazatotal"), 1);
    ins.camp(QStringLiteral("altedate"), d.alteDate)
        .camp(QStringLiteral("a5"), flag(d.a5))
        .expresie(QStringLiteral("datalivrare"), QStringLiteral("CAST(:pdatalivrare AS DATE)"))
        .parametru(QStringLiteral("pdatalivrare"), d.dataLivrare)
        .camp(QStringLiteral("oralivrare"), d.oraLivrare)
        .camp(QStringLiteral("inchis"), flag(d.inchis))
        .camp(QStringLiteral("idseriedoc"), d.idSerie)
        .camp(QStringLiteral("afiseazacutva"), flag(d.afiseazaCuTva))
        .camp(QStringLiteral("idfirmapunctlucru"), d.idFirmaPunctLucru);
    try {
        return insereaza(m_db, ins, QStringLiteral("iddoc"));
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Salvare document nereusita"), e);
    }
}

void SalvareAviz::salveazaContBancarAviz(int idDoc)
{
    try {
        executa(m_db,
                QStringLiteral("INSERT INTO fact_contbanca (nrcont, idcontbanca, iddoc) VALUES (:pnrcont, :pidcontbanca, "
                               ":piddoc)"),
                {{QStringLiteral("pnrcont"), m_date.nrCont},
                 {QStringLiteral("pidcontbanca"), m_date.idContBanca},
                 {QStringLiteral("piddoc"), idDoc}});
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Eroare"),
                QStringLiteral("Eroare la salvarea in tabela fact_contbanca.\r\n") + textEroare(e), e);
    }
}

// ---------------------------------------------------------------- lines and exits

void SalvareAviz::salveazaPozitiiAviz(int idDoc)
{
    for (const LinieAviz &l : m_date.linii) {
        try {
            Insert ins(QStringLiteral("repereaviz"));
            const QString cantitate = l.cantitate.text();
            ins.camp(QStringLiteral("iddoc"), idDoc)
                .camp(QStringLiteral("cod"), l.cod)
                .camp(QStringLiteral("denprodus"), l.denumire)
                .camp(QStringLiteral("um"), l.um)
                .expresie(QStringLiteral("cantitate"), QStringLiteral("CAST(:pcantitate AS numeric)"))
                .expresie(QStringLiteral("cantitate_ramasa"), QStringLiteral("CAST(:pcantitate AS numeric)"))
                .parametru(QStringLiteral("pcantitate"), cantitate)
                .camp(QStringLiteral("pozaviz"), l.pozitie)
                .camp(QStringLiteral("nrzecimalepu"), m_date.zecimalePret)
                .expresie(QStringLiteral("valfaratva"),
                          QStringLiteral("CAST(:ppretfaratva AS numeric) * CAST(:pcantitate AS numeric)"));
            if (l.idReper > 0)
                ins.camp(QStringLiteral("idreper"), l.idReper)
                    .camp(QStringLiteral("idgestiune"), l.idGestiune)
                    .expresie(QStringLiteral("greutate"),
                              QStringLiteral("(SELECT greutate FROM nomenclator WHERE idreper = :pidreper)"));
            if (l.areCoeficient)
                ins.camp(QStringLiteral("coeficient"), numar(l.coeficient))
                    .camp(QStringLiteral("descrcoef"), l.descriereCoeficient)
                    .camp(QStringLiteral("cotatvacoef"), l.cotaTvaCoeficient);
            ins.camp(QStringLiteral("cotatva"), numar(l.cotaTva))
                .camp(QStringLiteral("pretfaratva"), numar(l.pret))
                .camp(QStringLiteral("faratva"), l.faraTva)
                .expresie(QStringLiteral("dataexpirare"), QStringLiteral("CAST(:pdataexpirare AS DATE)"))
                .parametru(QStringLiteral("pdataexpirare"), l.dataExpirare)
                .camp(QStringLiteral("lot"), l.lot)
                .camp(QStringLiteral("idrepernir"), l.idRepernirLot)
                .camp(QStringLiteral("idreperavizstorno"), nulDacaZero(l.idReperAvizStorno))
                .camp(QStringLiteral("nrcomandaclient"), l.nrComandaClient)
                .expresie(QStringLiteral("datacomandaclient"), QStringLiteral("CAST(:pdatacomandaclient AS DATE)"))
                .parametru(QStringLiteral("pdatacomandaclient"), l.dataComandaClient)
                .camp(QStringLiteral("bonus"), flag(l.bonus));
            // The line and its stock exit in one statement.
            const bool cuIesire = !m_date.docIntern && l.idReper > 0 && m_date.idGestiune > 0;
            Parametri parametri = ins.parametri();
            QString sql = QStringLiteral("WITH linie AS (") + ins.sql(QStringLiteral("idreperaviz")) + QLatin1Char(')');
            if (cuIesire)
                sql += QStringLiteral(", iesire AS (") + sqlIesireStoc(idDoc, l, parametri)
                       + QStringLiteral(") SELECT linie.idreperaviz, iesire.idmiscare FROM linie, iesire");
            else
                sql += QStringLiteral(" SELECT linie.idreperaviz, 0 FROM linie");
            platform::Query q(m_db);
            pregateste(q, sql, parametri);
            q.open();
            const int idMiscare = q.field(1).asInteger();
            if (l.idReperAvizStorno > 0)
                executa(m_db,
                        QStringLiteral("UPDATE repereaviz SET cantitate_ramasa = cantitate_ramasa + "
                                       "CAST(:pcantitate AS numeric) WHERE idreperaviz = :pidreperavizstorno "),
                        {{QStringLiteral("pcantitate"), cantitate},
                         {QStringLiteral("pidreperavizstorno"), l.idReperAvizStorno}});
            // Only a line taken from a known entry line, entered with stock
            // validation, is charged now; the stock rebuild charges the others.
            if (cuIesire && m_date.validareStoc && !l.faraValidareStoc && l.idRepernir > 0)
                MotorStoc(m_db, true).descarcaIesireDinStoc(l.idRepernir, idMiscare, -l.cantitate, MetodaSelectiv);
        } catch (const std::exception &e) {
            esueaza(QStringLiteral("Eroare salvare"),
                    QStringLiteral("Eroare salvare pozitia ") + QString::number(l.pozitie) + QStringLiteral("\r\n")
                        + textEroare(e),
                    e);
        }
    }
}

QString SalvareAviz::sqlIesireStoc(int idDoc, const LinieAviz &l, QList<QPair<QString, QVariant>> &parametri)
{
    // The exit of the line just written ("linie"), its quantity negated; for
    // a reversal line, linked to the exit of the reversed line (its own
    // document, this product and warehouse).
    parametri.append({QStringLiteral("pmiddoc"), idDoc});
    parametri.append({QStringLiteral("pmidgestiune"), l.idGestiune});
    parametri.append({QStringLiteral("pmidreper"), l.idReper});
    parametri.append({QStringLiteral("pmcantitate"), (-l.cantitate).text()});
    parametri.append({QStringLiteral("pmum"), l.um});
    parametri.append({QStringLiteral("pmdatadoc"), m_date.dataSql});
    QString storno = QStringLiteral("NULL");
    if (l.idReperAvizStorno > 0) {
        parametri.append({QStringLiteral("pmidreperavizstorno"), l.idReperAvizStorno});
        storno = QStringLiteral("(SELECT m.idmiscare FROM miscare m, repereaviz ra "
                                "WHERE ra.idreperaviz = :pmidreperavizstorno AND m.idtipmiscare = 2 "
                                "AND m.iddoc = ra.iddoc AND m.idreperaviz = ra.idreperaviz "
                                "AND m.idreper = :pmidreper AND m.idgestiune = :pmidgestiune "
                                "ORDER BY m.idmiscare LIMIT 1)");
    }
    return QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                          "idreperaviz, idmiscarestorno) SELECT :pmiddoc, :pmidgestiune, :pmidreper, "
                          "CAST(:pmcantitate AS numeric), :pmum, CAST(:pmdatadoc AS DATE), 2, linie.idreperaviz, ")
        + storno + QStringLiteral(" FROM linie RETURNING idmiscare");
}

// ---------------------------------------------------------------- delegate and dispatch

int SalvareAviz::gasesteSauAdaugaDelegat()
{
    const DateAviz &d = m_date;
    QString sql = QStringLiteral("select iddelegat from delegat where nume=:pnume  ");
    Parametri parametri{{QStringLiteral("pnume"), d.numeDelegat}};
    if (!d.prenumeDelegat.trimmed().isEmpty()) {
        sql += QStringLiteral(" and prenume=:pprenume ");
        parametri.append({QStringLiteral("pprenume"), d.prenumeDelegat});
    }
    if (!d.serieBuletin.trimmed().isEmpty()) {
        sql += QStringLiteral(" and seriebi=:pseriebi ");
        parametri.append({QStringLiteral("pseriebi"), d.serieBuletin});
    }
    if (!d.numarBuletin.trimmed().isEmpty()) {
        sql += QStringLiteral(" and nrbi=:pnrbi ");
        parametri.append({QStringLiteral("pnrbi"), d.numarBuletin});
    }
    try {
        const int gasit = primulIntreg(m_db, sql + QStringLiteral(" ORDER BY iddelegat LIMIT 1"), parametri);
        if (gasit > 0)
            return gasit;
        Insert ins(QStringLiteral("delegat"));
        ins.camp(QStringLiteral("nume"), d.numeDelegat).camp(QStringLiteral("prenume"), d.prenumeDelegat);
        if (!d.serieBuletin.trimmed().isEmpty())
            ins.camp(QStringLiteral("seriebi"), d.serieBuletin);
        if (!d.numarBuletin.trimmed().isEmpty())
            ins.camp(QStringLiteral("nrbi"), d.numarBuletin);
        return insereaza(m_db, ins, QStringLiteral("iddelegat"));
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Salvare delegat nereusita"), e);
    }
}

void SalvareAviz::asociazaDelegatFirma(int idDelegat)
{
    try {
        executa(m_db,
                QStringLiteral("INSERT INTO firmadelegat (idfirma, iddelegat) SELECT :pidfirma, :piddelegat "
                               "WHERE NOT EXISTS (SELECT 1 FROM firmadelegat WHERE idfirma = :pidfirma "
                               "AND iddelegat = :piddelegat) ON CONFLICT DO NOTHING"),
                {{QStringLiteral("pidfirma"), m_date.idFirma}, {QStringLiteral("piddelegat"), idDelegat}});
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), e);
    }
}

void SalvareAviz::salveazaExpediere(int idDoc, int idDelegat)
{
    const bool cuTransport = !m_date.numarTransport.isEmpty();
    try {
        executa(m_db,
                QStringLiteral("INSERT INTO expediere (iddoc, iddelegat, idmijltr, nrtransp) VALUES (:piddoc, "
                               ":piddelegat, :pidmijltr, :pnrtransp)"),
                {{QStringLiteral("piddoc"), idDoc},
                 {QStringLiteral("piddelegat"), idDelegat},
                 {QStringLiteral("pidmijltr"), cuTransport ? m_date.idMijlocTransport : QVariant()},
                 {QStringLiteral("pnrtransp"), cuTransport ? QVariant(m_date.numarTransport) : QVariant()}});
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Eroare - Salvare date expeditie"), e);
    }
}

// ---------------------------------------------------------------- numbers

void SalvareAviz::preiaNumarTastat()
{
    const QString numar = m_date.radacinaSerie + m_date.numarTastat;
    try {
        executa(m_db, QStringLiteral("delete from doc_blanco where nrdoc=:pnrdoc"), {{QStringLiteral("pnrdoc"), numar}});
    } catch (const std::exception &e) {
        esueaza(QString(), QStringLiteral("A aparut o eroare la stergerea facturii blanco initiale."), e);
    }
    try {
        TutilityFM::actualizeazaNumarAjunsSerie(m_db, m_date.data, m_date.idSerie, m_date.numarTastat.trimmed().toInt());
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), e);
    }
    m_rezultat.numar = m_date.numarTastat.trimmed().toInt();
    m_rezultat.nrDoc = numar;
    m_rezultat.textSerieNumar = QStringLiteral("Serie ") + m_date.radacinaSerie + QStringLiteral(" nr. ") + m_date.numarTastat;
}

void SalvareAviz::genereazaNumarAviz(int idDoc)
{
    // Last statement of the save: the counter is raised and the number
    // written into the header in one round trip; the series row stays locked
    // until the commit, so a second computer saving into the same series
    // waits here and then takes the next number.
    try {
        platform::Query q(m_db);
        pregateste(q,
                   QStringLiteral("WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 "
                                  "WHERE idseriedoc = :pidseriedoc RETURNING trim(radacinaserie) AS radacina, nrajuns) "
                                  "UPDATE doc SET nr = s.nrajuns, nrdoc = s.radacina || s.nrajuns FROM s "
                                  "WHERE doc.iddoc = :piddoc RETURNING s.radacina, s.nrajuns"),
                   {{QStringLiteral("pidseriedoc"), m_date.idSerie}, {QStringLiteral("piddoc"), idDoc}});
        q.open();
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("Seria avizului nu mai exista."));
        const QString radacina = q.field(0).asString();
        m_rezultat.numar = q.field(1).asInteger();
        m_rezultat.nrDoc = radacina + QString::number(m_rezultat.numar);
        m_rezultat.textSerieNumar = QStringLiteral("Serie ") + radacina + QStringLiteral(" nr. ") + QString::number(m_rezultat.numar);
    } catch (const std::exception &e) {
        esueaza(QString(), QStringLiteral("A aparut o eroare la generarea numarului de aviz."), e);
    }
}

void SalvareAviz::salveazaBlanco()
{
    // The number is taken and reserved in one statement.
    try {
        platform::Query q(m_db);
        pregateste(q,
                   QStringLiteral("WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 "
                                  "WHERE idseriedoc = :pidseriedoc RETURNING trim(radacinaserie) AS radacina, nrajuns) "
                                  "INSERT INTO doc_blanco (tipdoc, nrdoc, username, computername, altedate, a5) "
                                  "SELECT 'AE', s.radacina || s.nrajuns, :pusername, :pcomputername, '', :pa5 FROM s "
                                  "RETURNING nrdoc"),
                   {{QStringLiteral("pidseriedoc"), m_date.idSerie},
                    {QStringLiteral("pusername"), m_date.numeUtilizator},
                    {QStringLiteral("pcomputername"), m_date.numeCalculator},
                    {QStringLiteral("pa5"), flag(m_date.a5)}});
        q.open();
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("Seria avizului nu mai exista."));
        m_rezultat.nrDoc = q.field(0).asString();
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Generarea documentului nereusita!"), e);
    }
    if (m_date.idDocumentSursa > 0) {
        try {
            executa(m_db, QStringLiteral("INSERT INTO docimport (iddocimportat, iddocgenerat) VALUES (:psursa, 0)"),
                    {{QStringLiteral("psursa"), m_date.idDocumentSursa}});
        } catch (const std::exception &e) {
            esueaza(QString(), QString(), e);
        }
    }
}

// ---------------------------------------------------------------- cancel

bool anuleazaAviz(platform::Database &db, int idDoc, bool validareStoc)
{
    platform::Transaction tranzactie(db);
    platform::Query stare(db);
    stare.setSql(QStringLiteral("SELECT stare FROM doc WHERE iddoc = :piddoc FOR UPDATE"));
    stare.setParam(QStringLiteral("piddoc"), idDoc);
    stare.open();
    if (stare.isEmpty() || stare.field(0).asString() == QLatin1String("A"))
        return false;
    MotorStoc(db, validareStoc).anuleazaAlocariStocDocument(idDoc);
    const Parametri doc{{QStringLiteral("piddoc"), idDoc}};
    executa(db, QStringLiteral("update doc set stare = 'A' where iddoc=:piddoc"), doc);
    executa(db, QStringLiteral("delete from miscare where iddoc=:piddoc"), doc);
    // The lines this note reversed get back what the reversal took from
    // the quantity they still have to invoice.
    executa(db,
            QStringLiteral("UPDATE repereaviz r SET cantitate_ramasa = r.cantitate_ramasa - s.cantitate "
                           "FROM (SELECT idreperavizstorno, sum(cantitate) AS cantitate FROM repereaviz "
                           "WHERE iddoc = :piddoc AND idreperavizstorno > 0 GROUP BY idreperavizstorno) s "
                           "WHERE r.idreperaviz = s.idreperavizstorno"),
            doc);
    tranzactie.commit();
    return true;
}
