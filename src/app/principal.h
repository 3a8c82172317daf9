#pragma once

#include "platform/db/database.h"

#include <QMainWindow>
#include <QString>

class QComboBox;

namespace platform {
class Query;
}

// The main window: company selection, the one company connection and the
// session of the logged-in user. Other windows read and write its members.
class TprincipalFM : public QMainWindow
{
    Q_OBJECT

public:
    explicit TprincipalFM(QWidget *parent = nullptr);
    ~TprincipalFM() override;

    // The one connection to the selected company's database.
    platform::Database facturareDB;

    QComboBox *bazaCB = nullptr;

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

    bool registruBancaActiv = false;
    bool cuCoduriDeBare = false;
    int culoareRandAlternativ = 0xD2D2D2;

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

    // The id this connection last drew from the sequence.
    int valoareCurentaSecventa(const QString &numeSecventa);
    // The computer's name; "" when it cannot be read.
    QString numeCalculator();
};

// The main window, created on first use.
TprincipalFM *principalFM();
