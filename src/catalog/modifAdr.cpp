/*
 * Edits the address, county and locality of one row in firma, on top of the labels, boxes and save
 * routine of TmodifFirmaBaza. deschideJudete must be called for each opening, because it loads the
 * counties and binds them to the combo, while FormClose closes that query again. salvezBBClick
 * checks the locality when the county is Bucharest and then hands the update to salveaza.
 */
#include "catalog/modifAdr.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TmodifAdrFM::TmodifAdrFM(QWidget *parent)
    : TmodifFirmaBaza(parent)
{
    setObjectName(QStringLiteral("modifAdrFM"));
    setWindowTitle(QStringLiteral("Modifica Adresa Firmei"));
    judetQ = new platform::Query(principalFM()->facturareDB, this);
    // Only prepared here; deschideJudete opens it and attaches it to the combo.
    judetQ->setSql(QStringLiteral("select * from judet order by denjudet"));
    adrFirmaLL = adaugaEticheta(QStringLiteral("Adresa :"));
    localitateaLL = adaugaEticheta(QStringLiteral("Localitatea :"));
    modifAdrEB = new QLineEdit(this);
    modifLocalitateaEB = new QLineEdit(this);
    judetDBLCB = new platform::ui::LookupCombo(this);
    adaugaCaseta(QStringLiteral("Adresa modificata :"), modifAdrEB);
    adaugaCaseta(QStringLiteral("Localitatea :"), modifLocalitateaEB);
    adaugaCaseta(QStringLiteral("Judet :"), judetDBLCB);
    salvezBB->setText(QStringLiteral("Salvez modificarile"));
    // Typed letters become capitals at once, which fits the sector names that salvezBBClick
    // compares letter for letter.
    onKeyPress(modifLocalitateaEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    for (QWidget *caseta : {static_cast<QWidget *>(modifAdrEB), static_cast<QWidget *>(modifLocalitateaEB)}) {
        // Enter in either text box goes straight to the county combo, where enterLaSalvare takes
        // over. Other keys return false and are left alone.
        onKeyDown(caseta, [this](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            judetDBLCB->setFocus();
            return true;
        });
    }
    enterLaSalvare(judetDBLCB);
    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
}

TmodifAdrFM *modifAdrFM()
{
    return platform::ui::instance<TmodifAdrFM>();
}

// Reopens the counties and selects codJudet. The key is set last, since it can be found only among
// rows that are already loaded.
void TmodifAdrFM::deschideJudete(const QString &codJudet)
{
    judetQ->close();
    judetQ->open();
    judetDBLCB->setDataset(judetQ, QStringLiteral("codjudet"), QStringLiteral("denjudet"));
    judetDBLCB->setKeyValue(codJudet);
}

void TmodifAdrFM::salvezBBClick()
{
    static const QStringList sectoare = {QStringLiteral("SECTOR1"), QStringLiteral("SECTOR2"),
                                         QStringLiteral("SECTOR3"), QStringLiteral("SECTOR4"),
                                         QStringLiteral("SECTOR5"), QStringLiteral("SECTOR6")};
    // The county name is trimmed and upper-cased before the test, but the locality is compared
    // exactly as it stands. For BUCURESTI, "SECTOR1" passes, while "SECTOR 1" or "SECTOR1 " with a
    // trailing space is refused and focus returns to the box. Other counties accept any locality.
    if (judetDBLCB->currentText().trimmed().toUpper() == QLatin1String("BUCURESTI")
        && !sectoare.contains(modifLocalitateaEB->text())) {
        platform::ui::message(QStringLiteral("Pentru BUCURESTI se trece unul dintre sectoarele\r\nSECTOR1, SECTOR2, "
                                             "SECTOR3, SECTOR4, SECTOR5, SECTOR6!\r\n\r\nSe va scrie exact ca mai sus "
                                             "cu litere mari intr-un cuvant."),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        modifLocalitateaEB->setFocus();
        return;
    }
    // The map has no entry for pidfirma, so salveaza has to bind it itself. The county is stored
    // as its code, not as the name shown.
    salveaza(QStringLiteral("update firma set adrfirma=:padr, codjudet=:pcodjudet, localitatea=:plocalitatea "
                            "where idfirma=:pidfirma"),
             {{QStringLiteral("padr"), modifAdrEB->text().trimmed()},
              {QStringLiteral("pcodjudet"), judetDBLCB->keyValue()},
              {QStringLiteral("plocalitatea"), modifLocalitateaEB->text().trimmed()}},
             QStringLiteral("A aparut o eroare la modificarea firmei"), QStringLiteral("Atentie"), false);
}

void TmodifAdrFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    judetQ->close();
    modifAdrEB->clear();
    adrFirmaLL->clear();
    firmaLL->clear();
    // Drops the partner key, so the next opener has to set it again before a save can reach a row.
    idFirma = 0;
}
