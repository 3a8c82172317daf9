// The price-label commands of the catalogue's list menu.
#include "catalog/nomenclator.h"

#include "catalog/rapEticheta.h"
#include "catalog/rapEtichetaModel3.h"
#include "catalog/rapEtichetaModel4.h"
#include "catalog/setariEticheta.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeListaPreturi.h"
#include "common/tiparireEticheta.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace {

// Creates the report form, lets `pregateste` set and open its query, shows
// the preview, then closes the query and releases the form whatever happens.
template <class T>
void tiparesteEticheta(const std::function<void(T *)> &pregateste)
{
    T *rap = nullptr;
    try {
        // Any standard exception while the form is created is reported as a printer problem. The
        // guard below does not exist yet at this point, so nothing is closed or released on this
        // path.
        rap = platform::report::createGlobalForm<T>();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Imprimanta 'default' a calculatorului este inchisa."),
                              QStringLiteral("Nu e valida imprimanta!"));
        return;
    }
    // From here on, each way out of the function runs this destructor, including the return after
    // a database error and an exception from the preview.
    struct Eliberare
    {
        T *rap;
        ~Eliberare()
        {
            // The query belongs to the form, so it is closed before the form is released. The two
            // steps have separate catch blocks so that a failed close does not prevent the
            // release, and no exception may leave a destructor.
            try {
                rap->Query1->close();
            } catch (...) {
            }
            try {
                platform::report::releaseGlobalForm<T>();
            } catch (...) {
            }
        }
    } eliberare{rap};
    try {
        // `pregateste` must leave Query1 open with its data. A database error in it is shown to
        // the user and the preview is skipped.
        pregateste(rap);
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    }
    // The form is released as soon as this call returns.
    rap->raport->preview();
}

} // namespace

// Uses the same binding by object name as the other list commands: names must match exactly,
// unknown ones are skipped, and the method should run once per form.
void TnomenclatorFM::leagaComenziEtichete()
{
    const QList<QPair<const char *, void (TnomenclatorFM::*)()>> comenzi = {
        {"SeteazaformatETICHETA1", &TnomenclatorFM::SeteazaformatETICHETA1Click},
        {"GenereazaETICHETA2", &TnomenclatorFM::GenereazaETICHETA2Click},
        {"GenereazaETICHETApentrutoatalistadeproduse1",
         &TnomenclatorFM::GenereazaETICHETApentrutoatalistadeproduse1Click},
        {"GenereazaETICHETACODBAR1", &TnomenclatorFM::GenereazaETICHETACODBAR1Click},
        {"FormatPretlangaDenumire1", &TnomenclatorFM::FormatPretlangaDenumire1Click},
        {"FormatPretsubDenumire1", &TnomenclatorFM::FormatPretsubDenumire1Click},
        {"FormatPretlangaDenumire2", &TnomenclatorFM::FormatPretlangaDenumire2Click},
        {"FormatPretsubDenumire2", &TnomenclatorFM::FormatPretsubDenumire2Click},
        {"Model32", &TnomenclatorFM::Model32Click},
        {"Model31", &TnomenclatorFM::Model31Click},
        {"Model41", &TnomenclatorFM::Model41Click},
        {"Model42", &TnomenclatorFM::Model42Click},
        {"SAGAexportanomenclatorarticole1", &TnomenclatorFM::SAGAexportanomenclatorarticole1Click},
    };
    for (const auto &c : comenzi)
        if (QAction *a = PopupMenu1->findChild<QAction *>(QString::fromLatin1(c.first)))
            connect(a, &QAction::triggered, this, [this, f = c.second] { (this->*f)(); });
}

// `toataLista` chooses between all listed rows and the current product. `gestiuneDinLista` matters
// only for the whole list, where it decides which warehouse is bound; the single label uses the
// chosen one.
void TnomenclatorFM::pregatesteInterogareEticheta(platform::Query *q, bool gestiuneDinLista, bool toataLista)
{
    // The old result and parameters are dropped first, because the two branches bind different
    // parameter names.
    q->close();
    q->clearParams();
    if (toataLista) {
        // Exactly the rows the catalogue lists, in its order.
        q->setSql(repereQ->sql());
        // True repeats the warehouse the list was opened with; false takes the one chosen on the
        // form now.
        q->setParam(QStringLiteral("pidgest"), gestiuneDinLista ? repereQ->param(QStringLiteral("pidgest"))
                                                                                      : QVariant(idGestiuneAleasa()));
        // The copied statement contains the list's search placeholders, so their present values
        // must be carried over too.
        for (const char *p : {"pcod", "pcodbare", "pdenreper"})
            q->setParam(QLatin1String(p), repereQ->param(QLatin1String(p)));
    } else {
        const bool areRand = repereQ->isActive() && !repereQ->isEmpty();
        q->setSql(TrapEtichetaFM::sqlEticheta(QStringLiteral("gn.idgestiune=:pidgest AND n.idreper = :pidreper"),
                                              QStringLiteral("ORDER BY denreper_ro")));
        q->setParam(QStringLiteral("pidgest"), idGestiuneAleasa());
        // Without a current row product 0 is bound, which replaces a read from an empty query.
        q->setParam(QStringLiteral("pidreper"), areRand ? repereQ->field(QStringLiteral("idreper")).asInteger() : 0);
    }
    q->open();
}

void TnomenclatorFM::SeteazaformatETICHETA1Click()
{
    platform::ui::showModal(setariEtichetaFM());
}

void TnomenclatorFM::GenereazaETICHETA2Click()
{
    tiparesteEticheta<TrapEtichetaFM>([this](TrapEtichetaFM *r) {
        pregatesteInterogareEticheta(r->Query1, false, false);
        // The layout is applied after the query has been opened, so keep this order.
        aplicaMachetaEticheta(r, true);
    });
}

void TnomenclatorFM::GenereazaETICHETApentrutoatalistadeproduse1Click()
{
    tiparesteEticheta<TrapEtichetaFM>([this](TrapEtichetaFM *r) {
        // Both flags are true, so the labels repeat the list together with its own warehouse
        // value.
        pregatesteInterogareEticheta(r->Query1, true, true);
        aplicaMachetaEticheta(r, true);
    });
}

void TnomenclatorFM::GenereazaETICHETACODBAR1Click()
{
    if (!repereQ->isActive() || repereQ->isEmpty())
        return;
    deschidePaginaTestCodBare(repereQ->field(QStringLiteral("cod")).asString(),
                              repereQ->field(QStringLiteral("denreper_ro")).asString());
}

// Prints only the current product on model 3, while Model31Click prints the whole list.
void TnomenclatorFM::Model32Click()
{
    tiparesteEticheta<TrapEtichetaModel3FM>(
        [this](TrapEtichetaModel3FM *r) { pregatesteInterogareEticheta(r->Query1, false, false); });
}

void TnomenclatorFM::Model31Click()
{
    // Takes the list's statement and search values, but the warehouse currently chosen on the
    // form.
    tiparesteEticheta<TrapEtichetaModel3FM>(
        [this](TrapEtichetaModel3FM *r) { pregatesteInterogareEticheta(r->Query1, false, true); });
}

void TnomenclatorFM::Model41Click()
{
    tiparesteEticheta<TrapEtichetaModel4FM>(
        [this](TrapEtichetaModel4FM *r) { pregatesteInterogareEticheta(r->Query1, false, false); });
}

// The whole-list version of model 4; Model41Click handles the current product.
void TnomenclatorFM::Model42Click()
{
    tiparesteEticheta<TrapEtichetaModel4FM>(
        [this](TrapEtichetaModel4FM *r) { pregatesteInterogareEticheta(r->Query1, false, true); });
}

namespace {

// The price and name texts of the current product for the spreadsheet price
// lists: the label text wins over the name when it is not blank.
QPair<QString, QString> pretSiDenumire(platform::Query *q)
{
    // Without a current row both texts are empty, and the export is still called.
    if (!q->isActive() || q->isEmpty())
        return {};
    const QString eticheta = q->field(QStringLiteral("eticheta")).asString();
    // Trimming is used only for the test. A label of two spaces gives way to the name, while "
    // Lapte " is returned with its spaces.
    return {q->field(QStringLiteral("pretcutva")).asString(),
            eticheta.trimmed().isEmpty() ? q->field(QStringLiteral("denreper_ro")).asString() : eticheta};
}

} // namespace

void TnomenclatorFM::FormatPretlangaDenumire1Click()
{
    const auto p = pretSiDenumire(repereQ);
    office::exportaListaPreturiPretLangaDenumire(repereQ, p.first, p.second);
}

void TnomenclatorFM::FormatPretsubDenumire1Click()
{
    const auto p = pretSiDenumire(repereQ);
    office::exportaListaPreturiPretSubDenumire(repereQ, p.first, p.second);
}

// Gives the export no texts of a single product, only the list query.
void TnomenclatorFM::FormatPretlangaDenumire2Click()
{
    office::exportaListaPreturiPretLangaDenumire(repereQ, QString(), QString());
}

void TnomenclatorFM::FormatPretsubDenumire2Click()
{
    office::exportaListaPreturiPretSubDenumire(repereQ, QString(), QString());
}
