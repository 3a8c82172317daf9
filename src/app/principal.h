#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QToolButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The main window: company selection, the one company connection and the
// session of the logged-in user. Other windows read and write its members.
//
// The window is split by concern: principal.cpp (companies, connection
// parameters, members), principalSesiune.cpp (LogON, LogOFF, automatic login,
// session set-up, numbered options) and principalMeniu.cpp (the main menu).
class TprincipalFM : public QMainWindow
{
    Q_OBJECT

public:
    explicit TprincipalFM(QWidget *parent = nullptr);
    ~TprincipalFM() override;

    // The one connection to the selected company's database.
    platform::Database facturareDB;

    QComboBox *bazaCB = nullptr;
    // The selected company's name, beside its code (from its data source).
    QLabel *denumireFirmaLL = nullptr;

    // Session of the logged-in user.
    bool esteConectat = false;
    QString numeUtilizator;
    int idAngajatUtilizator = 0;
    int nivelDrept = 2;
    QString filtruSeriiUtilizator;
    QString filtruGestiuniUtilizator;
    QString filtruGestiuniStocUtilizator;
    QString numeBazaDate;

    // Number separators and the issuing company's texts.
    QChar separatorMii = QLatin1Char('.');
    QChar separatorZecimal = QLatin1Char(',');
    QString textSeparatorZecimal = QStringLiteral(",");
    QString denumireEmitent;
    QString codFiscalEmitent;
    QString nrRegComEmitent;
    QString adresaEmitent;
    QString judetEmitent;
    QString capitalSocialEmitent;

    // Cash register of this computer.
    platform::Query *casaMarcatCurentaQ = nullptr;
    int idModelCasaMarcatCurenta = -1;
    platform::ui::LookupCombo *casaMarcatCurentaDBLCB = nullptr;
    QLabel *casaMarcatCurentaLL = nullptr;

    bool registruBancaActiv = false;
    bool &registreBancaActive = registruBancaActiv;
    bool cuCoduriDeBare = false;
    int culoareRandAlternativ = 0xD2D2D2;
    int &culoareRandAlternant = culoareRandAlternativ;
    int &culoareLiniiAlternate = culoareRandAlternativ;

    // The accounting program's dBase data source and a statement on it; both
    // stay closed until an export opens them.
    platform::Database sagaDB{QStringLiteral("sagaDB")};
    platform::Query *sagaQ = nullptr;

    // Copies of the numbered options, loaded after login and after the options window saves.
    int optiune1 = 0;
    int optiune2 = 0;
    int optiune3 = 0;
    int optiune4 = 0;
    int optiune5 = 0;
    int optiune7 = 0;
    int optiune8 = 0;
    int optiune22 = 0;
    int optiune27 = 0;
    int optiune29 = 0;
    int optiune33 = 0;
    int optiune45 = 0;
    int optiune60 = 0;
    int optiune68 = 0;
    int optiune69 = 0;
    int optiune70 = 0;
    int optiune71 = 0;
    int optiune72 = 0;
    int optiune73 = 0;
    int optiune74 = 0;
    int optiune75 = 0;
    int optiune76 = 0;
    int optiune80 = 0;
    int optiune81 = 0;
    int optiune84 = 0;
    int optiune85 = 0;
    int optiune86 = 0;
    int optiune87 = 0;
    int optiune89 = 0;
    int optiune91 = 0;
    int optiune92 = 0;
    int optiune93 = 0;
    int optiune95 = 0;
    int optiune96 = 0;
    int optiune97 = 0;
    int optiune98 = 0;
    int optiune99 = 0;
    int optiune100 = 0;
    int optiune101 = 0;
    int optiune102 = 0;
    int optiune103 = 0;
    int optiune105 = 0;
    int optiune106 = 0;
    int optiune107 = 0;
    int optiune109 = 0;
    int optiune110 = 0;
    int optiune111 = 0;
    int optiune112 = 0;
    int optiune113 = 0;
    int optiune116 = 0;
    int optiune117 = 0;
    int optiune119 = 0;
    int optiune120 = 0;
    int optiune121 = 0;
    int optiune122 = 0;
    int optiune123 = 0;
    int optiune124 = 0;
    int optiune127 = 0;
    int optiune129 = 0;
    int optiune131 = 0;
    int optiune132 = 0;
    int optiune133 = 0;
    int optiune134 = 0;
    int optiune135 = 0;
    int optiune136 = 0;
    int optiune137 = 0;
    int optiune138 = 0;
    int optiune140 = 0;
    int optiune141 = 0;
    int optiune142 = 0;
    int optiune143 = 0;
    int optiune144 = 0;
    int optiune145 = 0;
    int optiune146 = 0;
    int optiune147 = 0;
    int optiune149 = 0;
    int optiune150 = 0;
    int optiune151 = 0;
    int optiune152 = 0;
    int optiune153 = 0;
    int optiune154 = 0;
    int optiune155 = 0;
    int optiune156 = 0;
    int optiune157 = 0;
    int optiune158 = 0;
    int optiune159 = 0;
    int optiune160 = 0;
    int optiune161 = 0;
    int optiune162 = 0;
    int optiune163 = 0;
    int optiune164 = 0;
    int optiune165 = 0;
    int optiune167 = 0;
    int optiune168 = 0;
    int optiune169 = 0;
    int optiune171 = 0;
    int optiune172 = 0;
    int optiune173 = 0;
    int optiune174 = 0;
    int optiune175 = 0;
    int optiune176 = 0;
    int optiune177 = 0;
    int optiune178 = 0;
    int optiune179 = 0;
    int optiune180 = 0;
    int optiune181 = 0;
    int optiune182 = 0;
    int optiune183 = 0;
    int optiune184 = 0;
    int optiune185 = 0;
    int optiune186 = 0;
    int optiune188 = 0;
    int optiune189 = 0;
    int optiune190 = 0;

    // Options 46 (currency groups per product) and 72 decide menu entries;
    // they are read with the others.
    int optiune46 = 0;

    // The server's date and time, read at login.
    QDateTime momentServerLaLogare;

    // The id this connection last drew from the sequence.
    int valoareCurentaSecventa(const QString &numeSecventa);
    // The computer's name; "" when it cannot be read.
    QString numeCalculator();

    // --- Companies and connection parameters (principal.cpp) ---
    // Company codes of this computer with the data source of each: the data
    // sources named "db" + digits + "PGSQLDSN" (or "PGSQLDSN_IP", the network
    // variant, used only when the plain one is missing).
    static QList<QPair<QString, QString>> firmeleCalculatorului();
    // Fills bazaCB again and prepares the parameters of the selected company.
    void incarcaFirme();
    // Prepares the connection parameters of the company in bazaCB.
    void bazaCBChange();
    QString sursaDateFirma() const;
    // Server name of the selected company's data source.
    QString numeServer() const;

    // --- Session (principalSesiune.cpp) ---
    void Logon1Click();
    void Logoff1Click();
    // With "conexiune.txt" in the working directory: logs in with the company
    // and user of the configuration (the password comes from the PostgreSQL
    // password file). Returns true when a session is open afterwards.
    bool conecteazaAutomat();
    // Copies the numbered options into the option members (at login and after
    // the options window saves; option 5 only at login).
    void incarcaOptiuni(bool laLogare = false);
    // True when the company database has its issuing company (the first-run
    // setup has been done).
    bool esteFirmaConfigurata();
    void casaMarcatCurentaQDataChange();

    // --- Main menu (principalMeniu.cpp) ---
    // How a command shows its window.
    enum class Afisare { ModalAscundePrincipal, ModalPrincipalVizibil, Nemodal };
    // Wires a command to its window; until then the command stays disabled.
    // `inainte` sets the window's mode fields before showing (false stops the
    // command), `dupa` runs when a modal window has closed.
    void leagaComanda(const QString &comanda, std::function<QDialog *()> fereastra,
                      std::function<bool()> inainte = {}, std::function<void()> dupa = {});
    bool esteComandaLegata(const QString &comanda) const { return m_legaturi.contains(comanda); }
    // Runs a command by its name (the component name of its menu entry).
    void executaComanda(const QString &comanda);
    // The menu entry of that component name; nullptr when there is none.
    QAction *actiune(const QString &componenta) const;
    QMenu *meniu(const QString &componenta) const;
    // Shows, hides, enables and disables the entries by session, right level and options.
    void aplicaVizibilitateMeniu();

    // Named handlers of menu entries and buttons.
    void StabilestesiconfigureazaincadrareainformulartipizatdeFACTURA1Click();
    void Preluarenomenclatorproduse1Click();
    void NomenclatorGestiuni1Click();
    void Gestiuni1Click();
    void locatiiInGestiuneClick();
    void StocuricantitativelaniveldeGESTIUNE1Click();
    void STOCURI1Click();
    void Alertastocuri1Click();
    void Situatiestocuripefurnizori1Click();
    void IntocmesteNIR1Click();
    void PreluareNIRemispeTEREN1Click();
    void Plati1Click();
    void MARFAINTRATA1Click();
    void situatieLOTMIClick();
    void Situatievanzaripeperioade2Click();
    void Factura1Click();
    void p_fmBBClick();
    void N24Click();
    void VizualizareAnulareFacturafaraavizeFactServiciietc1Click();
    void v_fsBBClick();
    void VizualizareFacturapebazadeavizeFactMarfaetc1Click();
    void v_fmBBClick();
    void VizualizareOFERTE1Click();
    void Listafacturi1Click();
    void ListaFacturicudiscount1Click();
    void VizualizareAnulareDocumenteBlanco1Click();
    void Coeficienti1Click();
    void Situatiavanzarilorpebazafacturilorsauavizeloremise1Click();
    void CalculADAOSFacturiAvizeMarfaLivrata1Click();
    void VizualizareChitante1Click();
    void SituatgieAVIZENEFACTURATECUSTODII1Click();
    void Situatievanzaripeperioade1Click();
    void Statiticacumararivanzaripeperi1Click();
    void PreluareavizeClick();
    void p_avBBClick();
    void Avizeemisepeteren1Click();
    void Facturiintrate1Click();
    void VizualizareNIR2Click();
    void EmiteBonconsum1Click();
    void PreluareBonConsum1Click();
    void VizualizareBonConsum1Click();
    void NomenclatorLucrariComenzi1Click();
    void EmitePVCUSTODIE1Click();
    void VizualizareCUSTOII1Click();
    void IntocmesteFisadeInventar1Click();
    void VizualizareFisadeInventar1Click();
    void ProcesVerbalmodificarepret1Click();
    void ProcesVerbalmodificarepretemispeTEREN1Click();
    void VizualizareAnulareProcesVerbalmodificarepret1Click();
    void emitebonfiscal1Click();
    void AsociereProduseDepartamente1Click();
    void Situatieproduseserviciilivratepebazabonurilorfiscaleemise1Click();
    void VizualizareSituatii1Click();
    void Obtinere1Click();
    void Preluare2Click();
    void VizualizareStergere1Click();
    void Definire1Click();
    void Preluarecomenzi1Click();
    void Situatiecomenzi1Click();
    void Generarecomanda1Click();
    void DESCHIDECOMANDA1Click();
    void Marketplace1Click();
    void EDInetAsociereCorectieinformatiispecificereperEANcodprodusfurnizorbeneficiarcodvamal1Click();
    void Declaratia3941Click();
    void DefinireAUTO1Click();
    void DefinireLocalitati1Click();
    void Definirestrazicolectaredinlocalitati1Click();
    void AsociereAutoAngajati1Click();
    void DefinireFirmePuncteColectare1Click();
    void Definiretraseupunctecolectare1Click();
    void Genereazanumeredocumente1Click();
    // The "Emite Factura" button: automatic login first, then the invoice command.
    void emiteFacturaBBClick();

    // Buttons of the main window.
    QToolButton *emiteFacturaBB = nullptr;
    QToolButton *p_fmBB = nullptr;
    QToolButton *p_avBB = nullptr;
    QToolButton *v_fsBB = nullptr;
    QToolButton *v_fmBB = nullptr;
    QToolButton *avizeEmiseBB = nullptr;
    QLabel *versiuneLL = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Session steps (principalSesiune.cpp).
    enum class RezultatConectare { Sesiune, Esec, AutentificareEsuata, AutentificareAdministrator };
    RezultatConectare conecteaza(const QString &utilizator, const QString &parola, QString *administratorNou);
    void pregatesteSesiunea(const QString &utilizator);
    void incarcaDrepturiUtilizator();
    void incarcaDateEmitent();
    void construiesteFiltre();
    void actualizeazaTitlul();
    void deschideCasaMarcatCurenta();
    void reseteazaSesiunea();
    void calculeazaRegistruBanca();

    // Main menu (principalMeniu.cpp).
    void construiesteMeniul();
    QWidget *construiesteButoanele(QWidget *parinte);

    struct Legatura
    {
        std::function<QDialog *()> fereastra;
        std::function<bool()> inainte;
        std::function<void()> dupa;
    };
    QHash<QString, Legatura> m_legaturi;
    QHash<QString, Afisare> m_afisare;     // by command
    QHash<QString, QAction *> m_actiuni;   // by component name
    QHash<QString, QString> m_comenzi;     // component name -> command
    QHash<QString, int> m_reguli;          // component name -> visibility rule
    QHash<QString, QMenu *> m_meniuri;     // by component name
    QString m_numeAngajat;
    bool m_afisatPrimaData = false;
};

// The main window, created on first use.
TprincipalFM *principalFM();
