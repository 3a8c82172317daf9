/*
 * Supplies the e-transport side of the shared ANAF sending list: the SQL, column names, service
 * paths and Romanian texts that tell ListaTrimitereAnaf what to show and ask. texte() fills one
 * TexteListaAnaf value, which the constructor passes to the base before adding its own audit
 * export button. Later steps go through the overrides, which give the address for sending one
 * declaration, the audit caption and the list export. They read record values through camp(), so
 * the column names passed there must exist in the list query.
 */
#include "taxauthority/anaf_DeclaratiiETransport.h"

#include "common/office/officeGridExport.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// The settings are returned by value, ready when the base constructor runs. A virtual method could
// not supply them there, because virtual calls made during base construction do not reach the
// derived class.
TexteListaAnaf texte()
{
    TexteListaAnaf t;
    t.obiect = QStringLiteral("anaf_DeclaratiiETransportFM");
    t.titlu = QStringLiteral("Declaratii E-Transport");
    t.antet = QStringLiteral("Lista Declaratii E-Transport generate pentru ANAF");
    t.grupFiltru = QStringLiteral("  Afiseaza Declaratiile Generate  ");
    // The constant condition 1 = 1 lets filter fragments that begin with AND be appended in any
    // combination. The left join keeps declarations whose codtipoperatiune has no match, with a
    // null description. A blocat of 1 gives X in blocat_x, while 0 or null gives an empty text.
    t.sqlLista = QStringLiteral("select rae.*, rto.descriere AS descrieretipoperatinie, case when blocat = 1 THEN 'X' ELSE '' "
                                "END blocat_x from rot_anaf_etransport rae LEFT JOIN rot_tipoperatiune rto on "
                                "rae.codtipoperatiune = rto.cod where 1 = 1 ");
    t.filtruText = QStringLiteral(" AND upper(cast(mesaj_xml as text) ) like ( upper(trim(( :ptext )) ) ) ");
    // One :pindex value is tested against both columns, so a declaration can be found by its
    // upload index or by its UIT response.
    t.filtruIndex = QStringLiteral(" AND (index_incarcare like ( :pindex ) OR uit_response like ( :pindex) )");
    t.filtruDataFactura = false;
    t.ordine = QStringLiteral(" order by created_date desc ");
    t.etichetaIndex = QStringLiteral("Index incarcare / UIT");
    t.tabela = QStringLiteral("rot_anaf_etransport");
    t.sqlAudit = QStringLiteral("select * from rot_anaf_etransport_audit where id_rot_anaf_etransport = :pid ");
    // Names and headings pair up by position: the seventh name, descrieretipoperatinie, goes with
    // Descriere TipOperatiune. Add or remove entries in both lists together. That seventh name is
    // an alias made in sqlLista, so its spelling must stay the same in both places.
    t.coloane = QStringList{"id", "uit", "stare", "executionstatus", "index_incarcare", "codtipoperatiune",
                            "descrieretipoperatinie", "partener_cod", "partener_codtara", "partener_denumire",
                            "codtransportator", "denumiretransportator", "nrvehicul", "nrremorca1", "nrremorca2",
                            "datatransport", "locincarcare_denlocalitate", "locdescarcare_denlocalitate", "created_date",
                            "dateresponse", "blocat_x"};
    t.titluriColoane = QStringList{"Ref interna", "UIT", "Stare mesaj", "Status Trimitere", "Index Incarcare",
                                   "Cod TipOperatiune", "Descriere TipOperatiune", "Cod Partener", "Tara",
                                   "Denumire partener", "Cod Transportator", "Denumire Transportator", "AUTO", "Remorca1",
                                   "Remorca2", "DataTransport", "Loc Incarcare", "Loc descarcare", "Data Generare",
                                   "Data raspuns", "Blocata"};
    t.coloaneAudit = QStringList{"id_rot_anaf_etransport", "uit", "created_date", "dateresponse", "executionstatus",
                                 "stare", "ref_declarant", "error", "message", "trace_id"};
    t.titluriAudit = QStringList{"Ref interna", "UIT", "Data apel", "Data raspuns", "Status executie", "Stare mesaj",
                                 "Ref Declarant", "Mesaj Eroare", "Mesaj", "Trace ID"};
    t.textTrimiteToate = QStringLiteral("Trimite DECLARATIILE la ANAF");
    t.caleTrimiteToate = QStringLiteral("/etransport/trimiteDeclaratiiVoid");
    t.textStatus = QStringLiteral("Actualizeaza STARE DECLARATII");
    t.caleStatus = QStringLiteral("/etransport/stareMesajeVoid");
    t.textTrimiteSelectat = QStringLiteral("Trimite doar Declaratia SELECTATA");
    t.asteptareSelectat = QStringLiteral("Se trimite declaratia la ANAF ! Va rugam asteptati pana la terminarea "
                                         "operatiunii...");
    t.campRand = QStringLiteral("id");
    t.blocheaza = QStringLiteral("Blocheaza declaratia selectata de la trimitere spre ANAF");
    t.blocheazaIndiciu = QStringLiteral("Declaratia nu se va incarca pe site-ul ANAF");
    t.deblocheaza = QStringLiteral("Deblocheaza declaratia selectata de la trimitere spre ANAF");
    t.deblocheazaIndiciu = QStringLiteral("Declaratia se va incarca pe site-ul ANAF daca nu a fost deja trimisa");
    t.sterge = QStringLiteral("Sterge declaratia din lista de trimitere (daca nu a fost trimisa)");
    t.dejaBlocata = QStringLiteral("Aceasta declaratie este deja blocata pentru trimitere prin ANAF.");
    // The prefix ends with a space and the question starts with one, so a value fits between them:
    // 15 gives "Blocati declaratia nr. - 15 la trimitere prin ANAF?".
    t.prefixIntrebareBlocare = QStringLiteral("Blocati declaratia nr. - ");
    t.intrebareBlocare = QStringLiteral(" la trimitere prin ANAF?\n\nDeclaratia NU se va trimite la ANAF.\r\n     ** "
                                        "Continuati?");
    t.prefixIntrebareDeblocare = QStringLiteral("Deblocati declaratia nr. - ");
    t.intrebareDeblocare = QStringLiteral(" sa se trimita prin ANAF?\n\nDeclaratia se va trimite la ANAF.\r\n     ** "
                                          "Continuati?");
    t.prefixIntrebareStergere = QStringLiteral("Stergeti declaratia nr. - ");
    t.intrebareStergere = QStringLiteral(" de la trimitere prin ANAF?\n\nDeclaratia va fi stearsa din lista si NU se va "
                                         "trimite prin ANAF.\r\nSe poate regenera oricand daca se doreste.\r\n     ** "
                                         "Continuati?");
    t.trimisaNuSeSterge = QStringLiteral("Aceasta declaratie a fost trimisa prin ANAF. Nu poate fi stearsa din lista de "
                                         "trimitere.");
    return t;
}

// Percent-encodes one value for a query string: "A&B 1" becomes "A%26B%201", so the ampersand
// cannot start a new parameter. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString parametru(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

Tanaf_DeclaratiiETransportFM::Tanaf_DeclaratiiETransportFM(QWidget *parent)
    : ListaTrimitereAnaf(texte(), parent)
{
    BitBtn2 = new QPushButton(QStringLiteral("Excel audit"), this);
    BitBtn2->setToolTip(QStringLiteral("Exporta trimiterile in fisier EXCEL"));
    // auditDBG and its parent must already exist here, which relies on the base constructor having
    // run. The cast yields null if the parent's layout is not a grid; the button then exists but
    // no layout places it.
    if (auto *g = qobject_cast<QGridLayout *>(auditDBG->parentWidget()->layout()))
        g->addWidget(BitBtn2, 0, 1);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

Tanaf_DeclaratiiETransportFM::~Tanaf_DeclaratiiETransportFM() = default;

Tanaf_DeclaratiiETransportFM *anaf_DeclaratiiETransportFM()
{
    return platform::ui::instance<Tanaf_DeclaratiiETransportFM>();
}

// Uses the same path as sending all declarations, narrowed by id. With id 42 and status "A B" the
// result is "/etransport/trimiteDeclaratiiVoid?id=42&executionstatus=A%20B".
QString Tanaf_DeclaratiiETransportFM::adresaTrimiteSelectat()
{
    return QStringLiteral("/etransport/trimiteDeclaratiiVoid?id=") + parametru(camp(QStringLiteral("id")))
           + QStringLiteral("&executionstatus=") + parametru(camp(QStringLiteral("executionstatus")));
}

QString Tanaf_DeclaratiiETransportFM::titluAudit()
{
    return QStringLiteral(" Audit declaratii / interogari stare declaratii ") + camp(QStringLiteral("id"))
           + QStringLiteral(" ") + camp(QStringLiteral("partener_denumire"));
}

void Tanaf_DeclaratiiETransportFM::exportaLista()
{
    QString subtitlu;
    // One filled date is enough to add the period, and the other end then stays blank. Each
    // further filter adds its own line, so a text filter "lemn" appends "Contin lemn" below the
    // period.
    if (!delaEB->text().trimmed().isEmpty() || !panalaEB->text().trimmed().isEmpty())
        subtitlu += QStringLiteral("Perioada generare ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
    if (!indexEB->text().trimmed().isEmpty())
        subtitlu += QStringLiteral("\r\nindex incarcare ") + indexEB->text();
    if (!beneficiarEB->text().trimmed().isEmpty())
        subtitlu += QStringLiteral("\r\nContin ") + beneficiarEB->text();
    office::exportaGridInExcel(DBGrid1,
                               QStringLiteral("Lista trimitere DECLARATII ANAF ") + QStringLiteral(" id (referinta interna) ")
                                   + camp(QStringLiteral("id")),
                               subtitlu);
}

// Works on the audit grid, while the partner, carrier and vehicle in the subtitle come from the
// declaration itself through camp().
void Tanaf_DeclaratiiETransportFM::BitBtn2Click()
{
    office::exportaGridInExcel(auditDBG,
                               QStringLiteral("Lista audit DECLARATIE ANAF declaratia cu ")
                                   + QStringLiteral(" id (referinta interna) ") + camp(QStringLiteral("id")),
                               QStringLiteral("Partener comercial: ") + camp(QStringLiteral("partener_denumire"))
                                   + QStringLiteral(" Transportator: ") + camp(QStringLiteral("denumiretransportator"))
                                   + QStringLiteral(" ") + camp(QStringLiteral("nrvehicul")));
}
