/*
 * Sets up the shared ANAF sending list for e-invoices and adds access to the token settings.
 * texteAnafFacturi() gathers the queries, headings, service paths and messages, and the
 * constructor gives them to the base before extending the menus that the base provides. Both token
 * entries lead to one handler, which shows the ANAF configuration window modally. The overrides
 * supply what differs for invoices: a token check ahead of the bulk send, the address for sending
 * one invoice, the audit caption and the Excel export.
 */
#include "taxauthority/anaf_Facturi.h"

#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "taxauthority/anafConfigANAF.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

TexteListaAnaf texteAnafFacturi()
{
    TexteListaAnaf t;
    t.obiect = QStringLiteral("anaf_FacturiFM");
    t.titlu = QStringLiteral("Facturi ANAF - EFactura");
    t.antet = QStringLiteral("Lista Facturi trimise ANAF");
    t.grupFiltru = QStringLiteral("  Afiseaza Facturile ");
    // The query ends in a condition that is true for each row, so the fragments below can add
    // their own AND clauses, followed by the ordering in t.ordine.
    t.sqlLista = QStringLiteral("select *, case when blocat = 1 THEN 'X' ELSE '' END blocat_x from anaf_efactura where 1 = 1 ");
    t.filtruText = QStringLiteral(" AND upper(cast(file_content as text) ) like ( upper(trim(( :pfile_content )) ) ) ");
    // Must equal the placeholder in filtruText without its colon. The e-transport list leaves this
    // field at its default and writes :ptext in its filter, so renaming the placeholder here means
    // changing both lines.
    t.parametruText = QStringLiteral("pfile_content");
    t.filtruIndex = QStringLiteral(" AND (index_incarcare like ( :pindex ) OR index_descarcare like ( :pindex) )");
    t.filtruDataFactura = true;
    t.ordine = QStringLiteral(" order by created_date desc, data_factura desc  ");
    t.etichetaIndex = QStringLiteral("Index incarcare / descarcare");
    t.tabela = QStringLiteral("anaf_efactura");
    t.sqlAudit = QStringLiteral("select * from anaf_efactura_audit where id_anaf_efactura = :pid ");
    // Twelve names pair by position with the twelve headings below, and the audit lists pair the
    // same way with eight each. A name added to one list without its heading would shift the
    // titles after it.
    t.coloane = QStringList{"nr_factura", "data_factura", "cif_beneficiar", "den_beneficiar", "created_date",
                            "dateresponse", "executionstatus", "index_incarcare", "index_descarcare", "stare", "blocat_x",
                            "filename"};
    t.titluriColoane = QStringList{"Nr Factura", "Data Factura", "CIF", "Beneficiar", "Data Generare", "Data raspuns",
                                   "Status Trimitere", "Index Incarcare", "Index Descarcare", "STARE", "Blocata", "Fisier"};
    t.coloaneAudit = QStringList{"created_date", "actiune", "response_code", "dateresponse", "executionstatus",
                                 "index_incarcare", "index_descarcare", "error_message"};
    t.titluriAudit = QStringList{"Data apel", "Actiune", "Cod raspuns", "Data raspuns", "Status executie",
                                 "Index incarcare", "Index descarcare", "Mesaj Eroare"};
    t.textTrimiteToate = QStringLiteral("Trimite facturile la ANAF");
    t.caleTrimiteToate = QStringLiteral("/trimiteFacturiVoid");
    t.textStatus = QStringLiteral("Actualizeaza STARE trimitere facturi");
    t.caleStatus = QStringLiteral("/stareMesajeVoid");
    t.textTrimiteSelectat = QStringLiteral("Trimite doar factura SELECTATA");
    t.asteptareSelectat = QStringLiteral("Se trimite factura la ANAF ! Va rugam asteptati pana la terminarea operatiunii...");
    // Invoices use their number here, where the e-transport list uses the internal id.
    t.campRand = QStringLiteral("nr_factura");
    t.blocheaza = QStringLiteral("Blocheaza factura selectata de la trimitere spre ANAF");
    t.blocheazaIndiciu = QStringLiteral("Factura nu se va incarca pe site-ul ANAF");
    t.deblocheaza = QStringLiteral("Deblocheaza factura selectata de la trimitere spre ANAF");
    t.deblocheazaIndiciu = QStringLiteral("Factura se va incarca pe site-ul ANAF daca nu a fost deja tirtmisa");
    t.sterge = QStringLiteral("Sterge factura din lista de trimitere (daca nu a fost trimisa)");
    t.dejaBlocata = QStringLiteral("Aceasta factura este deja blocata pentru trimitere prin ANAF.");
    t.prefixIntrebareBlocare = QStringLiteral("Blocati Factura nr. - ");
    t.intrebareBlocare = QStringLiteral(" la trimitere prin ANAF?\n\nFactura NU se va trimite prin ANAF.\r\n     ** Continuati?");
    t.prefixIntrebareDeblocare = QStringLiteral("Deblocati Factura nr. - ");
    t.intrebareDeblocare = QStringLiteral(" sa se trimita prin ANAF?\n\nFactura se va trimite prin ANAF.\r\n     ** Continuati?");
    t.prefixIntrebareStergere = QStringLiteral("Stergeti Factura nr. - ");
    t.intrebareStergere = QStringLiteral(" de la trimitere prin ANAF?\n\nFactura va fi stearsa din lista si NU se va trimite "
                                         "prin ANAF.\r\nSe poate regenera oricand daca se doreste.\r\n     ** Continuati?");
    t.trimisaNuSeSterge = QStringLiteral("Aceasta factura a fost trimisa prin ANAF. Nu poate fi stearsa din lista de "
                                         "trtimitere.");
    return t;
}

// Encodes one query value as UTF-8 percent escapes, leaving letters, digits and "-._~" as they
// are. Pass single values and not a whole address, or its "?" and "&" separators would be escaped
// too.
QString parametruAnafFacturi(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

Tanaf_FacturiFM::Tanaf_FacturiFM(QWidget *parent)
    : ListaTrimitereAnaf(texteAnafFacturi(), parent)
{
    // PopupMenu1 and meniu are already in use here, so the base constructor must have created
    // them. The two entries are separate actions with the same text, and enabling or hiding one
    // does not affect the other.
    PopupMenu1->addSeparator();
    const QString token = QStringLiteral("Genereaza / Regenereaza TOKEN pentru trimitere Facturi prin ANAF");
    GenereazaTokenMI = PopupMenu1->addAction(token);
    QMenu *configurari = meniu->addMenu(QStringLiteral("Configurari"));
    GenereazaTokenConfigMI = configurari->addAction(token);
    connect(GenereazaTokenMI, &QAction::triggered, this, [this] { GenereazaTokenClick(); });
    connect(GenereazaTokenConfigMI, &QAction::triggered, this, [this] { GenereazaTokenClick(); });
}

Tanaf_FacturiFM::~Tanaf_FacturiFM() = default;

Tanaf_FacturiFM *anaf_FacturiFM()
{
    return platform::ui::instance<Tanaf_FacturiFM>();
}

// The modal call holds the user in the configuration window until it is closed, so the list cannot
// be worked on meanwhile.
void Tanaf_FacturiFM::GenereazaTokenClick()
{
    platform::ui::showModal(anafConfigANAFFM());
}

void Tanaf_FacturiFM::inainteDeTrimiteToate()
{
    // Information only: the send goes on either way.
    utilityFM()->verificaTokenAnafActiv(QStringLiteral("E-Factura"), true);
}

// Narrows the bulk-send path to one invoice by number and id. Number "FV 10/2", id 7 and status
// "NOK" give "/trimiteFacturiVoid?nr_factura=FV%2010%2F2&id=7&executionstatus=NOK".
QString Tanaf_FacturiFM::adresaTrimiteSelectat()
{
    // The values travel encoded: an invoice number may hold "&" or "#".
    return QStringLiteral("/trimiteFacturiVoid?nr_factura=") + parametruAnafFacturi(camp(QStringLiteral("nr_factura")))
           + QStringLiteral("&id=") + parametruAnafFacturi(camp(QStringLiteral("id"))) + QStringLiteral("&executionstatus=")
           + parametruAnafFacturi(camp(QStringLiteral("executionstatus")));
}

QString Tanaf_FacturiFM::titluAudit()
{
    return QStringLiteral(" Audit trimiteri / interogari stare factura ") + camp(QStringLiteral("nr_factura"))
           + QStringLiteral(" ") + camp(QStringLiteral("den_beneficiar"));
}

// The period is part of the title even when the date boxes are blank, unlike the e-transport
// export, which leaves it out. The subtitle carries the trimmed text filter, so a box holding just
// spaces counts as empty and gives no subtitle.
void Tanaf_FacturiFM::exportaLista()
{
    const QString text = beneficiarEB->text().trimmed();
    office::exportaGridInExcel(DBGrid1,
                               QStringLiteral("Lista FACTURI ANAF") + QStringLiteral(" in perioada ") + delaEB->text()
                                   + QStringLiteral(" - ") + panalaEB->text(),
                               text.isEmpty() ? QString() : QStringLiteral(" Contine ") + text);
}
