/*
 * Sends text to a customer display over a serial port. The two writers and the clearing call look
 * at optiune140 first and leave without touching the port unless it is 1. They then hold a
 * PortAfisaj as a local: its constructor resolves the name through dispozitiv and opens the
 * device, and its destructor drains and closes it on return. dosarPorturi is shared state read at
 * each opening, so it has to be set before the call it should affect.
 */
#include "common/utilityAfisajClient.h"

#include "app/principal.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStringEncoder>

namespace {

const char kFormFeed = 12;
const char kCarriageReturn = 13;

// The display port, opened for writing with the port's own settings.
class PortAfisaj
{
public:
    explicit PortAfisaj(const QString &port)
    {
        m_port.setPortName(afisajClient::dispozitiv(port));
        // A blank name is refused before open() is tried, so m_deschis stays false and the
        // destructor leaves the port alone.
        m_deschis = !port.trimmed().isEmpty() && m_port.open(QIODevice::WriteOnly);
    }
    ~PortAfisaj()
    {
        if (m_deschis) {
            // QSerialPort buffers writes and close() drops what is still queued, so the bytes get
            // up to two seconds to leave.
            m_port.waitForBytesWritten(2000);
            m_port.close();
        }
    }
    bool deschis() const { return m_deschis; }
    // Text mode: every line feed goes out as CR LF; the ANSI code page.
    void scrie(const QString &text)
    {
        QStringEncoder cp("windows-1250");
        QByteArray octeti = cp.encode(text);
        // The replacement runs on the encoded bytes, so callers pass bare line feeds; a CR LF in
        // the text would go out as CR CR LF.
        octeti.replace("\n", "\r\n");
        m_port.write(octeti);
    }
    void scrieOctet(char c) { m_port.write(&c, 1); }

private:
    QSerialPort m_port;
    bool m_deschis = false;
};

void avertizareAfisaj()
{
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.text = QStringLiteral("Afisajul client este deconectat!\r\nVerificati setarile din program (COMnn) pentru afisajul "
                            "client sau dezactivati optiunea 140 din Administrare->Configurare APLICATIE.");
    r.icon = platform::ui::Icon::Warning;
    platform::ui::ask(r);
}

} // namespace

namespace afisajClient {

QString dosarPorturi;

QString dispozitiv(const QString &port)
{
    const QString p = port.trimmed();
    if (!dosarPorturi.isEmpty())
        return QDir(dosarPorturi).filePath(p);
    // The anchors demand the whole name: "com3" gives /dev/ttyS2, while "/dev/ttyUSB0" does not
    // match and is returned as it stands.
    const auto m = QRegularExpression(QStringLiteral("\\ACOM([0-9]+)\\z"), QRegularExpression::CaseInsensitiveOption)
                       .match(p);
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return p;
}

bool scrieAfisajClient(const QString &text1, const QString &text2, const QString &port, int numarLinii,
                                   int caracterePeLinie, bool avertizeaza)
{
    if (principalFM()->optiune140 != 1)
        return false;
    PortAfisaj afisaj(port);
    if (!afisaj.deschis()) {
        if (avertizeaza)
            avertizareAfisaj();
        return false;
    }
    const int l = numarLinii;
    const int c = caracterePeLinie;
    afisaj.scrieOctet(kFormFeed);
    // The 1 leaves room for the joining space: on 2 lines of 20 the texts may total 39 characters,
    // which makes 40 with the space.
    if (text1.size() + text2.size() <= l * c - 1)
        afisaj.scrie(text1 + QLatin1Char(' ') + text2);
    else if (text2.trimmed().isEmpty())
        afisaj.scrie(text1.left(l * c));
    else
        afisaj.scrie(text1.left(c) + QLatin1Char(' ') + text2.left(c - 1));
    return true;
}

int scrieTextAfisajClient(const QString &separator, const QString &text, const QString &port, int,
                                      int caracterePeLinie, bool avertizeaza)
{
    if (principalFM()->optiune140 != 1)
        return 0;
    PortAfisaj afisaj(port);
    if (!afisaj.deschis()) {
        if (avertizeaza)
            avertizareAfisaj();
        return 0;
    }
    afisaj.scrieOctet(kFormFeed);
    afisaj.scrie(text);
    // At least 1, since a step of 0 would keep the loop over i from advancing.
    const int c = qMax(1, caracterePeLinie);
    QString rest = text;
    while (!separator.isEmpty() && rest.contains(separator)) {
        const QString parte = rest.left(rest.indexOf(separator));
        if (!parte.trimmed().isEmpty())
            for (int i = 0; i < parte.size(); i += c)
                afisaj.scrie(parte.mid(i, c));
        rest = rest.mid(rest.indexOf(QLatin1Char('@')) + 1);
    }
    return 1;
}

int golesteAfisajClient(const QString &port)
{
    if (principalFM()->optiune140 != 1)
        return 0;
    PortAfisaj afisaj(port);
    if (afisaj.deschis()) {
        afisaj.scrieOctet(kCarriageReturn);
        afisaj.scrieOctet(kFormFeed);
    }
    return 1;
}

} // namespace afisajClient
