/*
 * Prepares an invoice form without user input, running ordinary SELECTs through the form's own
 * queries and writing texts straight into its fields and line list. One helper reopens a query and
 * can hang a combo on its result; the other calls it for each list, picks the keys, then rebuilds
 * the lines and hands the form back filled but not saved. The database connection has to be open
 * beforehand, since the lists are read at once.
 */
#pragma once

// The invoice window as the invoice benchmarks fill it: its lists opened on
// the bench company and ten goods lines of 1 at 10 without VAT, rates 19 and
// 9 in turn.
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QString>

namespace facturabench {

// Leaves `q` open on the new statement, as the combo reads its rows from it. Without `combo`,
// `cheie` and `text` go unused.
inline void deschide(platform::Query *q, const QString &sql, platform::ui::LookupCombo *combo = nullptr,
                     const QString &cheie = QString(), const QString &text = QString())
{
    q->close();
    q->setSql(sql);
    q->open();
    if (combo)
        combo->setDataset(q, cheie, text);
}

// One line per product of `produse` (ids), named and coded by its position.
inline TfacturaServFM *completeazaFactura(int idFirma, int idGestiune, int idSerie, const QList<int> &produse)
{
    TfacturaServFM *f = facturaServFM();
    deschide(f->listaFirmeQ, QStringLiteral("SELECT * FROM firma WHERE idfirma = %1").arg(idFirma));
    // The false condition yields an open result with the table's columns and no rows.
    deschide(f->contbancaQ, QStringLiteral("SELECT * FROM contbanca WHERE false"));
    deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
             QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    // The key is chosen only after the combo has its dataset; the same order holds for each combo
    // below.
    f->seriaDBLCB->setKeyValue(QString::number(idSerie));
    deschide(f->monedaQ, QStringLiteral("SELECT * FROM valuta"), f->monedaDBLCB, QStringLiteral("codvaluta"),
             QStringLiteral("codvaluta"));
    f->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    deschide(f->echivalentMonedaQ, QStringLiteral("SELECT * FROM valuta"), f->echivalentMonedaDBLCB,
             QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    f->echivalentMonedaDBLCB->setKeyValue(QStringLiteral("RON"));
    // A constant one-row result, so key 0 selected below is the sole choice.
    deschide(f->modTaxTVaQ, QStringLiteral("SELECT 0 AS idtiptva, 'Selecteaza daca e cazul' AS tiptva, 0 AS scrie"),
             f->modTaxTVaDBLCB, QStringLiteral("idtiptva"), QStringLiteral("tiptva"));
    f->modTaxTVaDBLCB->setKeyValue(QStringLiteral("0"));
    deschide(f->modplataQ, QStringLiteral("SELECT * FROM modplata"), f->DBLookupComboBox1, QStringLiteral("codmodplata"),
             QStringLiteral("descmodplata"));
    f->DBLookupComboBox1->setKeyValue(QStringLiteral("1"));
    f->dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    f->descrEB->setText(QStringLiteral("FACTURA"));
    f->numeDelegEB->setText(QStringLiteral("Ionescu"));
    f->nuModificaOraCB->setChecked(true);
    // Lines from an earlier call are dropped, so repeated filling doesn't pile them up.
    f->ListView2->clear();
    for (int i = 0; i < produse.size(); ++i) {
        const int r = f->adaugaLinieGoala(QStringLiteral("Produs %1").arg(i + 1));
        f->seteazaTextLinie(r, f->colCantitate, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colUm, QStringLiteral("BUC"));
        f->seteazaTextLinie(r, f->colPretNomenclator, QStringLiteral("10"));
        // The index starts at 0: the first product gets 19, the second 9, the third 19, so ten
        // products give five lines per rate.
        f->seteazaTextLinie(r, f->colCotaTva, i % 2 ? QStringLiteral("9") : QStringLiteral("19"));
        f->seteazaTextLinie(r, f->colFaraTva, QStringLiteral("1"));
        f->seteazaTextLinie(r, f->colIdReper, QString::number(produse.at(i)));
        f->seteazaTextLinie(r, f->colIdGestiune, QString::number(idGestiune));
        f->seteazaTextLinie(r, f->colCodReper, QStringLiteral("P%1").arg(i + 1));
        f->seteazaTextLinie(r, f->colIdReperNir, QStringLiteral("0"));
        f->seteazaTextLinie(r, f->colFaraValidareStoc, QStringLiteral("0"));
    }
    return f;
}

} // namespace facturabench
