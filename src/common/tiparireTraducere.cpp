/*
 * Translates printed captions through the table `traducere`, where each language is a column and
 * (denraport, dencamp) finds the row. A column name cannot be bound as a parameter, so both
 * lookups put the language into the SQL text only after it passes esteNumeLimba and appears in
 * limbi(); report and component names are bound. traduceCampRaport answers for one caption, while
 * traduceFormular walks the rows of a form and overwrites its labels in place.
 */
#include "common/tiparireTraducere.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/components.h"
#include "platform/report/reportform.h"

#include <QRegularExpression>

namespace {

// Key columns, not languages. The SQL in limbi() spells out the same three names, so the two lists
// must change together.
const QStringList kColoaneFixe{QStringLiteral("denraport"), QStringLiteral("dencamp"), QStringLiteral("document")};

} // namespace

QStringList TtiparireTraducere::limbi()
{
    platform::Query q(principalFM()->facturareDB);
    // current_schema() keeps out the columns of a `traducere` table in another schema.
    q.setSql(QStringLiteral("select column_name from information_schema.columns where table_name='traducere' "
                            "and table_schema = current_schema() and column_name not in ( 'denraport', 'dencamp', "
                            "'document') order by ordinal_position"));
    q.open();
    QStringList r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(QStringLiteral("column_name")).asString();
    return r;
}

QStringList TtiparireTraducere::limbiAdaugate()
{
    QStringList r = limbi();
    r.removeAll(QStringLiteral("romana"));
    r.removeAll(QStringLiteral("engleza"));
    return r;
}

bool TtiparireTraducere::esteNumeLimba(const QString &limba)
{
    static const QRegularExpression nume(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    // Compared in lower case, so "Document" is refused just like "document".
    return nume.match(limba).hasMatch() && !kColoaneFixe.contains(limba.toLower());
}

QString TtiparireTraducere::traduceCampRaport(const QString &numeRaport, const QString &numeCamp, const QString &limba)
{
    // The language names a column: only a language the dictionary has gets into the statement.
    if (!esteNumeLimba(limba) || !limbi().contains(limba.toLower()))
        return QString();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select ") + limba.toLower()
             + QStringLiteral(" AS camplimba from traducere where denraport=:pdenraport and dencamp=:pdencamp "));
    q.setParam(QStringLiteral("pdenraport"), numeRaport);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("camplimba")).asString().trimmed();
}

int TtiparireTraducere::traduceFormular(platform::report::ReportForm *formular, const QString &limba)
{
    const QString l = limba.trimmed().toLower();
    // "romana" leaves the captions as the form already has them, without a query.
    if (l.isEmpty() || l == QLatin1String("romana") || !esteNumeLimba(l) || !limbi().contains(l))
        return 0;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select trim(dencamp) AS dencamp, trim(") + l
             + QStringLiteral(") AS camplimba from traducere where trim(denraport)=:pdenraport"));
    q.setParam(QStringLiteral("pdenraport"), formular->name());
    q.open();
    int traduse = 0;
    for (q.first(); !q.eof(); q.next()) {
        // A row whose dencamp matches no Label of the form is skipped and not counted.
        auto *eticheta = formular->component<platform::report::Label>(q.field(QStringLiteral("dencamp")).asString());
        if (!eticheta)
            continue;
        eticheta->caption = q.field(QStringLiteral("camplimba")).asString();
        ++traduse;
    }
    return traduse;
}
