// The local connector's work against a stand-in of the tax authority: uploads
// followed to a final state with the answer kept, the authority's refusals
// and errors stored as errors, transport failures leaving the row for the
// next run, no second upload of an accepted invoice, and the OAuth token
// obtained, prolonged and revoked with every secret kept protected.
#include "fixturaAnaf.h"

#include "connector/arhivaZip.h"

namespace {

using ConectorTest = AnafTest;

// An invoice passes through two separate calls: trimiteFacturi uploads it and stores the upload
// index, then stareMesaje uses that index to ask for the state until a final one arrives.
TEST_F(ConectorTest, QueuedInvoiceIsUploadedFollowedToOkAndItsAnswerKept)
{
    token(QStringLiteral("acces-test"));
    const int id = coada(QStringLiteral("FCT 1"));
    stand.stari[QStringLiteral("5001")] = {QStringLiteral("in prelucrare"), QStringLiteral("ok")};
    vireltum::Conector c = conector();

    // An empty argument sends the whole queue; a row's id, as used in later tests, sends that row
    // alone.
    c.trimiteFacturi(QString());
    // The two columns tell different things: executionstatus 0 says that the upload was accepted,
    // while stare stays NULL until the state is first asked.
    EXPECT_EQ(rand(id, "executionstatus"), "0");
    EXPECT_EQ(rand(id, "index_incarcare"), "5001");
    EXPECT_EQ(rand(id, "stare"), "<null>");

    // Still processed: asked again at the next query.
    c.stareMesaje();
    EXPECT_EQ(rand(id, "stare"), "in prelucrare");
    EXPECT_EQ(rand(id, "arhiva_raspuns"), "<null>");
    c.stareMesaje();
    EXPECT_EQ(rand(id, "stare"), "ok");
    EXPECT_EQ(rand(id, "index_descarcare"), "95001");
    QList<vireltum::FisierArhiva> fisiere;
    // The answer is stored as the base64 text of a zip archive, so it is decoded before being
    // opened. ASSERT stops the test here, since the indexing below needs the files.
    ASSERT_TRUE(vireltum::citesteArhivaZip(QByteArray::fromBase64(rand(id, "arhiva_raspuns").toLatin1()), &fisiere));
    ASSERT_EQ(fisiere.size(), 2);
    EXPECT_EQ(fisiere[0].nume, "5001.xml");
    EXPECT_TRUE(fisiere[0].continut.contains("<Invoice"));

    // A final state is not asked again.
    c.stareMesaje();
    // One upload and two state queries are recorded although stareMesaje ran three times, so the
    // last run sent nothing. Only the query that got ok carries the download index 95001. The ctid
    // breaks ties between rows of equal created_date.
    EXPECT_EQ(company.scalar("SELECT string_agg(actiune || ':' || COALESCE(executionstatus, '') || ':' || "
                             "COALESCE(index_descarcare, ''), ',' ORDER BY created_date, ctid) FROM anaf_efactura_audit"),
              "upload:0:,stareMesaj:0:,stareMesaj:0:95001");
    EXPECT_EQ(stand.incarcari.value(QStringLiteral("FCT 1")), 1);
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ConectorTest, RejectedInvoiceEndsNokWithTheAuthoritysErrorList)
{
    token(QStringLiteral("acces-test"));
    const int id = coada(QStringLiteral("FCT 2"));
    stand.stari[QStringLiteral("5001")] = {QStringLiteral("nok")};
    vireltum::Conector c = conector();
    c.trimiteFacturi(QString());
    c.stareMesaje();
    EXPECT_EQ(rand(id, "stare"), "nok");
    // The transmission itself succeeded, so executionstatus remains 0; the rejection shows only in
    // stare.
    EXPECT_EQ(rand(id, "executionstatus"), "0");
    const QString mesaje = erori(id);
    // Two separate errors are looked for, so keeping only the first one of the authority's list
    // would fail.
    EXPECT_TRUE(mesaje.contains(QStringLiteral("[BR-RO-100] Lipseste adresa cumparatorului"))) << mesaje.toStdString();
    EXPECT_TRUE(mesaje.contains(QStringLiteral("[BR-CO-15] Totalul facturii nu este corect"))) << mesaje.toStdString();
    // The answer is kept for a rejected invoice too, not only for an accepted one.
    EXPECT_NE(rand(id, "arhiva_raspuns"), "<null>");
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ConectorTest, ServiceErrorsOfTheStateQueryAreStoredAsErrorsAndAskedAgain)
{
    token(QStringLiteral("acces-test"));
    const struct
    {
        const char *stare;
        const char *mesaj;
    } cazuri[] = {
        {"limita", "interogari de tip stareMesaj"},
        {"drept", "Nu aveti dreptul de inteorgare pentru id_incarcare= "},
        {nullptr, "nu este valid"}, // an index the authority does not know
    };
    int index = 700;
    for (const auto &caz : cazuri) {
        SCOPED_TRACE(caz.mesaj);
        company.exec(QStringLiteral("DELETE FROM anaf_efactura"));
        const int id = coada(QStringLiteral("FCT 3"));
        // Each case has its own index, 701 to 703, so a state left over from one cannot answer
        // another.
        const QString idx = QString::number(++index);
        // The row is put directly into the state of an accepted upload, which is all that
        // stareMesaje needs; nothing is uploaded in this test.
        company.exec(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '0', index_incarcare = :idx WHERE id = :id"),
                     {{"id", id}, {"idx", idx}});
        if (caz.stare)
            stand.stari[idx] = {QString::fromLatin1(caz.stare), QStringLiteral("ok")};
        vireltum::Conector c = conector();
        c.stareMesaje();
        // An error answer is no state: it goes among the errors and stare stays NULL, which keeps
        // the row due for the next query.
        EXPECT_EQ(rand(id, "stare"), "<null>");
        EXPECT_EQ(rand(id, "executionstatus"), "0");
        EXPECT_TRUE(erori(id).contains(QString::fromLatin1(caz.mesaj))) << erori(id).toStdString();
        // The row still waits for its state: the next query asks again.
        c.stareMesaje();
        // The error used up the first scripted answer, so the second query gets ok. The unknown
        // index fails again and its state stays NULL.
        EXPECT_EQ(rand(id, "stare"), caz.stare ? "ok" : "<null>");
    }
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ConectorTest, TransportFailuresLeaveTheRowUnsentWithTheReasonAndTheNextRunSendsIt)
{
    token(QStringLiteral("acces-test"));
    const struct
    {
        const char *caz;
        const char *motiv;
    } cazuri[] = {
        {"certificat", "certificate"},
        {"lent", "timed out"},
        {"500", "HTTP 500"},
    };
    for (const auto &caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        company.exec(QStringLiteral("DELETE FROM anaf_efactura"));
        const QString numar = QStringLiteral("FCT-") + QString::fromLatin1(caz.caz);
        const int id = coada(numar);
        if (QByteArray(caz.caz) == "certificat")
            seteaza(141, QString()); // the stand-in's certificate is then no trusted one
        else
            stand.incarcare[numar] = QString::fromLatin1(caz.caz);
        conector().trimiteFacturi(QString());
        // NULL means not sent, unlike the 1 of a refused upload, and it is what lets the next run
        // of the queue take the row again.
        EXPECT_EQ(rand(id, "executionstatus"), "<null>");
        EXPECT_TRUE(erori(id).contains(QString::fromLatin1(caz.motiv))) << erori(id).toStdString();

        // Both causes are undone whatever the case was; restoring the one that was not used
        // changes nothing.
        seteaza(141, stand.fisierCertificat());
        stand.incarcare.remove(numar);
        conector().trimiteFacturi(QString());
        EXPECT_EQ(rand(id, "executionstatus"), "0");
        // There were two runs but one counted upload, so the failed attempt did not count as
        // received.
        EXPECT_EQ(stand.incarcari.value(numar), 1);
    }
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ConectorTest, AnAcceptedInvoiceIsNeverUploadedTwice)
{
    token(QStringLiteral("acces-test"));
    const int prima = coada(QStringLiteral("FCT 4"));
    stand.stari[QStringLiteral("5001")] = {QStringLiteral("ok")};
    vireltum::Conector c = conector();
    c.trimiteFacturi(QString());
    c.stareMesaje();
    ASSERT_EQ(rand(prima, "stare"), "ok");

    // The same invoice queued again, and the accepted row sent on its own.
    const int aDoua = coada(QStringLiteral("FCT 4"));
    c.trimiteFacturi(QString());
    // Asking for the accepted row by its id does not get it sent again either; it only gains the
    // error.
    c.trimiteFacturi(QString::number(prima));
    EXPECT_EQ(rand(aDoua, "executionstatus"), "<null>");
    EXPECT_TRUE(erori(aDoua).contains(QStringLiteral("deja incarcata"))) << erori(aDoua).toStdString();
    EXPECT_TRUE(erori(prima).contains(QStringLiteral("deja incarcata"))) << erori(prima).toStdString();
    EXPECT_EQ(stand.incarcari.value(QStringLiteral("FCT 4")), 1);

    // A rejected invoice may go again once corrected.
    const int respinsa = coada(QStringLiteral("FCT 5"));
    stand.stari[QStringLiteral("5002")] = {QStringLiteral("nok")};
    c.trimiteFacturi(QString());
    c.stareMesaje();
    ASSERT_EQ(rand(respinsa, "stare"), "nok");
    const int corectata = coada(QStringLiteral("FCT 5"));
    {
        // The block ends the lock before trimiteFacturi runs, so the mutex is free again when the
        // next upload starts.
        QMutexLocker blocare(&stand.mutex);
        stand.incarcari.remove(QStringLiteral("FCT 5"));
    }
    c.trimiteFacturi(QString());
    // The earlier row with the same number ended nok, so it does not block this one as the
    // accepted FCT 4 did.
    EXPECT_EQ(rand(corectata, "executionstatus"), "0");
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ConectorTest, RefusedUploadIsMarkedFailedAndBlockedOrTokenlessRowsStayUnsent)
{
    const int faraToken = coada(QStringLiteral("FCT 6"));
    // Without a token the row is not marked as failed: it stays NULL with the reason stored, so it
    // can still go once a token exists.
    conector().trimiteFacturi(QString());
    EXPECT_EQ(rand(faraToken, "executionstatus"), "<null>");
    EXPECT_TRUE(erori(faraToken).contains(QStringLiteral("Nu exista un token valabil pentru E-Factura")));

    token(QStringLiteral("acces-test"));
    // FCT 6 is still waiting to be sent and would be uploaded now that there is a token, so the
    // queue is emptied first.
    company.exec(QStringLiteral("DELETE FROM anaf_efactura"));
    const int refuzata = coada(QStringLiteral("FCT 7"));
    stand.incarcare[QStringLiteral("FCT 7")] = QStringLiteral("eroare");
    const int blocata = coada(QStringLiteral("FCT 8"));
    company.exec(QStringLiteral("UPDATE anaf_efactura SET blocat = 1 WHERE id = :id"), {{"id", blocata}});
    conector().trimiteFacturi(QString());
    // Naming the blocked row by its id does not lift the block; the row stays unsent and the
    // reason is stored.
    conector().trimiteFacturi(QString::number(blocata));
    EXPECT_EQ(rand(refuzata, "executionstatus"), "1");
    EXPECT_TRUE(erori(refuzata).contains(QStringLiteral("Fisierul transmis nu este valid")));
    EXPECT_EQ(rand(blocata, "executionstatus"), "<null>");
    EXPECT_TRUE(erori(blocata).contains(QStringLiteral("blocata")));
    // A failed upload is not sent again by the next run of the whole queue.
    conector().trimiteFacturi(QString());
    // Refused uploads are counted as well, so 1 after two runs of the whole queue shows that the
    // row with status 1 was skipped.
    EXPECT_EQ(stand.incarcari.value(QStringLiteral("FCT 7")), 1);
    EXPECT_EQ(stand.incarcari.value(QStringLiteral("FCT 8")), 0);
}

TEST_F(ConectorTest, TokenIsTakenOnlyForAStateDrawnHereAndKeptProtected)
{
    configurare();
    vireltum::Conector c = conector();
    // A code arriving with a state nobody drew is refused.
    EXPECT_EQ(c.primesteCodAutorizare(QStringLiteral("E-Factura"), stand.codAutorizare, QStringLiteral("abcdefghij")).status,
              400);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM anaf_token"), "0");

    // The state is written straight into the table, in place of the step that draws it, together
    // with its service and client.
    company.insertRow(QStringLiteral("anaf_oauth_stare"),
                      {{"stare", "qwertyuiop"}, {"serviciu", "E-Factura"}, {"client_id", stand.clientId}});
    EXPECT_EQ(c.primesteCodAutorizare(QStringLiteral("E-Factura"), stand.codAutorizare, QStringLiteral("qwertyuiop")).status,
              200);
    // Once only.
    EXPECT_EQ(c.primesteCodAutorizare(QStringLiteral("E-Factura"), stand.codAutorizare, QStringLiteral("qwertyuiop")).status,
              400);
    ASSERT_EQ(company.scalar("SELECT count(*) FROM anaf_token"), "1");
    // The three secrets are checked in the table itself: each must carry the v1: mark of the
    // protected form, not the plain text.
    for (const char *coloana : {"access_token", "refresh_token", "client_secret"}) {
        const QString stocat = company.scalar(QStringLiteral("SELECT ") + QLatin1String(coloana) + QStringLiteral(" FROM anaf_token"));
        EXPECT_TRUE(stocat.startsWith(QLatin1String("v1:"))) << coloana;
    }
    QString motiv;
    // The service is found whatever the case of its name, and the caller gets the token in clear
    // although the table holds it protected.
    EXPECT_EQ(c.tokenActiv(QStringLiteral("e-factura"), &motiv), "acces-1");
    // The lifetime is in seconds: 7776000 / 86400 = 90 days.
    EXPECT_EQ(company.scalar("SELECT aplicatia || '/' || expires_in FROM anaf_token"), "E-Factura/7776000");

    // Prolonged: a new token, a later expiry.
    company.exec(QStringLiteral("UPDATE anaf_token SET update_at = now() - interval '10 days'"));
    EXPECT_EQ(c.reinnoiesteToken(QStringLiteral("E-Factura")).status, 200);
    EXPECT_EQ(c.tokenActiv(QStringLiteral("E-Factura"), &motiv), "acces-2");
    EXPECT_EQ(company.scalar("SELECT (update_at > now() - interval '1 minute')::text FROM anaf_token"), "true");

    // Revoked by the text the token list holds: the authority is told the token itself.
    const QString stocat = company.scalar("SELECT access_token FROM anaf_token");
    EXPECT_EQ(c.revocaToken(stocat).status, 200);
    EXPECT_EQ(stand.tokeneRevocate, QStringList{QStringLiteral("acces-2")});
    EXPECT_EQ(c.tokenActiv(QStringLiteral("E-Factura"), &motiv), "");
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ConectorTest, DeclarationIsUploadedWithItsUitAndFollowed)
{
    // The token is stored for E-Transport, the service that declarations are sent under.
    token(QStringLiteral("acces-et"), 0, 7776000, QStringLiteral("E-Transport"));
    const QString id = company.insertRow(QStringLiteral("rot_anaf_etransport"),
                                         {{"mesaj_xml", "<eTransport xmlns=\"mfp:anaf:dgti:eTransport:declaratie:v2\" codDeclarant=\"12345678\"/>"}},
                                         "id");
    vireltum::Conector c = conector();
    c.trimiteDeclaratii(QString());
    c.stareMesajeEtransport();
    // The four values are joined with ||, which gives NULL if one of them is missing, so the
    // comparison fails unless all are filled in. The same UIT is expected in both columns.
    EXPECT_EQ(company.scalar("SELECT executionstatus || '/' || uit || '/' || uit_response || '/' || stare FROM "
                             "rot_anaf_etransport WHERE id = :id",
                             {{"id", id}}),
              QString(QStringLiteral("0/") + StandInAnaf::uit(1) + QLatin1Char('/') + StandInAnaf::uit(1) + QStringLiteral("/ok")));
    // One audit row comes from the upload and one from the state query.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM rot_anaf_etransport_audit WHERE id_rot_anaf_etransport = :id",
                             {{"id", id}}),
              "2");
    EXPECT_EQ(stand.declaratiiPrimite, 1);
    EXPECT_TRUE(stand.greseli().isEmpty()) << stand.greseli().join(QStringLiteral("\n")).toStdString();
}

} // namespace
