/*
 * Turns the base invoice layout into one customer's form. The base constructor runs first with the
 * Client variant; this one then resizes bands, adds frames, rewrites captions and switches
 * components off, so it relies on those components already existing. Captions without a member are
 * reached by their current text, which ties this code to the wording used by the base layout.
 */
#include "invoicing/rapFactServ2007Client.h"

#include "platform/report/components.h"

using namespace platform::report;

TrapFactServ2007ClientFM::TrapFactServ2007ClientFM()
    : TrapFactServ2007FM(QStringLiteral("rapFactServ2007ClientFM"), Varianta::Client)
{
    reguli.umbrireRanduri = false;
    QRBand1->setUnitHeight(103.98);
    // The two frames cover 0 to 68 mm and 117 to 185 mm, which leaves 49 mm between them for the
    // title.
    QRRoundRect1 = QRBand1->addRoundRect(QStringLiteral("QRRoundRect1"), 0, 0, 68, 70);
    QRRoundRect2 = QRBand1->addRoundRect(QStringLiteral("QRRoundRect2"), 117, 0, 68, 70);

    // The captions of this customer's form.
    const QList<std::pair<QString, QString>> legende{
        {QStringLiteral("Nr. O.R.C./an"), QStringLiteral("Nr. O.R.C./an :")}, {QStringLiteral("CIF"), QStringLiteral("CIF :")},
        {QStringLiteral("Banca"), QStringLiteral("Bank :")},                  {QStringLiteral("Cod IBAN"), QStringLiteral("IBAN :")},
        {QStringLiteral("Nr. O.R.C./an"), QStringLiteral("Nr. Reg.")},        {QStringLiteral("Judet"), QStringLiteral("Judet :")},
        {QStringLiteral("CIF"), QStringLiteral("Cod fiscal :")},              {QStringLiteral("Cod IBAN"), QStringLiteral("Cod IBAN :")},
        {QStringLiteral("Banca"), QStringLiteral("Banca :")}};
    // The pairs are applied in order, each search seeing the captions as the earlier pairs left
    // them. CIF is listed twice: the first label found becomes "CIF :", so the second pair goes to
    // another label that still reads CIF. A text that is not found is skipped.
    for (const auto &[vechi, nou] : legende)
        if (Label *l = legendaDupaText(vechi))
            l->caption = nou;
    QRLabel10->caption = QStringLiteral("Data");
    QRLabel22->caption = QStringLiteral("Factura :");
    paginaQRE->enabled = false;
    QRLabel68->caption = QStringLiteral("Echivalent RON la data facturarii");

    QRBand5->setUnitHeight(54.77);
    QRRoundRect3 = QRBand5->addRoundRect(QStringLiteral("QRRoundRect3"), 0, 0.5, 38, 33);
    QRRoundRect4 = QRBand5->addRoundRect(QStringLiteral("QRRoundRect4"), 39, 0.5, 66, 33);
    if (Label *l = legendaDupaText(QStringLiteral("Modalitate de plata")))
        l->caption = QStringLiteral("      Detalii de plata      ");
    if (Label *l = legendaDupaText(QStringLiteral("Date privind expeditia")))
        l->caption = QStringLiteral("     Date privind expeditia    ");
    modPlataQRL->setUnitHeight(10);
    // The note ends at 48 + 4 = 52 mm, inside the 54.77 mm footer set above.
    Label *nota = QRBand5->addCaption(
        QStringLiteral("etichetaPlata"), QStringLiteral("Plata se va efectua in Euro sau in Lei la cursul BNR din ziua efectuarii platii"),
        0, 48, 185, 4);
    nota->font.setPointSize(8);
    nota->font.setBold(true);
    nota->font.setUnderline(true);

    for (const QString &text : {QStringLiteral("Semnatura si stampila"), QStringLiteral("furnizorului"),
                                QStringLiteral("Semnatura"), QStringLiteral("Semnatura de primire")})
        ascundeLegenda(text);
    QRImageStampila->enabled = false;
    dataOraQRL->enabled = false;
    uitQRL->enabled = false;
}

TrapFactServ2007ClientFM *rapFactServ2007ClientFM()
{
    return GlobalForm<TrapFactServ2007ClientFM>::form;
}
