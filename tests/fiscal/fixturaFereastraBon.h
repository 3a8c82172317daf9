#pragma once

// The till window over a company with one warehouse, VAT rates, units and
// this computer's register (its maker's program is the stand-in).

#include "fiscal/cmEmiteBonFiscal.h"
#include "fixturaCasaMarcat.h"

#include "platform/ui/widgets.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

class FereastraBonTest : public CasaMarcatTest
{
protected:
    void SetUp() override
    {
        CasaMarcatTest::SetUp();
        TprincipalFM *p = principalFM();
        p->esteConectat = true;
        p->optiune2 = 0;
        p->optiune3 = 2;
        p->optiune45 = 0;
        p->optiune116 = 1;
        p->optiune117 = 1;
        p->optiune133 = 2;
        for (int *o : {&p->optiune69, &p->optiune75, &p->optiune76, &p->optiune95, &p->optiune98, &p->optiune106,
                       &p->optiune112, &p->optiune129, &p->optiune137, &p->optiune140, &p->optiune142,
                       &p->optiune157, &p->optiune176, &p->optiune178})
            *o = 0;
        // SetUp ties no rate to a register VAT group. A test that needs groups calls grupeTva(),
        // which finds this 19 % row and reuses it.
        company.insertRow(QStringLiteral("cotatva"), {{"cotatva", "19"}, {"datastart", "2000-01-01"}});
        company.exec(QStringLiteral("INSERT INTO um (um) VALUES ('BUC'), ('KG')"));
        idGestiune = gestiune(QStringLiteral("M1"), QStringLiteral("Magazin"), 1);
    }
    void TearDown() override
    {
        // The hook is cleared before the base destroys the windows, so that a dialog raised
        // meanwhile cannot call into a test that has ended.
        platform::ui::setModalHook({});
        CasaMarcatTest::TearDown();
    }

    int gestiune(const QString &cod, const QString &den, int ordine)
    {
        return company
            .insertRow(QStringLiteral("gestiune"), {{"cod", cod}, {"den", den}, {"ordine", ordine}}, "idgestiune")
            .toInt();
    }

    // This computer's register of a model; its program is the stand-in speaking `standinModel`.
    int casa(int idModel, const char *standinModel, const QVariantMap &altele = {})
    {
        // The model 1 driver picks its file syntax by the program's name, so the link has to carry
        // a name it knows.
        SetariCasaMarcat s = setari(idModel, idModel == 1 ? QStringLiteral("DATPRINT.EXE") : QStringLiteral("casa.exe"));
        fisierPrint = s.fisierPrint;
        QVariantMap v{{"ip", "127.0.0.1"},
                      {"idcmmodel", idModel},
                      {"cmnumarlogic", 2},
                      {"cmcalefisiercomanda", s.caleFisierComanda},
                      {"cmprintfile", s.fisierPrint},
                      {"cmanswerfile", s.fisierRaspuns},
                      {"cmseriafiscala", "AB1234"},
                      {"cmcom", 1},
                      {"cmviteza", 9600}};
        // Entries of altele win over the defaults, as insert() replaces the value of an existing
        // key: cmcom given as 2 replaces the 1 above.
        for (auto it = altele.begin(); it != altele.end(); ++it)
            v.insert(it.key(), it.value());
        if (standinModel)
            standin(standinModel);
        company.insertRow(QStringLiteral("cmmodplatabf"),
                          {{"idcmmodel", idModel}, {"codcmmodplatabf", 1}, {"dencmmodplatabf", "Numerar"}, {"activ", 1}});
        return company.insertRow(QStringLiteral("cmnumarlogic"), v, "idcmnumarlogic").toInt();
    }

    // A catalogue product in a warehouse.
    int produs(const QString &cod, const QString &den, const QString &pret, int idGest = 0)
    {
        const QString idDen = company.insertRow(QStringLiteral("denreper"), {{"denreper_ro", den}}, "iddenreper");
        const QString idTva = company.scalar(QStringLiteral("SELECT idcotatva FROM cotatva WHERE cotatva = 19"));
        const int id = company
                           .insertRow(QStringLiteral("nomenclator"),
                                      {{"iddenreper", idDen}, {"cod", cod}, {"um", "BUC"}, {"idcotatva", idTva}},
                                      "idreper")
                           .toInt();
        // 0 selects the warehouse made in SetUp; any other value is taken as a warehouse id.
        inGestiune(id, idGest ? idGest : idGestiune, pret);
        return id;
    }
    // Can also put an existing product in a further warehouse at another price. The price is text
    // with a decimal point, as the CAST needs.
    void inGestiune(int idReper, int idGest, const QString &pret)
    {
        company.exec(QStringLiteral("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta) VALUES (:r, "
                                    ":g, CAST(:p AS numeric), 0, 'RON')"),
                     {{"r", idReper}, {"g", idGest}, {"p", pret}});
    }

    TcmEmiteBonFiscalFM *deschide()
    {
        TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
        w->show();
        return w;
    }
    // Shows the window and makes it the active one, so that focus moves can be seen.
    TcmEmiteBonFiscalFM *deschideActiva()
    {
        TcmEmiteBonFiscalFM *w = deschide();
        w->activateWindow();
        // Activation arrives through the event loop, so it is waited for. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // A line typed into the editor and added.
    static void linie(TcmEmiteBonFiscalFM *w, const QString &nume, const QString &cant, const QString &pret)
    {
        w->descrServEB->setText(nume);
        w->cantEB->setText(cant);
        w->pretEB->setText(pret);
        w->tvaEB->setText(QStringLiteral("19"));
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->adaugaBBClick();
    }

    // The entry of a menu (or of its sub-menus) with that caption.
    static QAction *intrare(QMenu *m, const QString &text)
    {
        // Searches depth first and returns the first exact match, so an & in the caption must be
        // part of text too. The result is null when nothing matches.
        for (QAction *a : m->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction *b = intrare(a->menu(), text))
                    return b;
        }
        return nullptr;
    }

    int idGestiune = 0;
    QString fisierPrint;
};
