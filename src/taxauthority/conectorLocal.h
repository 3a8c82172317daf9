#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

// The program's side of the local connector: its program file, starting and
// stopping it, probing its port and calling its endpoints.
namespace conector {

// The loopback host and port the connector serves.
QString gazda();
int port();
// "https://127.0.0.1:<port>" followed by the path and query.
QString adresa(const QString &caleSiInterogare);

// The connector's program file of the selected company: the e-invoice folder
// (EDI setting 4), "/Vireltum-" and the company code.
QString caleProgram();

// Probes the port (silently or with the warning).
bool estePornit(bool cuMesaje);

// Starts the company's connector unless one already listens, passing it the
// data source and the credentials of this session in its environment. The
// start returns at once; the connector goes on running.
void porneste();

// Ends the connector this computer's user started for the company (the one
// named by its process file), and waits up to 5 s for its port to close.
// Other programs listening on the port are left alone.
void opreste();

// One call of an endpoint, made in the background: `terminat` comes when the
// connector's answer page has arrived, `eroare` when the request failed. The
// connector's own certificate is the only one trusted.
class Cerere : public QObject
{
    Q_OBJECT

public:
    explicit Cerere(QObject *parent = nullptr);
    void trimite(const QString &caleSiInterogare);
    bool inCurs() const { return m_raspuns != nullptr; }
    // Sends and waits for the answer (at most `milisecunde`); false with the
    // reason when it failed or did not come in time.
    bool trimiteSiAsteapta(const QString &caleSiInterogare, int milisecunde, QString *motiv);

Q_SIGNALS:
    void terminat();
    void eroare(const QString &motiv);

private:
    QNetworkAccessManager *m_retea;
    QNetworkReply *m_raspuns = nullptr;
};

// The status panel every connector window shows: the green panel with the
// stop button while the connector runs, the red one with the start button
// while it does not, and "Verifica status".
class PanouStatus : public QWidget
{
    Q_OBJECT

public:
    explicit PanouStatus(QWidget *parent = nullptr);
    void arata(bool pornit);

    QWidget *panelGreen = nullptr;
    QWidget *panelRed = nullptr;
    QPushButton *butonOprire = nullptr;
    QPushButton *butonPornire = nullptr;
    QPushButton *verificaStatusBB = nullptr;
};

} // namespace conector
