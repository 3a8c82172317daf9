/*
 * Fetches a page or file, shows it as HTML or plain text and keeps the received bytes in m_sursa.
 * The button, Enter and clicked links lead to navigheaza, which replaces both the address and the
 * source. While modFirma or modPunctLucru is set, deactivating or closing the window hands m_sursa
 * to the matching routine. Closing resets both modes, so they must be set again for the next
 * capture.
 */
#include "app/webBrowser.h"

#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A file path (absolute, or as the user typed it) becomes a file: address.
QUrl adresaUrl(const QString &adresa)
{
    const QString a = adresa.trimmed();
    // Paths are tested first because fromUserInput would read an existing relative file such as
    // "pagina.html" as a host name. An absolute path is taken as a file even if it does not exist.
    if (QFileInfo(a).isAbsolute() || QFileInfo::exists(a))
        return QUrl::fromLocalFile(QFileInfo(a).absoluteFilePath());
    return QUrl::fromUserInput(a);
}

bool arataCaHtml(const QByteArray &sursa)
{
    // Trimming and lower-casing let "<HTML" after blank lines match. Markup that starts beyond the
    // first 1024 bytes is not seen, and the page is then shown as plain text.
    const QByteArray inceput = sursa.left(1024).trimmed().toLower();
    return inceput.startsWith("<!doctype html") || inceput.startsWith("<html") || inceput.contains("<body")
           || inceput.contains("<head");
}

} // namespace

TwebBrowserFM::TwebBrowserFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("webBrowserFM"));
    auto *layout = new QVBoxLayout(this);
    mesajMM = new QPlainTextEdit(this);
    mesajMM->setReadOnly(true);
    mesajMM->setMaximumHeight(70);
    mesajMM->hide();
    layout->addWidget(mesajMM);

    Panel2 = new QWidget(this);
    auto *bara = new QHBoxLayout(Panel2);
    bara->setContentsMargins(0, 0, 0, 0);
    paginaWebEB = new QLineEdit(Panel2);
    paginaWebEB->setObjectName(QStringLiteral("paginaWebEB"));
    Image1 = new QToolButton(Panel2);
    Image1->setText(QStringLiteral("->"));
    bara->addWidget(new QLabel(QStringLiteral("Pagina web"), Panel2));
    bara->addWidget(paginaWebEB, 1);
    bara->addWidget(Image1);
    layout->addWidget(Panel2);

    CppWebBrowser1 = new QTextBrowser(this);
    // QTextBrowser would otherwise load a clicked link itself, leaving m_adresa and m_sursa on the
    // old page.
    CppWebBrowser1->setOpenLinks(false);
    layout->addWidget(CppWebBrowser1, 1);
    resize(900, 650);

    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
    connect(paginaWebEB, &QLineEdit::returnPressed, this, [this] { Image1Click(); });
    // Links lead on inside the window.
    connect(CppWebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        // A relative link is resolved against the current page: "b.html" clicked on "dir/a.html"
        // leads to "dir/b.html".
        const QUrl tinta = QUrl(m_adresa).resolved(link);
        paginaWebEB->setText(tinta.toString());
        navigheaza(tinta.toString());
    });
}

TwebBrowserFM::~TwebBrowserFM() = default;

TwebBrowserFM *webBrowserFM()
{
    return platform::ui::instance<TwebBrowserFM>();
}

bool TwebBrowserFM::navigheaza(const QString &adresa)
{
    const QUrl url = adresaUrl(adresa);
    m_adresa = url.toString();
    const platform::net::HttpResult r = platform::net::get(m_adresa);
    if (!r.ok) {
        // The source is emptied so that a later capture cannot take the previous page for this
        // address.
        m_sursa.clear();
        CppWebBrowser1->setPlainText(QStringLiteral("Pagina nu a putut fi deschisa: ") + m_adresa + QStringLiteral("\n")
                                     + r.errorText);
        return false;
    }
    m_sursa = r.body;
    if (arataCaHtml(m_sursa))
        CppWebBrowser1->setHtml(QString::fromUtf8(m_sursa));
    else
        CppWebBrowser1->setPlainText(QString::fromUtf8(m_sursa));
    return true;
}

void TwebBrowserFM::Image1Click()
{
    if (!paginaWebEB->text().trimmed().isEmpty())
        navigheaza(paginaWebEB->text());
}

void TwebBrowserFM::deschideAdresaWeb(const QString &adresa)
{
    hide();
    if (!QDesktopServices::openUrl(adresaUrl(adresa)))
        platform::ui::message(QStringLiteral("Adresa nu a putut fi deschisa:\r\n") + adresa, QStringLiteral("Warning"),
                              platform::ui::Icon::Warning);
}

void TwebBrowserFM::preiaDateFirmaDinPagina()
{
    // Calling an empty std::function throws, so a capture without a routine is skipped.
    if (rutinaPreluareFirma)
        rutinaPreluareFirma(m_sursa);
}

void TwebBrowserFM::preiaDateFirmaDinPaginaTabel()
{
    if (rutinaPreluarePunctLucru)
        rutinaPreluarePunctLucru(m_sursa);
}

void TwebBrowserFM::FormShow()
{
    mesajMM->setVisible(!mesajMM->toPlainText().isEmpty());
}

void TwebBrowserFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // The captures must run before the modes are reset below; with both modes set, both routines
    // receive the page.
    if (modFirma)
        preiaDateFirmaDinPagina();
    if (modPunctLucru)
        preiaDateFirmaDinPaginaTabel();
    modFirma = 0;
    modPunctLucru = 0;
    Panel2->hide();
    mesajMM->clear();
}

bool TwebBrowserFM::event(QEvent *event)
{
    // Leaving the window while it stays open captures the page too; the
    // capture modes stay set.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        if (modFirma)
            preiaDateFirmaDinPagina();
        if (modPunctLucru)
            preiaDateFirmaDinPaginaTabel();
    }
    return platform::ui::Form::event(event);
}
