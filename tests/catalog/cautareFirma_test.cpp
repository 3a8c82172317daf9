// The company look-up: stored page sources read by their labels and line
// offsets, the letter replacements, and one look-up through the browser
// window against a page served by this test on the loopback address.
#include "app/principal.h"
#include "app/webBrowser.h"
#include "catalog/cautareFirmaPagina.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using cautareFirma::Tinta;

// Builds a byte array from values such as 0xC5, which would be a forbidden narrowing in a braced
// list of char where char is signed.
QByteArray octeti(std::initializer_list<unsigned char> b)
{
    QByteArray a;
    for (unsigned char c : b)
        a.append(char(c));
    return a;
}

// A company page: 100 lines before the data, as the service's pages have.
QByteArray pagina(const QByteArray &tva = "01.02.2003", int liniiInainte = 100)
{
    QByteArray p;
    for (int i = 0; i < liniiInainte; ++i)
        p += "<!-- antet " + QByteArray::number(i) + " -->\r\n";
    // The values are found by counting lines down from their labels, so the blank lines and the
    // lone <td> lines count: the name is two lines below its label, the VAT date four. Adding or
    // removing a line here moves a value off its place.
    p += "<b>CODUL UNIC DE IDENTIFICARE: 14399840 </b>\r\n"
         "<td>Denumire platitor:</td>\r\n"
         "<td>\r\n"
         "  S.C. " + octeti({0xC5, 0x9E}) + "TEFAN &amp; FIUL null SRL  \r\n"
         "</td>\r\n"
         "<td>Adresa:</td>\r\n"
         "<td>\r\n"
         "<font size=2>STR. LUNGA \r\n"
         "  NR.&nbsp;5</font></td>\r\n"
         "</div>\r\n"
         "<td>Judetul:</td>\r\n"
         "<td>\r\n"
         " MUNICIPIUL BUCURESTI \r\n"
         "<td>Numar de inmatriculare la Registrul Comertului:</td>\r\n"
         "<td>\r\n"
         "\r\n"
         " J40/\r\n"
         " 1234/2001 \r\n"
         "</td>\r\n"
         "<td>Taxa pe valoarea adaugata (data luarii in evidenta):</td>\r\n"
         "<td>\r\n\r\n\r\n"
         + tva + "\r\n"
         "</td>\r\n";
    return p;
}

TEST(CautareFirmaPagina, ValuesAreFoundByTheirLabelsAtTheirOffsets)
{
    const cautareFirma::DateFirma d =
        cautareFirma::citestePagina(cautareFirma::liniiPagina(pagina()), Tinta::Firma, QString(), false);
    // The page has a VAT date, so the code gets RO in front.
    EXPECT_EQ(d.codFiscal, "RO14399840");
    // The UTF-8 pair C5 9E becomes a plain S, &amp; becomes &, and the word null goes together
    // with one of the blanks around it.
    EXPECT_EQ(d.denumire, "S.C. STEFAN & FIUL SRL");
    EXPECT_EQ(d.adresa, "STR. LUNGANR. 5"); // pieces joined without blanks
    // Only the name itself is kept, without MUNICIPIUL, so that it can be matched to a county.
    EXPECT_EQ(d.judet, "BUCURESTI");
    // The number is split over two lines of the page and is put together again.
    EXPECT_EQ(d.nrRegCom, "J40/1234/2001");

    struct Caz
    {
        const char *ce;
        QByteArray sursa;
        Tinta tinta;
        QString codInainte;
        std::function<void(const cautareFirma::DateFirma &)> verifica;
    };
    // Takes away the closing tag that marks the end of the code.
    QByteArray faraB = pagina();
    faraB.replace("14399840 </b>", "14399840");
    // Puts one more <td> line before the name, which moves it from two to three lines below its
    // label.
    QByteArray punct = pagina();
    punct.replace("<td>\r\n  S.C.", "<td>\r\n<td>\r\nS.C.");
    const Caz cazuri[] = {
        {"no VAT: no RO", pagina("NU"), Tinta::Firma, QString(),
         [](const auto &d) { EXPECT_EQ(d.codFiscal, "14399840"); }},
        {"shorter than 101 lines: nothing", pagina("NU", 0), Tinta::Firma, "RO1",
         [](const auto &d) {
             // The page has only 25 lines here. The code passed in, RO1, does not count as a code
             // found.
             EXPECT_FALSE(d.areCodFiscal);
             EXPECT_FALSE(d.areDenumire);
         }},
        {"marker on the first 100 lines ignored", pagina("01.01.2020", 90), Tinta::Firma, QString(),
         [](const auto &d) {
             EXPECT_FALSE(d.areCodFiscal);
             EXPECT_TRUE(d.areJudet);
         }},
        {"code without </b: empty", faraB, Tinta::Firma, QString(),
         [](const auto &d) {
             // The label was found, so the flag is set although the text is empty. A caller has to
             // look at the flag to tell this from a page without the label.
             EXPECT_TRUE(d.areCodFiscal);
             EXPECT_EQ(d.codFiscal, "");
         }},
        {"work point: name three lines below", punct, Tinta::PunctLucru, QString(),
         [](const auto &d) {
             EXPECT_EQ(d.denumire, "S.C. STEFAN & FIUL SRL");
             EXPECT_EQ(d.adresa.left(10), "STR. LUNGA");
         }},
        {"no page", QByteArray(), Tinta::Firma, "RO5",
         [](const auto &d) { EXPECT_FALSE(d.areCodFiscal || d.areDenumire || d.areAdresa || d.areJudet); }},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.ce);
        c.verifica(cautareFirma::citestePagina(cautareFirma::liniiPagina(c.sursa), c.tinta, c.codInainte, false));
    }
    // A code that already has RO is not prefixed twice.
    QByteArray cuRo = pagina();
    cuRo.replace("14399840 </b>", "RO14399840 </b>");
    EXPECT_EQ(cautareFirma::citestePagina(cautareFirma::liniiPagina(cuRo), Tinta::Firma, QString(), false).codFiscal,
              "RO14399840");
}

TEST(CautareFirmaPagina, LetterReplacementsFollowOption141)
{
    // fromLatin1() makes one character of each byte, so these are UTF-8 bytes wrongly read as
    // Latin-1. The whole run of four characters is to become a single "t".
    const QString tA = QString::fromLatin1(octeti({0xC3, 0x85, 0xC2, 0xA3}));
    const QString tB = QString::fromLatin1(octeti({0xC4, 0xB9, 0xC5, 0x81}));
    const QString sUtf8 = QString::fromLatin1(octeti({0xC5, 0x9E}));
    // The two sequences are opposites: the first is replaced only with the option off, the second
    // only with it on.
    EXPECT_EQ(cautareFirma::inlocuiesteDiacritice("x" + tA + "x", true), "x" + tA + "x");
    EXPECT_EQ(cautareFirma::inlocuiesteDiacritice("x" + tA + "x", false), "xtx");
    EXPECT_EQ(cautareFirma::inlocuiesteDiacritice("x" + tB + "x", true), "xtx");
    EXPECT_EQ(cautareFirma::inlocuiesteDiacritice("x" + tB + "x", false), "x" + tB + "x");
    // The word NULL and the &AMP; are recognised in capitals too.
    EXPECT_EQ(cautareFirma::inlocuiesteDiacritice(sUtf8 + "ARPE NULL &AMP; CO", false), "SARPE & CO");
}

// A one-page web server on the loopback address: it answers "GET <cale>"
// with the page and anything else with 404, one request per connection.
class ServerPagina
{
public:
    ServerPagina(const QByteArray &cale, const QByteArray &pagina)
        : m_cale(cale)
        , m_pagina(pagina)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname() then tells which.
        // Test runs side by side do not fight over a fixed port.
        sockaddr_in adresa{};
        adresa.sin_family = AF_INET;
        adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lungime = sizeof(adresa);
        // If one of these calls fails, the port remains 0 and no thread is started. The test
        // checks for that before it uses the server.
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&adresa), sizeof(adresa)) != 0
            || ::listen(m_socket, 4) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&adresa), &lungime) != 0)
            return;
        m_port = ntohs(adresa.sin_port);
        m_fir = std::thread([this] { serveste(); });
    }
    ~ServerPagina()
    {
        // The flag goes first, so the loop ends once shutdown() has woken the thread from
        // accept(). The join is needed because destroying a std::thread that is still joinable
        // ends the program; after a failed start there is none to join.
        m_oprit = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        if (m_fir.joinable())
            m_fir.join();
    }
    int port() const { return m_port; }
    int cereri() const { return m_cereri; }

private:
    void serveste()
    {
        while (!m_oprit) {
            // Blocks until a browser connects; a negative result means that the socket was shut
            // down, and the thread ends.
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            QByteArray cerere;
            char buf[4096];
            // A request may arrive in several pieces, so reading goes on to the blank line that
            // ends the headers, or until the other side closes.
            while (!cerere.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buf, sizeof(buf), 0);
                if (n <= 0)
                    break;
                cerere.append(buf, n);
            }
            // Counted before the answer is sent, so the number is right by the time the page has
            // arrived. Requests answered with 404 count too.
            ++m_cereri;
            // The version must follow the path directly, so a longer path or one with a query gets
            // the 404.
            const bool bun = cerere.startsWith(QByteArray("GET " + m_cale + " HTTP/1."));
            const QByteArray corp = bun ? m_pagina : QByteArray("not found");
            const QByteArray raspuns = (bun ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                                       + QByteArray("Content-Type: text/html\r\nConnection: close\r\n")
                                       + "Content-Length: " + QByteArray::number(corp.size()) + "\r\n\r\n" + corp;
            ::send(client, raspuns.constData(), raspuns.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    QByteArray m_cale;
    QByteArray m_pagina;
    int m_socket = -1;
    int m_port = 0;
    // Atomic because the test's thread and the server's thread both use it, as they do the counter
    // below.
    std::atomic<bool> m_oprit{false};
    std::atomic<int> m_cereri{0};
    std::thread m_fir;
};

class CautareFirmaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
    }
    void TearDown() override
    {
        // The working folder belongs to the whole process, so a test that changed it must put it
        // back for the tests that follow.
        QDir::setCurrent(dirInitial);
        platform::ui::destroyAllInstances();
    }

    testsupport::CompanyDatabase company;
    // Read while the fixture is being built, before a test can change the folder.
    QString dirInitial = QDir::currentPath();
};

TEST_F(CautareFirmaTest, ThePageShownInTheBrowserFillsTheNewPartnerWhenTheBrowserCloses)
{
    ServerPagina server("/cui.html", pagina());
    const int port = server.port();
    ASSERT_GT(port, 0);

    // The search page's address comes from the configuration of the working folder.
    QTemporaryDir dir;
    // The port is known only now, so the configuration is written during the test, into a
    // temporary folder. That folder must be the current one before the look-up button is pressed.
    QFile ini(dir.filePath("merivalto.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QString("[cautareFirme]\nadresaCodFiscal=http://127.0.0.1:%1/cui.html\n").arg(port).toUtf8());
    ini.close();
    QDir::setCurrent(dir.path());

    TprelClientiFM *w = prelClientiFM();
    w->show();
    w->codFiscalEB->setText("14399840");
    w->BitBtn4Click();
    TwebBrowserFM *browser = webBrowserFM();
    EXPECT_EQ(browser->modFirma, 1);
    EXPECT_TRUE(browser->mesajMM->toPlainText().startsWith("Intrati pe cod unic de identificare"));
    const QDeadlineTimer limita(20000);
    // The page loads through Qt's event loop, so the test has to run the events itself while it
    // waits. The limit of 20 seconds makes a page that never comes a failure instead of a hang.
    while (browser->sursaPagina().isEmpty() && !limita.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(browser->sursaPagina().isEmpty());
    // Exactly one request, whether for the page or not: the browser asked for the configured
    // address and for nothing else.
    EXPECT_EQ(server.cereri(), 1);

    // Closing the browser is the step that reads the page and fills the partner's fields; modFirma
    // is then back to 0, so a later use of the browser is not taken for a look-up.
    browser->close();
    EXPECT_EQ(browser->modFirma, 0);
    // The code was typed without RO and is replaced by the one from the page.
    EXPECT_EQ(w->codFiscalEB->text(), "RO14399840");
    EXPECT_EQ(w->denClientEB->text(), "S.C. STEFAN & FIUL SRL");
    EXPECT_EQ(w->regComertEB->text(), "J40/1234/2001");
    EXPECT_EQ(w->sediuEB->text(), "STR. LUNGANR. 5");
    // The county is chosen by its code: BUCURESTI on the page becomes B in the box.
    EXPECT_EQ(w->judetLCB->keyValue(), "B");
    // The served page has 125 lines, so more than 100 line breaks show that its source was kept
    // and not just the extracted values.
    EXPECT_GT(w->Memo2->toPlainText().count('\n'), 100);
}

} // namespace
