/*
 * Registers, for a series of main-menu commands, the function that returns the window each should
 * open. It only passes the pairs of name and function to the main form and keeps no state of its
 * own. The names are plain strings that the compiler cannot check, so a renamed menu command must
 * be changed here as well.
 */
#include "admin/comenziSerieValuta.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/alteDate.h"
#include "admin/cs.h"
#include "admin/cursValutar.h"
#include "admin/cursValutarGrupe.h"
#include "admin/cursVizualiz.h"
#include "admin/dictionar.h"
#include "admin/emiBanca.h"
#include "admin/emitentMesaj.h"
#include "admin/seteazaFormular.h"
#include "admin/sigla.h"
#include "admin/seteazaSerieDocRaportZilnicDeGestiune.h"
#include "admin/prelGrupaCursValutar.h"
#include "admin/tvaNou.h"
#include "app/principal.h"

void leagaComenziSerieValuta()
{
    TprincipalFM *principal = principalFM();
    // The lambdas capture nothing and fetch the window when they are called, so no pointer to a
    // window is stored here.
    principal->leagaComanda(QStringLiteral("GenereazaSERIINOIdeDOCUMENTE1"), [] { return adaugaSerieDocumentFM(); });
    principal->leagaComanda(QStringLiteral("TiparestepedocumenteCapitalulSocial1"), [] { return csFM(); });
    principal->leagaComanda(QStringLiteral("Tiparestepedocumenteinantetalteinformatii1"),
                            [] { return alteDateFM(); });
    principal->leagaComanda(QStringLiteral("CotaTVAnoua1"), [] { return tvaNouFM(); });
    principal->leagaComanda(QStringLiteral("Adaugacontbancar1"), [] { return emiBancaFM(); });
    principal->leagaComanda(QStringLiteral("Tiparestepedocumentemesajlaobservatii1"), [] { return emitentMesajFM(); });
    principal->leagaComanda(QStringLiteral("Seteazaformulare1"), [] { return seteazaFormularFM(); });
    principal->leagaComanda(QStringLiteral("ConfigurareSigla1"), [] { return siglaFM(); });
    principal->leagaComanda(QStringLiteral("Dictionarpentrutiparireainaltalimba1"), [] { return dictionarFM(); });
    // Two commands share one window, so the loop binds both names to the same function.
    for (const char *comanda : {"EliminaAdaugaseriiRGZ1", "EliminaAdaugaseriiRGZ2"})
        principal->leagaComanda(QString::fromLatin1(comanda), [] { return seteazaSerieDocRaportZilnicDeGestiuneFM(); });
    principal->leagaComanda(QStringLiteral("PreluareCursValutar1"), [] { return cursValutarFM(); });
    // The names in this group differ mainly in word order: PreluareGrupeCursValutar1 opens
    // prelGrupaCursValutarFM, while PreluareCursValutarGrupe1 on the next line opens
    // cursValutarGrupeFM. Swapping them would still compile.
    principal->leagaComanda(QStringLiteral("PreluareGrupeCursValutar1"), [] { return prelGrupaCursValutarFM(); });
    principal->leagaComanda(QStringLiteral("PreluareCursValutarGrupe1"), [] { return cursValutarGrupeFM(); });
    principal->leagaComanda(QStringLiteral("VizualizareCursValutar1"), [] { return cursVizualizFM(); });
    principal->leagaComanda(QStringLiteral("VizualizareCursValutarGrupe1"), [] { return cursVizualizGrupeFM(); });
}
