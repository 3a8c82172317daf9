#pragma once

#include <QString>

namespace platform::report {
class Label;
class ReportForm;
}
namespace platform::sheet {
class Command;
class Variant;
}

// The issuing company as printed documents show it: its identity block and
// the bank accounts printed on documents.
class TtiparireEmitent
{
public:
    // "\r\n Emitent : " name, "\r\n CUI     : " fiscal code, "\r\n Nr. R.C.: "
    // trade-register number, "\r\n Adresa  : " address, "\r\n Judet   : " county
    // name and "\r\n Capital social : " the share capital, or "-" when it is empty.
    static QString compuneTextEmitent();

    // The statement of the issuing company's accounts with their banks that are
    // open at :pdata (bound by the caller) or, without a date, today; only those
    // marked for printing when asked; in their printing order.
    static QString construiesteSelectConturiEmitent(bool cuData, bool doarTiparite);

    // The issuer block of a stock document's report form, by the labels'
    // names: emitentQRL, emCifQRL, emNrRegQRL, emJudetQRL, emAdrQRL, emCsQRL
    // ("-" for an empty capital), the first printed account open today in
    // emBancaQRL and emContQRL, the second and third as lines of QRMemo4.
    static void completeazaEmitentRaport(platform::report::ReportForm *formular);
    // The same on the live transfer note, consumption note and multi-warehouse
    // consumption note forms; nothing when the form is not being printed.
    static void completeazaEmitentBonTransfer();
    static void completeazaEmitentBonConsum();
    static void completeazaEmitentBonConsumMultiGestiune();
    // The price-change report: accounts that have also started, the work
    // point (punctdelucru.txt of the working directory) in QRMemo4, then the
    // second and third accounts as two lines each.
    static void completeazaEmitentModificarePret();
    static void completeazaModificarePret(platform::report::ReportForm *formular);
    // Name, fiscal code, register number, address and county into the labels given.
    static void completeazaCampuriEmitent(platform::report::Label *nume, platform::report::Label *codFiscal,
                                          platform::report::Label *nrRegCom, platform::report::Label *adresa,
                                          platform::report::Label *judet);

    // "Seria <series> nr. <number>", or "Seria nr. <nrdoc>" without a series;
    // the transport code as "UIT : <code>" or "".
    static void compuneSerieNumarDocument(int idDoc, QString &serieNumar, QString &uit);
    static void compuneSerieNumarFactura(int idFactura, QString &serieNumar);
    // The issuer's name, fiscal code and register number in three rows of
    // the column from row `rand`; answers the row the export goes on at,
    // one empty row below them.
    static int scrieAntetEmitentExcel(const platform::sheet::Command &comandaRange,
                                      const platform::sheet::Command &comandaValue,
                                      const platform::sheet::Variant &foaie, int codColoana, int rand);
    // Option 2 (stock keeping) as stored, without the user's exception.
    static bool citesteOptiuneGestiuneStoc();
};
