/*
 * Turns the base invoice layout into the invoice made from delivery notes, in a plain form and in
 * one with two product codes. Both public constructors go through the protected one, which picks
 * the base variant and then sets rules, labels, expressions and query. The two-code constructor
 * makes its changes after that, so its settings win. The two accessors return the form that
 * GlobalForm holds for each class.
 */
#include "invoicing/raportFact2007.h"

#include "platform/db/query.h"
#include "platform/report/components.h"

using namespace platform::report;

TraportFact2007FM::TraportFact2007FM()
    : TraportFact2007FM(QStringLiteral("raportFact2007FM"), false)
{
}

TraportFact20072CoduriFM::TraportFact20072CoduriFM()
    : TraportFact2007FM(QStringLiteral("raportFact20072CoduriFM"), true)
{
    reguli.optiune162 = false;
    QRBand3->setUnitHeight(5.29);
    // The column heading is found by its text; if no label carries it, nothing is changed.
    if (Label *l = legendaDupaText(QStringLiteral("CANTITATE")))
        l->caption = QStringLiteral("CANT");
    uitQRL->enabled = false;
}

TraportFact2007FM::TraportFact2007FM(const QString &nume, bool douaCoduri)
    : TrapFactServ2007FM(nume, douaCoduri ? Varianta::DinAvizeDouaCoduri : Varianta::DinAvize)
{
    reguli.cnpLaInceputPagina = true;
    reguli.umbrireRanduri = false;
    reguli.textAvertizare = QStringLiteral("Pentru listare bifati 'Factura corecta' si mergeti pe butonul "
                                           "'Salveaza datele si genereaza documentele'.");
    tipContorListari = 2;

    // Under the number box, left of the delivery date.
    docQRL = QRBand1->addCaption(QStringLiteral("docQRL"), QStringLiteral("Nr. aviz"), 30, 62, 16, 4);
    docQRL->alignment = Qt::AlignRight;
    docQRL->font.setPointSize(7);
    nravizQRL = QRBand1->addLabel(QStringLiteral("nravizQRL"), 47, 62, 70, 8);
    nravizQRL->font.setPointSize(7);
    nravizQRL->wordWrap = true;
    datalivrariiQRL = QRBand1->addLabel(QStringLiteral("datalivrariiQRL"), 138, QRLabel17->unitTop(), 25, 4);
    datalivrariiQRL->font.setPointSize(7);
    QRLabel31->caption = QStringLiteral("COTA");

    // No equivalent-currency row on these forms.
    for (Label *l : {QRLabel64, QRLabel65, QRLabel66, QRLabel67, QRLabel68, QRLabel69})
        l->enabled = false;

    // The Query1 names used here must stay columns or aliases of the select set below.
    cantQRE->expression = QStringLiteral("Query1.cantitate");
    cantQRE->mask = QStringLiteral("###,###,###,##0.##");
    pretQRE->expression = QStringLiteral("Query1.pretfaratva");
    valoareQRE->expression = QStringLiteral("Query1.valoare");
    valtvaQRE->expression = QStringLiteral("Query1.valtva");
    umQRE->expression.clear();
    QRBand4->setUnitHeight(6.35);
    // The amounts are worked out in the select: 3 pieces at 10.55 give valoare 31.65 and valtva
    // round(6.0135, 2) = 6.01. The tax comes from the unrounded product, not from valoare.
    Query1->setSql(QStringLiteral("select trim(ra.denprodus) AS denprodus, ra.um, ra.cantitate, ra.pretfaratva, "
                                  "round(ra.cantitate * ra.pretfaratva, 2) AS valoare, "
                                  "round(ra.cantitate * ra.pretfaratva * 0.19, 2) AS valtva, ra.pozfact "
                                  "from repereaviz ra"));
}

TraportFact2007FM *raportFact2007FM()
{
    return GlobalForm<TraportFact2007FM>::form;
}

TraportFact20072CoduriFM *raportFact20072CoduriFM()
{
    return GlobalForm<TraportFact20072CoduriFM>::form;
}
