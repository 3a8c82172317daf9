#pragma once

#include "platform/ui/form.h"

#include <QByteArray>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTextBrowser;
class QToolButton;

// The program's browser window: it fetches a page or a file, shows it and
// keeps its source for the routines that capture company data from it.
class TwebBrowserFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TwebBrowserFM(QWidget *parent = nullptr);
    ~TwebBrowserFM() override;

    // Fetches the address (a web address or a file path) and shows it.
    // False when it could not be read; the window then shows why.
    bool navigheaza(const QString &adresa);
    // The source of the page shown, as it was received.
    QByteArray sursaPagina() const { return m_sursa; }
    QString adresaCurenta() const { return m_adresa; }

    // Opens an address or a file in the desktop's own program for it (the
    // browser, a document viewer); this window is hidden meanwhile.
    void deschideAdresaWeb(const QString &adresa);

    // The capture modes set by the company look-ups before showing; closing
    // the window (or leaving it while open) captures the page.
    int modFirma = 0;
    int modPunctLucru = 0;
    int flag = 0;

    // The company capture routines hand the page source to these, set by the
    // partner windows.
    std::function<void(const QByteArray &sursa)> rutinaPreluareFirma;
    std::function<void(const QByteArray &sursa)> rutinaPreluarePunctLucru;
    void preiaDateFirmaDinPagina();
    void preiaDateFirmaDinPaginaTabel();

    void Image1Click();

    QPlainTextEdit *mesajMM = nullptr;
    QWidget *Panel2 = nullptr;
    QLineEdit *paginaWebEB = nullptr;
    QToolButton *Image1 = nullptr;
    QTextBrowser *CppWebBrowser1 = nullptr;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
    bool event(QEvent *event) override;

private:
    QByteArray m_sursa;
    QString m_adresa;
};

TwebBrowserFM *webBrowserFM();
