/*
 * Helpers for the catalogue windows: small database lookups, a text replacement, addresses read
 * from merivalto.ini, and the opening of menu commands and web pages. They keep no state of their
 * own between calls; the configuration file is looked up anew each time, and a file or key that is
 * not there gives an empty address.
 */
#include "catalog/utilityNomenclator.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/host.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QWidget>

bool existaCoduriDeBare()
{
    platform::Query q(principalFM()->facturareDB);
    // Codes made only of spaces do not count, and LIMIT 1 is enough because only the presence of a
    // row matters.
    q.setSql(QStringLiteral("SELECT 1 FROM nomenclator WHERE codbare IS NOT NULL AND trim(codbare) <> '' LIMIT 1"));
    q.open();
    return !q.isEmpty();
}

int citesteSetareCamp(int idSetare, const QString &coloana)
{
    // The column name becomes part of the statement: only a plain name passes.
    static const QRegularExpression identificator(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A column name cannot be bound as a parameter, so it is checked before it is joined to the
    // text: "valoarecurenta" passes, while "a, b" or an empty name throws.
    if (!identificator.match(coloana).hasMatch())
        throw platform::DbError(QStringLiteral("Coloana necunoscuta: ") + coloana);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select minim, ") + coloana
             + QStringLiteral(" from setaridiverse where idsetaridiverse=:pidsetaridiverse"));
    q.setParam(QStringLiteral("pidsetaridiverse"), idSetare);
    q.open();
    return q.isEmpty() ? 0 : q.field(coloana).asInteger();
}

QString inlocuiesteText(const QString &text, const QString &deCautat, const QString &inlocuire)
{
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (deCautat.isEmpty())
        return text;
    QString rezultat = text;
    return rezultat.replace(deCautat, inlocuire, Qt::CaseInsensitive);
}

QString adresaAjutor(const QString &cheie)
{
    const QString fisier = platform::host::findFileCaseInsensitive(QStringLiteral("merivalto.ini"));
    if (fisier.isEmpty())
        return QString();
    QSettings s(fisier, QSettings::IniFormat);
    return s.value(QStringLiteral("ajutor/") + cheie).toString().trimmed();
}

void deschideComandaMeniu(const QString &comanda)
{
    TprincipalFM *p = principalFM();
    // Read before the command runs, so that a main window that was already visible is not hidden
    // afterwards.
    const bool ascuns = !p->isVisible();
    p->executaComanda(comanda);
    if (ascuns)
        p->hide();
}

void deschidePaginaTestCodBare(const QString &cod, const QString &denumire)
{
    const QString fisier = platform::host::findFileCaseInsensitive(QStringLiteral("merivalto.ini"));
    if (fisier.isEmpty())
        return;
    const QString adresa =
        QSettings(fisier, QSettings::IniFormat).value(QStringLiteral("adrese/paginaCodBare")).toString().trimmed();
    if (adresa.isEmpty())
        return;
    // The configured address must not have a query part, since "?" is added here. Encoding keeps
    // the values apart: a name "A&B" is sent as "A%26B" instead of starting another parameter.
    utilityFM()->deschideAdresaWeb(adresa + QStringLiteral("?barCode=") + QString::fromLatin1(QUrl::toPercentEncoding(cod))
                                   + QStringLiteral("&prodName=")
                                   + QString::fromLatin1(QUrl::toPercentEncoding(denumire)));
}
