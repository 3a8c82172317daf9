/*
 * Manages PostgreSQL login roles in two steps: a SELECT with bound values returns a finished
 * statement as text, and a second query runs that text. The detour is needed because role
 * statements such as CREATE ROLE take no bound parameters. The two lookups bind their values
 * directly. No transaction is opened here, so operations made of several statements are one unit
 * only inside a transaction of the caller.
 */
#include "admin/utilizatoriRoluri.h"

#include "app/dateAdm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace {

// The statement the server composes from the template and the values.
QString compune(platform::Database &bd, const QString &sqlFormat, const QVariantMap &valori)
{
    platform::Query q(bd);
    q.setSql(sqlFormat);
    // The map keys are the parameter names without the colon and must match those in the template.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // A SELECT of format() without FROM gives exactly one row, so the field can be read without
    // testing for an empty result.
    return q.field(0).asString();
}

void executaUtilizatoriRoluri(platform::Database &bd, const QString &sql)
{
    platform::Query q(bd);
    q.setSql(sql);
    q.exec();
}

// Runs the statement composed by the server for the role name.
void executaPentruRol(platform::Database &bd, const QString &sqlFormat, const QString &nume)
{
    executaUtilizatoriRoluri(bd, compune(bd, sqlFormat, {{QStringLiteral("puser"), nume}}));
}

} // namespace

bool esteNumeUtilizatorValid(const QString &nume)
{
    // One first character plus up to 62 more makes the limit of 63. For example "ion_2" passes,
    // while "Ion", "2ion" and an empty name do not.
    static const QRegularExpression simplu(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return simplu.match(nume).hasMatch();
}

bool existaRol(platform::Database &bd, const QString &nume)
{
    platform::Query q(bd);
    // count(*) returns a row even when nothing matches, so a missing role reads as 0. The name is
    // compared exactly, including letter case.
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM pg_roles WHERE rolname = :puser"));
    q.setParam(QStringLiteral("puser"), nume);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

bool esteMembruGrupUtilizatori(platform::Database &bd, const QString &nume)
{
    // pg_roles is joined twice, once for the group and once for the member. Only direct membership
    // is found, not one that comes through another role.
    platform::Query q(bd);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                            "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = :pgrup AND r.rolname = :puser"));
    q.setParam(QStringLiteral("pgrup"), QString::fromLatin1(kGrupUtilizatori));
    q.setParam(QStringLiteral("puser"), nume);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

void creeazaRolUtilizator(platform::Database &bd, const QString &nume, const QString &parola, bool administrator)
{
    // CREATEROLE is what lets an administrator create other roles; both templates take the same
    // two values.
    executaUtilizatoriRoluri(bd, compune(bd,
                        administrator
                            ? QStringLiteral("SELECT format('CREATE ROLE %I LOGIN CREATEROLE PASSWORD %L', "
                                             "CAST(:puser AS text), CAST(:pverificator AS text))")
                            : QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', "
                                             "CAST(:puser AS text), CAST(:pverificator AS text))"),
                        {{QStringLiteral("puser"), nume},
                         {QStringLiteral("pverificator"), verificatorParolaScram(parola)}}));
    // Must come after CREATE ROLE, since the GRANT needs an existing role.
    adaugaRolLaGrupUtilizatori(bd, nume, administrator);
}

void adaugaRolLaGrupUtilizatori(platform::Database &bd, const QString &nume, bool administrator)
{
    // ADMIN OPTION lets the role add others to the group and remove them, which an administrator
    // needs besides CREATEROLE.
    executaPentruRol(bd,
                     administrator ? QStringLiteral("SELECT format('GRANT merivalto_users TO %I WITH ADMIN OPTION', "
                                                    "CAST(:puser AS text))")
                                   : QStringLiteral("SELECT format('GRANT merivalto_users TO %I', CAST(:puser AS text))"),
                     nume);
}

void schimbaParolaRol(platform::Database &bd, const QString &nume, const QString &parola)
{
    executaUtilizatoriRoluri(bd, compune(bd,
                        QStringLiteral("SELECT format('ALTER ROLE %I PASSWORD %L', CAST(:puser AS text), "
                                       "CAST(:pverificator AS text))"),
                        {{QStringLiteral("puser"), nume},
                         {QStringLiteral("pverificator"), verificatorParolaScram(parola)}}));
}

// Changes both halves of the right together: the CREATEROLE attribute and the admin option on the
// group.
void seteazaAdministrareRol(platform::Database &bd, const QString &nume, bool administrator)
{
    if (administrator) {
        executaPentruRol(bd, QStringLiteral("SELECT format('ALTER ROLE %I CREATEROLE', CAST(:puser AS text))"), nume);
        // For a role that is already a member, granting again adds the admin option to its
        // membership.
        adaugaRolLaGrupUtilizatori(bd, nume, true);
    } else {
        executaPentruRol(bd, QStringLiteral("SELECT format('ALTER ROLE %I NOCREATEROLE', CAST(:puser AS text))"),
                         nume);
        // Takes back only the admin option; the role remains a member and keeps the group's rights
        // on the tables.
        executaPentruRol(bd,
                         QStringLiteral("SELECT format('REVOKE ADMIN OPTION FOR merivalto_users FROM %I', "
                                        "CAST(:puser AS text))"),
                         nume);
    }
}

void stergeRol(platform::Database &bd, const QString &nume)
{
    // The server refuses to drop a role that still owns objects or holds privileges of its own,
    // and that error reaches the caller.
    executaPentruRol(bd, QStringLiteral("SELECT format('DROP ROLE %I', CAST(:puser AS text))"), nume);
}
