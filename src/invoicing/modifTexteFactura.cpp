/*
 * Corrects single texts of documents already stored: observations, beneficiary observations, extra
 * header data and the description. The first three share a base dialog that runs the save click
 * and leaves the choice of table and column to scrieText, which each subclass overrides. The
 * description dialog stands apart because it has a one-line edit and writes two tables at once.
 * The ids, and the document kind where there is one, must be set before saving, since they decide
 * which row is written. Database errors are caught in the click handlers and shown through one
 * common message.
 */
#include "invoicing/modifTexteFactura.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TmodifObsFM *modifObsFM()
{
    return platform::ui::instance<TmodifObsFM>();
}

TmodifObsBeneficiarFM *modifObsBeneficiarFM()
{
    return platform::ui::instance<TmodifObsBeneficiarFM>();
}

TmodifAlteDateFM *modifAlteDateFM()
{
    return platform::ui::instance<TmodifAlteDateFM>();
}

TmodifDescriereFacturaFM *modifDescriereFacturaFM()
{
    return platform::ui::instance<TmodifDescriereFacturaFM>();
}

namespace {

// One statement in a transaction of its own.
void scrie(const QString &sql, const QList<QPair<QString, QVariant>> &parametri)
{
    platform::Database &db = principalFM()->facturareDB;
    platform::runTransaction(db, [&] {
        platform::Query q(db);
        q.setSql(sql);
        // Parameters are bound by name, so each pair must use the name of a placeholder in sql
        // without its colon.
        for (const auto &p : parametri)
            q.setParam(p.first, p.second);
        q.exec();
    });
}

void eroareSalvare(const platform::DbError &e)
{
    platform::ui::message(QStringLiteral("Eroare la salvarea modificarilor\r\n") + e.message(), QStringLiteral("Atentie"),
                          platform::ui::Icon::Warning);
}

// Tells whether the document kind is one of those listed. Blanks around the kind are ignored but
// case is not: " FS " matches "FS", while "fs" does not.
bool inDocument(const QString &tip, std::initializer_list<const char *> tipuri)
{
    for (const char *t : tipuri)
        if (tip.trimmed() == QLatin1String(t))
            return true;
    return false;
}

} // namespace

// Builds the common layout for the subclasses, which differ only in the object name and title they
// pass and in their scrieText. Label1 and Memo1 start empty.
TmodifTextDocumentFM::TmodifTextDocumentFM(const QString &nume, const QString &titlu, QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(nume);
    setWindowTitle(titlu);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    salveazaBB = new QPushButton(QStringLiteral("Salveaza modificarile"), this);
    salveazaBB->setObjectName(QStringLiteral("salveazaBB"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    auto *l = new QGridLayout(this);
    l->addWidget(Label1, 0, 0, 1, 2);
    l->addWidget(Memo1, 1, 0, 1, 2);
    l->addWidget(salveazaBB, 2, 0);
    l->addWidget(iesireBB, 2, 1);
    resize(560, 300);
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

// Saves through the virtual scrieText, so the same handler serves each subclass. A DbError thrown
// there ends here as a message and does not leave the click handler.
void TmodifTextDocumentFM::salveazaBBClick()
{
    try {
        scrieText(Memo1->toPlainText());
    } catch (const platform::DbError &e) {
        eroareSalvare(e);
    }
    Memo1->clear();
    close();
}

void TmodifTextDocumentFM::iesireBBClick()
{
    close();
}

TmodifObsFM::TmodifObsFM(QWidget *parent)
    : TmodifTextDocumentFM(QStringLiteral("modifObsFM"), QStringLiteral("Modifica Observatiile"), parent)
{
}

void TmodifObsFM::scrieText(const QString &text)
{
    // The kind decides what idDocument means: an iddoc for the listed kinds, an idfactura for the
    // others. The two fields must therefore be set together, or the id is looked up in the wrong
    // table. With kind "OF" and id 40, the text goes to obsnir of doc 40; with a kind outside the
    // list, to obs of factura 40.
    if (inDocument(tipDocument, {"FS", "FP", "OF", "F", "AE", "CCC"}))
        scrie(QStringLiteral("update doc set obsnir = :pobs where iddoc = :pid"),
              {{QStringLiteral("pobs"), text}, {QStringLiteral("pid"), idDocument}});
    else
        scrie(QStringLiteral("update factura set obs = :pobs where idfactura = :pid"),
              {{QStringLiteral("pobs"), text}, {QStringLiteral("pid"), idDocument}});
}

TmodifObsBeneficiarFM::TmodifObsBeneficiarFM(QWidget *parent)
    : TmodifTextDocumentFM(QStringLiteral("modifObsBeneficiarFM"),
                           QStringLiteral("Modifica Observatiile inscrise la Beneficiar pe factura"), parent)
{
}

void TmodifObsBeneficiarFM::scrieText(const QString &text)
{
    // Works as in TmodifObsFM, with idDocument read as an iddoc or an idfactura by kind, but the
    // list has no CCC: such a document has this text written to its factura row. The two lists are
    // separate and must not be merged.
    if (inDocument(tipDocument, {"FS", "FP", "OF", "F", "AE"}))
        scrie(QStringLiteral("update doc set obsbeneficiar = :pobs where iddoc = :pid"),
              {{QStringLiteral("pobs"), text}, {QStringLiteral("pid"), idDocument}});
    else
        scrie(QStringLiteral("update factura set obsbeneficiar = :pobs where idfactura = :pid"),
              {{QStringLiteral("pobs"), text}, {QStringLiteral("pid"), idDocument}});
}

TmodifAlteDateFM::TmodifAlteDateFM(QWidget *parent)
    : TmodifTextDocumentFM(QStringLiteral("modifAlteDateFM"), QStringLiteral("Modifica ALTE DATE in antet"), parent)
{
}

void TmodifAlteDateFM::scrieText(const QString &text)
{
    // Despite its name, the placeholder piddoc receives the invoice id; this text is kept in
    // factura alone, so no document kind is needed.
    scrie(QStringLiteral("update factura set altedate=:paltedate where idfactura=:piddoc"),
          {{QStringLiteral("paltedate"), text}, {QStringLiteral("piddoc"), idFactura}});
}

TmodifDescriereFacturaFM::TmodifDescriereFacturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifDescriereFacturaFM"));
    setWindowTitle(QStringLiteral("Modifica descriere factura"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    descriereFacturaEB = new QLineEdit(this);
    descriereFacturaEB->setObjectName(QStringLiteral("descriereFacturaEB"));
    // The limit holds for text set from code as well as for typing: QLineEdit cuts a longer text
    // to 200 characters.
    descriereFacturaEB->setMaxLength(200);
    salveazaBB = new QPushButton(QStringLiteral("Salveaza modificarile"), this);
    salveazaBB->setObjectName(QStringLiteral("salveazaBB"));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    iesireBB->setObjectName(QStringLiteral("iesireBB"));
    auto *l = new QGridLayout(this);
    l->addWidget(Label1, 0, 0, 1, 2);
    l->addWidget(descriereFacturaEB, 1, 0, 1, 2);
    l->addWidget(salveazaBB, 2, 0);
    l->addWidget(iesireBB, 2, 1);
    resize(520, 120);
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

// The description is stored twice, as descrieredoc of the document and as denfactura of the
// invoice. Both updates run in one transaction so that the two copies do not drift apart, and both
// idDoc and idFactura must be set for it. The text is stored as typed, without trimming, and may
// be empty.
void TmodifDescriereFacturaFM::salveazaBBClick()
{
    const QString text = descriereFacturaEB->text();
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::runTransaction(db, [&] {
            platform::Query d(db);
            d.setSql(QStringLiteral("update doc set descrieredoc=:pdenfactura where iddoc=:piddoc"));
            d.setParam(QStringLiteral("pdenfactura"), text);
            d.setParam(QStringLiteral("piddoc"), idDoc);
            d.exec();
            platform::Query f(db);
            f.setSql(QStringLiteral("update factura set denfactura=:pdenfactura where idfactura=:pidfactura"));
            f.setParam(QStringLiteral("pdenfactura"), text);
            f.setParam(QStringLiteral("pidfactura"), idFactura);
            f.exec();
        });
    } catch (const platform::DbError &e) {
        eroareSalvare(e);
    }
    close();
}

void TmodifDescriereFacturaFM::iesireBBClick()
{
    // Leaving by this button forgets both ids, so they have to be set again before the dialog is
    // next used.
    idFactura = 0;
    idDoc = 0;
    close();
}
