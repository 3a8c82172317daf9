#pragma once

#include "platform/formatsettings.h"
#include "platform/ui/form.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QDate;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTcpSocket;
class QWidget;

namespace platform {
class Database;
class Query;
}

namespace platform::net {
class SmtpClient;
}

namespace platform::report {
class Image;
class Label;
}

namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// The helper module every window uses: settings, numbers and dates, series
// numbers, lookups, input checks, temporary tables, the connection check,
// the amount in words and e-mail. A window that is never shown.
//
// Every routine that touches the database runs its own query on the main
// window's connection, so inside a save it joins the caller's transaction.
// Database errors reach the caller as platform::DbError unless a routine says
// otherwise. Texts that are not numbers or dates raise std::invalid_argument
// (the conversion error).
class TutilityFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TutilityFM(QWidget *parent = nullptr);
    ~TutilityFM() override;

    // --- E-mail (utilityEmail.cpp) ---
    bool verificaAdresaEmail(const QString &adresa);
    bool conecteazaSmtpSsl(platform::net::SmtpClient &smtp, const QString &utilizator, const QString &parola);
    bool conecteazaSmtpFaraSsl(platform::net::SmtpClient &smtp, const QString &utilizator, const QString &parola);
    bool trimiteEmail(platform::net::SmtpClient &smtp, int idFirma, const QString &deLaAdresa,
                      const QString &deLaNume, const QString &catre, const QString &cc, const QString &raspunsLa,
                      const QString &subiect, const QString &corp, const QString &utilizator,
                      const QString &parola);
    void deconecteazaSmtp(platform::net::SmtpClient &smtp);

    // --- Members ---
    // The module's own number and date format, with the computer's regional
    // separators as found when the module was created.
    struct SetariFormat : platform::FormatSettings
    {
        QChar separatorMiiRegional;
        QChar separatorZecimalRegional;
    };

    // The database server's moment as last read by citesteDataServer().
    QDateTime dataServer;
    QChar separatorMii = QLatin1Char('.');
    QChar separatorZecimal = QLatin1Char(',');
    SetariFormat setariFormat;
    // Numbers written into XML files: "." before the decimals, no grouping.
    platform::FormatSettings formatNumarXml;
    // Column captions offered by the catalogue import (20 places).
    QStringList coloaneImportNomenclator;
    // Automation identifiers of the office programs, in the order the exports try them.
    QStringList aplicatiiOle;
    // The signature line printed at the foot of documents.
    QString textSubsolDocument;
    // Opens the options window filtered on a word; set by the options window's
    // module. avertizeazaValidareStoc offers it only when it is set.
    std::function<void(const QString &filtru)> deschideSetariFiltrate;

    // --- Server date and time (utility.cpp) ---
    void citesteDataServer();
    QString citesteOraServer();
    bool esteDataCurenta(const QString &data);
    bool esteDocumentInIntervalEditare(int idDoc, int idSetare);

    // --- Options and settings (utility.cpp) ---
    bool citesteSetare(int idSetare);
    QString citesteSetareAlta(int idSetare);
    bool salveazaSetareAlta(const QString &valoare, int idSetare);
    bool esteFirmaNeplatitoareTva();
    int citesteModelFactura();
    QString construiesteLimitaRanduri();
    void avertizeazaValidareStoc();
    void intreabaRepetareAvertizare(int idSetare);

    // While an object of this class lives (one document save, from the click
    // to the reset), the numbered options and the user's exceptions are read
    // once, together, and answered from memory; an option written meanwhile
    // is read again. Outside it every check reads the database.
    class SetariMemorate
    {
    public:
        SetariMemorate();
        ~SetariMemorate();
        SetariMemorate(const SetariMemorate &) = delete;
        SetariMemorate &operator=(const SetariMemorate &) = delete;
    };

    // --- Window catalogue and rights (utilityDrepturi.cpp) ---
    // Every window calls these two on each activation. The first adds the
    // window to the catalogue (ferestre) when it is not there yet, the second
    // answers whether the logged-in user may use it; when not, it tells the
    // user, disables the window's controls, closes its queries and hides it.
    void inregistreazaFereastra(const QString &fereastra, const QString &descriere, const QString &caption,
                                int vizibil, const QString &modul);
    bool verificaDreptFereastra(QWidget *fereastra);
    void dezactiveazaComponenteFereastra(QWidget *fereastra);

    // --- Series and warehouse rights of the user (utilityDrepturi.cpp) ---
    // " AND idgestiune IN ( -1,<id>,...) " of the warehouses whose stock the
    // user may see; never empty, so a user without rows sees no warehouse.
    QString construiesteFiltruGestiuniStoc();
    // " AND <kind column> IN (...) AND <series column> IN (...) " limiting
    // documents to the kinds and roots of the series granted to the user; ""
    // for a user without series rows. The columns are the caller's own names
    // ("d.tipdoc", "d.serie"); anything else raises std::invalid_argument.
    QString construiesteFiltruTipuriSiSerii(const QString &coloanaTip, const QString &coloanaSerie);

    // --- Column layouts of lists, per user and window (utilityDrepturi.cpp) ---
    // The list is keyed by its component name; a width 0 hides a column.
    void initializeazaColoaneLista(platform::ui::ListView *lista, const QString &fereastra);
    void aplicaColoaneLista(platform::ui::ListView *lista, const QString &fereastra);
    // Stores the current widths as the user's and says "Modificare efectuata".
    void salveazaLatimeColoaneLista(platform::ui::ListView *lista, const QString &fereastra);
    void salveazaLatimiColoaneLista(platform::ui::ListView *lista, const QString &fereastra)
    {
        salveazaLatimeColoaneLista(lista, fereastra);
    }
    void salveazaLatimiColoane(platform::ui::ListView *lista, const QString &fereastra)
    {
        salveazaLatimeColoaneLista(lista, fereastra);
    }
    void salveazaColoaneLista(platform::ui::ListView *lista, const QString &fereastra)
    {
        salveazaLatimeColoaneLista(lista, fereastra);
    }

    // --- Connection check (utility.cpp) ---
    void verificaConexiunea();

    // --- Numbers (utilityNumere.cpp) ---
    double textInNumar(const QString &text);
    double textInNumarFaraSeparator(const QString &text, const QString &separator);
    QString formateazaNumar(const QString &text, int zecimale);
    // The value with exactly that many decimals (halves away from zero, at 15
    // significant digits), grouped by thousands in the program-wide format.
    static QString formateazaValoare(double valoare, int zecimale);
    double rotunjesteValoare(double valoare, int zecimale);
    double calculeazaValoareFaraTva(const QString &cantitate, const QString &pret, const QString &cotaTva,
                                    const QString &pretFaraTva);
    double calculeazaValoareCuTva(const QString &cantitate, const QString &pret, const QString &cotaTva,
                                  const QString &pretFaraTva);
    QString calculeazaPretCuTva(const QString &valoare, const QString &procent);
    QString calculeazaPretCuTvaZecimale(const QString &valoare, const QString &procent, int zecimale);
    QString calculeazaPretFaraTva(const QString &valoare, const QString &procent);
    QString calculeazaPretFaraTvaZecimale(const QString &valoare, const QString &procent, int zecimale);
    QString calculeazaPretReferinta(const QString &pret, const QString &cantitatePachet,
                                    const QString &cantitateReferinta);
    QString insereazaSpatiuDupaMoneda(const QString &moneda, const QString &text);

    // --- Texts and codes (utilityNumere.cpp) ---
    QString eliminaSpatii(const QString &text);
    QString codNumericFirma(const QString &codFiscal);
    QString codificaTextXml(const QString &text);
    QString curataNumeFisier(const QString &text);
    QString compuneTextSubsolDocument(const QString &sufix);

    // --- Dates (utilityDate.cpp) ---
    QString convertesteDataPentruSql(const QString &data);
    // An invalid QDateTime (the zero date) when the text is not a date.
    QDateTime adaugaZileLaData(int zile, const QString &data);
    int calculeazaZileIntreDate(const QString &dataA, const QString &dataB);
    QString formeazaTextDataLivrare(const QString &data, const QString &ora, bool afiseaza);

    // --- Document series (utilitySerii.cpp) ---
    // Inside a transaction the series row stays locked until the caller commits,
    // so two computers saving at once never get the same number.
    void citesteUrmatorulNumarSerie(int idSerie, QString &radacina, int &numar);
    void actualizeazaNumarAjunsSerie(const QString &data, int idSerie, int numar);
    // The same on a connection of the caller's (e.g. one of another thread).
    static void citesteUrmatorulNumarSerie(platform::Database &bd, int idSerie, QString &radacina, int &numar);
    static void actualizeazaNumarAjunsSerie(platform::Database &bd, const QString &data, int idSerie, int numar);
    void salveazaNumarChitanta(int idSerie, int numar);
    bool existaSerieChitantaInAn(const QString &data);
    bool verificaSerieInGestiune(int idSerie, int idGestiune, bool verifica);
    void adaugaSerieLaGestiune(int idSerie, int idGestiune);
    int citesteCasieriaSeriei(int idSerie);

    // --- Generic readers (utilityCautari.cpp) ---
    QString citesteValoareCamp(const QString &tabela, const QString &coloana, const QString &coloanaCheie,
                               const QString &valoareCheie);
    QString citesteValoareCampDouaChei(const QString &tabela, const QString &coloana, const QString &coloanaCheie1,
                                       const QString &valoareCheie1, const QString &coloanaCheie2,
                                       const QString &valoareCheie2);
    QString citesteCampTextPeBucati(const QString &tabela, const QString &coloana, const QString &coloanaCheie,
                                    const QString &valoareCheie);
    QString citesteCampTextLung(const QString &tabela, const QString &coloana, const QString &coloanaCheie,
                                const QString &valoareCheie);
    int numaraRanduriTabela(const QString &tabela);
    bool areDocumentMaiMulteGestiuni(const QString &tabela, int idDoc);

    // --- Issuer and partners (utilityCautari.cpp) ---
    QString citesteCapitalSocial();
    QString citesteMesajFirma(int idFirma);
    QString citesteMesajCumparator(int idFirma);
    void incarcaMesajEmitentInMemo(QPlainTextEdit *memo, const QString &tipDoc);
    void incarcaMesajFirmaInMemo(QPlainTextEdit *memo, const QString &mesaj, int idFirma);
    bool existaFirmeCuZona();
    void asociazaDelegatFirma(int idDelegat, int idFirma);
    void completeazaUltimaExpediereFirma(int idFirma, QLineEdit *numeDelegat, QLineEdit *serieBi, QLineEdit *numarBi,
                                         platform::ui::LookupCombo *mijlocTransport, QLineEdit *numarTransport);

    // --- Products and warehouses (utilityCautari.cpp) ---
    QString citesteDenumireReperRo(const QString &idReper);
    QString citesteCodBareProdus(const QString &idReper);
    bool esteDenumireReperUnica(const QString &denumire);
    bool esteCodReperUnic(const QString &cod, int idReper);
    bool existaObservatiiProduse();
    bool existaTraduceriProduse();
    void copiazaTraduceriLinie(const QString &tabela, int idLinie, int idReper);
    bool esteProdusFaraDiscount(const QString &idReper, int pozitie, bool avertizeaza);
    double citestePretGestiune(int idReper, int idGestiune, int &faraTva, QString &codValuta);
    QString citesteDenumireGestiune(int idGestiune);
    int numaraLiniiLivrare();
    bool verificaPretPesteAchizitie(const QString &idGestiune, const QString &idReper, const QString &idLinieNir,
                                    const QString &pret, bool pretFaraTva);

    // --- Deliveries: stock, last sale price, customer orders, imports (utilityLivrari.cpp) ---
    // The product's quantity in the warehouse up to the date (0 without movements).
    double stocLaData(int idReper, int idGestiune, const QDate &data);
    // The price of the newest delivery line of the product to the partner,
    // newest date then newest document first (0 when none); faraTva is 1 when
    // that price is without VAT.
    double citesteUltimulPretVanzare(int idReper, int idFirma, int &faraTva);
    // Lists the documents already issued to the buyer with the product for the
    // same customer order and asks whether to add it once more; true when the
    // line may be added. Empty arguments pass without a question.
    bool verificaComandaDejaLivrata(const QString &nrComanda, const QString &idReper, const QString &idFirma);
    // The number of a document that other documents were generated from
    // (empty when none), and the numbers of those documents.
    QString citesteNumarDocumentImportat(int idDoc);
    QStringList citesteNumereDocumenteGenerate(int idDoc);
    // A number in the general text form: up to 15 significant digits, no
    // thousands separator, the decimal separator in force.
    QString formateazaNumarGeneral(double valoare);

    // --- VAT rates, bonuses and discount coefficients (utilityCautari.cpp) ---
    bool esteCotaTvaValabila(const QString &cotaTva, const QString &data);
    int citesteIdCotaTva(const QString &cotaTva);
    double citesteCotaTva(int idCotaTva);
    double citesteCotaTvaImplicita();
    bool citesteBonusCantitate(const QString &data, int idReper, int idFirma, double &bonusCantitate,
                               double &marjaCantitate);
    double calculeazaCantitateFaraBonus(const QString &data, int idReper, int idFirma);
    QString citesteCoeficientAplicabil(int idReper, int idFirma, int idGestiune);
    QString citesteProcentCoeficient(const QString &idCoeficient);
    QString citesteDescriereCoeficient(const QString &idCoeficient);

    // --- Loyalty cards and cash-register payment modes (utilityCautari.cpp) ---
    bool folosesteCarduriFidelitate();
    // A raffle runs at the date (dd.mm.yyyy) for a sale of that value with VAT.
    bool existaTombolaActiva(const QString &data, double valoareVanzare);
    void aplicaCardFidelitate(const QString &card, QLineEdit *discount, QLineEdit *valoareCumparaturi,
                              QLabel *titular);
    int citesteCodModPlataCasa(int idModel, const QString &modPlata);
    int citesteIdModPlataCasa(int idModel, const QString &modPlata);
    void seteazaModPlataNumerar(platform::ui::LookupCombo *modPlata1, platform::ui::LookupCombo *modPlata2,
                                platform::ui::LookupCombo *modPlata3, int idModel);

    // --- Documents and invoices (utilityDocumente.cpp) ---
    QString citesteNumarDocument(int idDoc);
    QString citesteDataDocument(int idDoc);
    QString citesteGestiuneDocument(int idDoc);
    QString citesteMonedaDocument(int idDoc);
    int citesteZecimalePretDocument(int idDoc);
    int citesteZecimalePretFactura(int idFactura);
    QString citesteMonedaFactura(int idFactura);
    QString citesteMonedaFacturaDupaNumar(const QString &numarFactura, int idFirma);
    void citesteTotaluriFactura(QString &valoare, QString &tva, QString &total, QString &acciza, int idFactura);
    void citesteTotaluriFacturaComplete(int idFactura, QString &valoare, QString &tva, QString &total,
                                        QString &acciza, QString &valoareEchivalent, QString &tvaEchivalent);
    QString citesteNumarTransport(int idDoc);
    int cautaFacturaDupaNumarSiData(const QString &numarFactura, const QString &data, int idFirma,
                                    QLabel *eticheta);
    void recalculeazaTotaluriTva(int idFactura);
    void salveazaFacturiPePagina(int idFactura, bool nivel1, bool nivel2);

    // --- Payments, receipts and blank documents (utilityDocumente.cpp) ---
    void adaugaPlataFactura(int idFactura, int idPlata, double valoare);
    void adaugaPlataFacturaValuta(int idFactura, int idPlata, double valoare, double curs,
                                  const QString &monedaAlternativa, const QString &echivalent);
    int salveazaChitanta(int idFactura, const QString &numarChitanta, const QString &data, int idFirma,
                         const QString &reprezentand, const QString &valoare, const QString &serie,
                         const QString &numar, int marcaAranjare, const QString &codValuta, const QString &curs,
                         const QString &alteDate);
    bool existaPlataPentruFactura(int codModPlata, const QString &numarDocPlata, const QString &numarFactura,
                                  const QString &dataFacturaSql, int idFirma);
    bool existaIncasareCuDocument(const QString &numarDoc, const QString &data);
    void stergeIncasareDocument(const QString &numarDoc, const QString &dataDoc, int idPlata);
    double calculeazaSoldFirma(int idFirma, const QString &codValuta);
    int citesteLimitaCreditare(int idFirma, const QString &codValuta);
    QString formeazaTextRestDePlata(int idFirma);
    void inregistreazaDocumentBlanco(const QString &tipDoc, const QString &numarDoc, const QString &alteDate,
                                     bool a5, int idEmiContBanca);
    void stergeDocumentBlanco(const QString &numarDoc);

    // --- Payment documents and their applications (utilityPlati.cpp) ---
    // One row of plati as a writer gives it; NULL variants are written as NULL.
    struct RandPlata
    {
        int idOperatiune = 1;         // 1 collection, 2 payment
        int codModPlata = 0;
        QString nrDocPlata;
        QString dataSql;              // "yyyy-m-d"
        double valoare = 0;
        QString codValuta;
        QVariant cursSchimb;
        QString observatii;
        QVariant idFirma;
        QVariant idDoc;
        QVariant idCasierie;
        QVariant idEmiContBanca;
        QVariant idLogBonFiscal;
        QVariant denumireModPlataBf;
        QString utilizator;
        QString calculator;
    };
    // The writers on a connection of the caller's, inside its transaction;
    // they show nothing and raise platform::DbError.
    static int insereazaPlata(platform::Database &bd, const RandPlata &plata);
    static void adaugaPlataFactura(platform::Database &bd, int idFactura, int idPlata, double valoare);
    static void adaugaPlataFacturaValuta(platform::Database &bd, int idFactura, int idPlata, double valoare,
                                         double curs, const QString &monedaAlternativa, double echivalent);
    // The legal cash limit of one document (option 77): true when the amount
    // stays within it or the user chooses to go on.
    bool verificaLimitaNumerar(double suma);
    // Sets (true) or clears the collected mark of an invoice, on its own.
    void marcheazaFacturaIncasata(bool incasata, int idFactura);
    // The open-invoice list: "Factura", "idfactura", "Data", "Valoare document",
    // "De incasat", "Moneda", "Scadenta", "Se achita" and three spare cells.
    static QStringList coloaneFacturiNeincasate();
    void incarcaFacturiEmiseNeincasate(platform::ui::ListView *lista, int idFirma, bool inclusivMarcate);
    void incarcaFacturiPrimiteNeachitate(platform::ui::ListView *lista, int idFirma, bool inclusivMarcate);
    // The payment state of an invoice from what was applied to it.
    static QString starePlataFactura(bool arePlati, double aplicat, double total, bool emisa);

    // --- Key filters and input checks (utilityInterfata.cpp) ---
    void filtreazaTastaNumarZecimal(QChar &tasta);
    bool filtreazaTastaNumarIntreg(QChar &tasta);
    void filtreazaTastaCifreLitere(QChar &tasta);
    void golesteCampCuZero(QLineEdit *camp);
    bool verificaMemoCompletat(QPlainTextEdit *memo);
    bool verificaIban(const QString &iban);

    // --- Menus, colours and list views (utilityInterfata.cpp) ---
    void afiseazaMeniuContextual(QMenu *meniu, QWidget *control);
    int calculeazaMargineDreaptaEcran(QWidget *control);
    int calculeazaMargineSusEcran(QWidget *control);
    QColor alegeCuloareFundal(bool areFocus);
    void coloreazaPerecheCampuri(QWidget *anterior, QWidget *curent);
    // The captions of the window's ticked boxes and chosen buttons in bold,
    // the others in the normal weight.
    void evidentiazaOptiuniBifate(QWidget *fereastra);
    // Shows (value 1) or hides the document registers' delete and correction
    // commands with the separator before each: those named by their captions
    // and any action carrying the property "stergereDocument" = true.
    void afiseazaMeniuriStergereDocumente(int idSetare, int valoare);
    // Option 7 shows the main window's "Preluare documente emise pe teren" and
    // any of its actions carrying the property "documenteTeren" = true.
    void afiseazaMeniuriDocumenteTeren();
    void adaugaRandGol(platform::ui::ListView *lista);
    int numaraElementeBifate(platform::ui::ListView *lista);
    void afiseazaPozitieInDocument(platform::ui::ListView *lista, QLabel *eticheta);
    // The number of items left.
    int stergeElementSelectat(platform::ui::ListView *lista);
    void adaugaColoanaImport(platform::ui::ListView *sursa, platform::ui::ListView *destinatie);

    // --- Grids and datasets (utilityInterfata.cpp) ---
    void ordoneazaDupaColoana(platform::Query *setDate, const QString &textSql, const QString &camp);
    void ordoneazaGridDupaColoana(platform::Query *setDate, const QString &textSql, platform::ui::DbGrid *grid,
                                  int coloana);
    void cautaInSetDate(platform::Query *setDate, const QString &camp, const QString &valoare, bool exact);
    void cautaInSetDateDupaCampuri(platform::Query *setDate, const QString &campuri, const QStringList &valori,
                                   int numarCampuri, bool exact = false);

    // --- Files, web pages and network (utilityInterfata.cpp) ---
    // Handles are POSIX file descriptors, -1 on failure; the caller closes them.
    int creeazaFisier(const QString &cale);
    int deschideSauCreeazaFisier(const QString &cale);
    int scrieLaSfarsitFisier(int fisier, const QString &text);
    void adaugaTextInFisier(const QString &text, int fisier);
    bool verificaExistentaFisier(const QString &cale);
    QString citesteAdresaIpLocala();
    // Both return at once; the page is fetched by the browser window afterwards.
    void deschidePaginaWeb(const QString &adresa);
    void incarcaPaginaWeb(const QString &adresa, bool vizibil);
    // Hides the browser window and opens the address or file in the desktop's own program.
    void deschideAdresaWeb(const QString &adresa);

    // --- Tax authority connector, tokens and tariff codes (utilityAnaf.cpp) ---
    // The one TCP client of the connector probe; a successful probe leaves
    // its connection open until the next probe, start or stop.
    QTcpSocket *IdTCPClient1 = nullptr;
    // True when host:port takes a connection within 5000 ms; else, with
    // showMessages, tells the user to start the connector.
    bool verificaConectorPornit(const QString &host, int port, bool showMessages);
    void deconecteazaClientConector();
    // 0 after warning that the service's token expires soon, 1 otherwise.
    int verificaExpirareTokenAnaf(const QString &serviciu);
    // 1 (after the warning, with showMessage) when the service has no active token, 0 otherwise.
    int verificaTokenAnafActiv(const QString &serviciu, bool showMessage);
    // The product's tariff code: id, code and description, all "" when it has none.
    void citesteCodTaricProdus(int idReper, QString &id, QString &cod, QString &denumire);
    // Appends the UIT and the transport data of the e-transport declaration
    // registered under `uit` to the observations of every document and invoice
    // it covers (option 190); the empty text, or the error text.
    QString scrieDateETransportPeDocument(const QString &uit, bool cuMesaje);

    // --- Printed documents (utilityRaport.cpp) ---
    void afiseazaNumeSiCnpAngajat(platform::report::Label *nume, platform::report::Label *cnp, int idAngajat);
    void completeazaLiniiPunctate(platform::report::Label *eticheta1, platform::report::Label *eticheta2);
    void completeazaLinieRaport3Facturi(platform::report::Label *numarCurent, platform::report::Label *denumire,
                                        platform::report::Label *um, platform::report::Label *cantitate,
                                        platform::report::Label *pretUnitar, platform::report::Label *valoare,
                                        platform::report::Label *tva, const QString &textNumarCurent,
                                        const QString &textDenumire, const QString &textUm,
                                        const QString &textCantitate, const QString &textPretUnitar,
                                        const QString &textValoare, const QString &textTva);
    void incarcaImagineStanga(platform::report::Image *imagine);
    void incarcaImagineStangaCuInaltime(platform::report::Image *imagine, int inaltime);

    // --- Lists from the database (utilityListe.cpp) ---
    void incarcaGestiuniInLista(platform::ui::ListView *lista);
    void incarcaGestiuniStocInLista(platform::ui::ListView *lista);
    void incarcaGestiuniActiveLaData(platform::ui::ListView *lista, const QString &data);
    void incarcaGrupeProduseInLista(platform::ui::ListView *lista);
    void incarcaListaCampuri(platform::ui::ListView *lista, const QString &textSql, int numarColoane);
    void incarcaListaFirme(platform::ui::ListView *lista, const QString &textSql);
    void incarcaListaJudete(platform::ui::ListView *lista, const QString &textSql);
    void incarcaListaZone(platform::ui::ListView *lista, const QString &textSql);
    void incarcaListaAngajati(platform::ui::ListView *lista, const QString &textSql);
    void incarcaCasieriiRaportGestiune(platform::ui::ListView *lista, int idRaport);
    void incarcaGestiuniRaportGestiune(platform::ui::ListView *lista, int idRaport);
    void incarcaModuriPlataRaportGestiune(platform::ui::ListView *lista, int idRaport);

    // --- Temporary tables and saved lists (utilityListe.cpp) ---
    void stergeTabelaTemporara(const QString &tabela);
    void salveazaListaInTemporara(const QString &nume, platform::ui::ListView *lista);
    void refaceListaDinTemporara(const QString &nume, platform::ui::ListView *lista);
    void ordoneazaListaDupaColoana(int coloana, platform::ui::ListView *lista);

private:
    platform::Database &bd();
    // valoarecurenta of a numbered option (0 when missing), from memory inside
    // SetariMemorate.
    int valoareSetare(int idSetare);
    void scrieSetare(int idSetare, int valoare);
    void incarcaSetari();

    int m_nivelMemorare = 0;
    bool m_setariIncarcate = false;
    QHash<int, int> m_valoriSetari;
    QHash<int, bool> m_exceptiiSetari;

    // Sets the process-wide date separator "." and short date format "dd.mm.yyyy".
    static void seteazaFormatData();
    // Reads "d.m.yyyy" (leading zeros optional); throws std::invalid_argument.
    static QDate citesteData(const QString &text);
    // Reads a number written with that decimal separator; throws std::invalid_argument.
    static double citesteNumar(const QString &text, QChar separatorZecimal);
    // The number taken to 15 significant digits, then rounded to the decimals
    // (halves away from zero), grouped by thousands when a separator is given.
    static QString scrieNumar(double valoare, int zecimale, QChar separatorMii, QChar separatorZecimal);
    // True when the number has no decimals at 15 significant digits.
    static bool esteIntreg(double valoare);
    // A key value that reads as a whole number is bound as a number, any other as text.
    static QVariant valoareCheie(const QString &valoare);
    // A number bound with its 15 significant digits (8.1, not 8.0999999999999996).
    static QVariant numarSql(double valoare);

    void incarcaFacturiDeAchitat(platform::ui::ListView *lista, int idFirma, bool inclusivMarcate, bool emise);

    // Last column sorted by ordoneazaListaDupaColoana, one for every list; -1 after a descending sort.
    int coloanaOrdonataLista = -1;
    QString adresaIpLocala;
};

// The helper module, created on first use.
TutilityFM *utilityFM();

// The amount (a number text in the company's separators) in Romanian words run
// together, followed by the currency code and, for a fraction, "si", the
// fraction in words and the subunit. Leaves the process-wide separators "." and ",".
QString transformaSumaInLitere(const QString &suma, const QString &moneda);
