/*
 * Edits one standing message for each document kind that allows one. The grid lists the kinds, and
 * moving to another row loads that kind's message into the memo through afiseazaMesaj. Saving
 * inserts, updates or deletes the row in emitentmesaj, depending on the memo's text and on whether
 * a row exists. The list is then reopened and returned to the same kind.
 */
#include "admin/emitentMesaj.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TemitentMesajFM::TemitentMesajFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("emitentMesajFM"));
    setWindowTitle(QStringLiteral("Tipareste mesaj pe documentele emise"));
    resize(760, 520);

    tipDocQR = new platform::Query(principalFM()->facturareDB, this);
    // The left join keeps the kinds that have no message yet; without it there would be no row to
    // select for writing the first one. Only kinds with aremesaj = 1 are offered.
    tipDocQR->setSql(QStringLiteral(
        "SELECT td.tipdoc , td.descrtipdoc, em.emitentmesaj, length(emitentmesaj) AS lungimesir "
        "FROM tipdoc AS td LEFT OUTER JOIN emitentmesaj  AS em ON  td.tipdoc = em.tipdoc "
        "WHERE td.aremesaj = 1 ORDER BY descrtipdoc"));
    tipDocDBG = new platform::ui::DbGrid(this);
    tipDocDBG->setDataset(tipDocQR);
    tipDocDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tipDocDBG->setSelectionBehavior(QAbstractItemView::SelectRows);

    mesajMM = new QPlainTextEdit(this);
    // Without wrapping, a line breaks on screen only where a break was typed, so the memo shows
    // the real lines of the message.
    mesajMM->setLineWrapMode(QPlainTextEdit::NoWrap);
    mesajMM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mesajMM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BitBtn1 = new QPushButton(QStringLiteral("SALVEAZA"), this);
    BitBtn2 = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *stanga = new QVBoxLayout;
    stanga->addWidget(new QLabel(QStringLiteral("Documentele pe care apare"), this));
    stanga->addWidget(tipDocDBG, 1);
    stanga->addWidget(new QLabel(QStringLiteral("selectati documentul, scrieti mesajul si apoi salvati"), this));
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(new QLabel(QStringLiteral("Mesaj care sa apara pe documentele emise la observatii"), this));
    auto *explicatie = new QLabel(
        QStringLiteral("datele de mai jos vor apare in zona de observatii pentru documentele care se emit (de exemplu "
                       "se pot trece - conditii de plata, termene contractuale, alte mesaje generale valabile pentru "
                       "toti clientii)"),
        this);
    explicatie->setWordWrap(true);
    dreapta->addWidget(explicatie);
    dreapta->addWidget(mesajMM, 1);
    auto *sus = new QHBoxLayout;
    sus->addLayout(stanga, 2);
    sus->addLayout(dreapta, 3);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(BitBtn1);
    jos->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus, 1);
    layout->addLayout(jos);

    // The memo follows the selected row, on a move in the query and also on a key released in the
    // grid. Each reload empties the memo first, so text not yet saved is lost when the selection
    // changes.
    connect(tipDocQR, &platform::Query::moved, this, [this] { afiseazaMesaj(); });
    interfata::laTastaEliberata(tipDocDBG, [this] { afiseazaMesaj(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

TemitentMesajFM::~TemitentMesajFM() = default;

TemitentMesajFM *emitentMesajFM()
{
    return platform::ui::instance<TemitentMesajFM>();
}

void TemitentMesajFM::FormShow()
{
    tipDocQR->close();
    tipDocQR->open();
    tipDocDBG->setColumns({QStringLiteral("descrtipdoc")}, {QStringLiteral("Tip document")});
    afiseazaMesaj();
}

void TemitentMesajFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    tipDocQR->close();
}

// Clearing comes first so that the memo is left empty when there is no current kind, instead of
// keeping the text of the previous one. The message is looked up by the kind's code and not taken
// from the emitentmesaj column of the list.
void TemitentMesajFM::afiseazaMesaj()
{
    mesajMM->clear();
    if (!tipDocQR->isActive() || tipDocQR->isEmpty())
        return;
    utilityFM()->incarcaMesajEmitentInMemo(mesajMM, tipDocQR->field(QStringLiteral("tipdoc")).asString());
}

void TemitentMesajFM::BitBtn1Click()
{
    if (!tipDocQR->isActive() || tipDocQR->isEmpty())
        return;
    // The code is copied now because the query is closed and reopened after the save, when the
    // current row can no longer be relied on.
    const QString tipDoc = tipDocQR->field(QStringLiteral("tipdoc")).asString();
    const QString mesaj = mesajMM->toPlainText();
    // Text made only of spaces and line breaks counts as empty and means removal, which needs a
    // yes; a no leaves both the table and the memo unchanged. Any other text is stored as typed,
    // without trimming.
    const bool gol = mesaj.trimmed().isEmpty();
    if (gol
        && !interfata::intreabaDaNu(
            QStringLiteral("Doriti stergerea mesajului setat care apare pe tipul de document selectat?\nAcesta nu va "
                           "mai apare pe documentele emise corespunzator tipul selectat."),
            QStringLiteral("Mesaj")))
        return;

    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        // The count picks the statement, which keeps one row for each kind: with nr 0 the message
        // is inserted, otherwise the existing row is updated. The text is bound only in this
        // branch, since the delete has no :pmesaj.
        if (!gol) {
            platform::Query exista(bd);
            exista.setSql(QStringLiteral("SELECT count(*) AS nr FROM emitentmesaj WHERE tipdoc = :ptipdoc"));
            exista.setParam(QStringLiteral("ptipdoc"), tipDoc);
            exista.open();
            q.setSql(exista.field(QStringLiteral("nr")).asInteger() == 0
                         ? QStringLiteral("INSERT INTO emitentmesaj (tipdoc, emitentmesaj) VALUES (:ptipdoc, :pmesaj)")
                         : QStringLiteral("UPDATE emitentmesaj SET emitentmesaj=:pmesaj WHERE tipdoc = :ptipdoc"));
            q.setParam(QStringLiteral("pmesaj"), mesaj);
        } else {
            q.setSql(QStringLiteral("DELETE FROM emitentmesaj WHERE tipdoc = :ptipdoc"));
        }
        // All three statements name the kind, so this parameter is bound once for whichever was
        // chosen.
        q.setParam(QStringLiteral("ptipdoc"), tipDoc);
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &) {
        interfata::mesaj(QStringLiteral("Datele nu au putut fi salvate! "), QStringLiteral("ERROR"));
        return;
    }
    interfata::mesaj(QStringLiteral("Noul mesaj a fost salvat! "), QStringLiteral("SUCCES"), platform::ui::Icon::None);
    tipDocQR->close();
    tipDocQR->open();
    // Reopening loses the position, so the saved kind is found again by its code. The memo is then
    // loaded from the table and shows what was really stored.
    tipDocQR->locate(QStringLiteral("tipdoc"), tipDoc);
    afiseazaMesaj();
}
