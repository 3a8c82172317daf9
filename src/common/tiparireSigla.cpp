/*
 * Fits a logo or a stamp picture into an image slot of a printed document. pozitioneazaSigla takes
 * the template's id, reads each property through citesteProprietateSigla, loads the picture and
 * then sets position and size. A property comes from the setariproprietati table when it has a row
 * there, otherwise from the live report form's own image, and failing that from a built-in table
 * of boxes. The stamp skips the templates: it is either loaded stretched or shrunk to nothing.
 * Nothing is cached here, so a changed setting or picture file counts at the next print.
 */
#include "common/tiparireSigla.h"

#include "app/principal.h"
#include "common/tiparireSabloane.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/report/reportform.h"
#include "platform/sys/host.h"

#include <QComboBox>
#include <QHash>

#include <cmath>
#include <stdexcept>

namespace {

// A number typed or stored as text, in the program's separators: thousand
// separators dropped, blank as 0; anything else raises the conversion error.
double textInNumar(const QString &text)
{
    // The thousand separator has to go before the decimal one becomes a point. With "." for
    // thousands and "," for decimals, "1.234,5" turns into "1234,5" and then "1234.5"; in the
    // reverse order the new point would be dropped as well and 12345 would come out.
    const platform::FormatSettings &format = platform::formatSettings();
    QString t = text;
    t.remove(format.thousandSeparator);
    t = t.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double n = QString(t).replace(format.decimalSeparator, QLatin1Char('.')).toDouble(&ok);
    // The message quotes the text as it was received, not the stripped copy, so the user can
    // recognise the stored value.
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return n;
}

// Cuts toward zero instead of rounding: 12.9 gives 12 and -3.7 gives -3. A text that is no number
// raises the error of textInNumar.
int trunchiaza(const QString &text)
{
    return static_cast<int>(std::trunc(textInNumar(text)));
}

// The first existing picture of the stem for the company and the series.
bool incarcaPoza(platform::report::Image *imagine, const QString &radacina, const QString &serie)
{
    // For the stem "sigla", a company shown as "Firma" and the series "AB", the names tried are
    // "siglafirmaab.jpg", "siglafirma.jpg" and "sigla.jpg". The order runs from the most specific
    // to the general one and must stay so, since the first file found wins.
    const QString firma = principalFM()->bazaCB->currentText().toLower();
    const QStringList nume{radacina + firma + serie.toLower() + QStringLiteral(".jpg"),
                           radacina + firma + QStringLiteral(".jpg"), radacina + QStringLiteral(".jpg")};
    for (const QString &n : nume) {
        const QString cale = platform::host::findFileCaseInsensitive(n);
        // An empty path means that no such file exists and the next name is tried. Once a file is
        // found the search ends, so an error while loading it goes to the caller instead of
        // falling back to a more general picture.
        if (!cale.isEmpty()) {
            imagine->loadFromFile(cale);
            return true;
        }
    }
    return false;
}

// The image whose design geometry a logo takes when its template has none.
platform::report::Image *imagineImplicita(const QString &denumireSablon, QString *numeImagine)
{
    QString raport;
    *numeImagine = QStringLiteral("QRImage2");
    if (denumireSablon == QLatin1String("SIGLAFACTURA")) {
        raport = QStringLiteral("rapFactServ2007FM");
    } else if (denumireSablon == QLatin1String("SIGLAAVIZ")) {
        raport = QStringLiteral("rapAvizLivrareFM");
    } else if (denumireSablon == QLatin1String("SIGLACHITANTA")) {
        // The receipt has three forms: option 120 at 1 or 2 picks the numbered ones, any other
        // value the plain one. Their logo sits in QRImage4, not in QRImage2 as on the other two
        // documents.
        const int model = principalFM()->optiune120;
        raport = model == 1 ? QStringLiteral("rapChitantaFM1")
                            : (model == 2 ? QStringLiteral("rapChitantaFM2") : QStringLiteral("rapChitantaFM"));
        *numeImagine = QStringLiteral("QRImage4");
    } else {
        return nullptr;
    }
    // Null comes back both when the form is not found and when the template name is unknown;
    // valoareImplicita then turns to its table of boxes.
    platform::report::ReportForm *forma = platform::report::findGlobalForm(raport);
    return forma ? forma->component<platform::report::Image>(*numeImagine) : nullptr;
}

QString valoareImplicita(const QString &denumireSablon, const QString &numeCamp, const QString &proprietate)
{
    // Answered before any form is looked up, so these two defaults hold for every template name. A
    // logo without a stored "Vizibila" is therefore hidden.
    if (proprietate == QLatin1String("Vizibila") || proprietate == QLatin1String("AutoDimensionare"))
        return QStringLiteral("0");
    QString numeImagine;
    platform::report::Image *imagine = imagineImplicita(denumireSablon, &numeImagine);
    if (!imagine) {
        // No live form to ask: the logo box as the form is designed.
        static const QHash<QString, QList<int>> proiectate{{QStringLiteral("SIGLAFACTURA"), {230, 70, 153, 83}},
                                                           {QStringLiteral("SIGLAAVIZ"), {16, 128, 153, 81}},
                                                           {QStringLiteral("SIGLACHITANTA"), {104, 16, 153, 81}}};
        // The four numbers of a box stand in the order of the names in the list below: left, top,
        // width, height. "Latime" of "SIGLAAVIZ" has index 2 and gives 153. Changing one order
        // without the other would mix up the geometry.
        const QList<int> g = proiectate.value(denumireSablon);
        static const QStringList ordine{QStringLiteral("PozitionareStanga"), QStringLiteral("PozitionareSus"),
                                        QStringLiteral("Latime"), QStringLiteral("Inaltime")};
        const int i = ordine.indexOf(proprietate);
        // An unknown template gives an empty box and an unknown property the index -1; both must
        // leave here, because g.at(i) needs a valid index.
        if (g.isEmpty() || i < 0)
            return QString();
        // Index 1 is the top, the only value that differs for QRImage5. For "SIGLACHITANTA" it
        // becomes 16 + 91 = 107, while left, width and height stay those of the first copy.
        const bool copiaDoua = i == 1 && numeCamp == QLatin1String("QRImage5");
        return QString::number(g.at(i) + (copiaDoua ? 91 : 0));
    }
    if (proprietate == QLatin1String("PozitionareStanga"))
        return QString::number(imagine->left());
    if (proprietate == QLatin1String("PozitionareSus")) {
        // The receipt's second copy sits 91 units under the first.
        const bool copiaDoua = numeCamp == QLatin1String("QRImage5") && numeImagine == QLatin1String("QRImage4");
        return QString::number(imagine->top() + (copiaDoua ? 91 : 0));
    }
    if (proprietate == QLatin1String("Latime"))
        return QString::number(imagine->width());
    if (proprietate == QLatin1String("Inaltime"))
        return QString::number(imagine->height());
    return QString();
}

// Hiding means a size of 0 by 0; the position and a picture already loaded stay in the image.
void ascunde(platform::report::Image *imagine)
{
    imagine->setWidth(0);
    imagine->setHeight(0);
}

} // namespace

bool TtiparireSigla::incarcaSigla(platform::report::Image *imagine, const QString &serie)
{
    return incarcaPoza(imagine, QStringLiteral("sigla"), serie);
}

bool TtiparireSigla::incarcaStampila(platform::report::Image *imagine, const QString &serie)
{
    return incarcaPoza(imagine, QStringLiteral("stampila"), serie);
}

void TtiparireSigla::afiseazaStampila(platform::report::Image *imagine, const QString &serie, bool faraStampila)
{
    // A declined stamp is settled before any file is searched. When a picture does load, only the
    // stretching is set, so the image must arrive with the size its form gives it.
    if (faraStampila) {
        ascunde(imagine);
        return;
    }
    if (incarcaStampila(imagine, serie))
        imagine->stretch = true;
    else
        ascunde(imagine);
}

void TtiparireSigla::afiseazaStampila(const QString &, const QString &, platform::report::Image *imagine,
                                      const QString &serie, bool faraStampila)
{
    afiseazaStampila(imagine, serie, faraStampila);
}

QString TtiparireSigla::citesteProprietateSigla(int idSablon, const QString &denumireSablon, const QString &numeRaport,
                                                const QString &numeCamp, const QString &proprietate)
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select valoare from setariproprietati where idsablon = :pidsablon "
                            "and numeraport = :pnumerap and dencamp = :pdencamp and proprietate = :pprop"));
    q.setParam(QStringLiteral("pidsablon"), idSablon);
    q.setParam(QStringLiteral("pnumerap"), numeRaport);
    q.setParam(QStringLiteral("pdencamp"), numeCamp);
    q.setParam(QStringLiteral("pprop"), proprietate);
    q.open();
    // A stored row wins even when its value is blank. Such a blank geometry value later reads as
    // 0, and the default is not used in its place.
    if (!q.isEmpty())
        return q.field(QStringLiteral("valoare")).asString();
    return valoareImplicita(denumireSablon, numeCamp, proprietate);
}

void TtiparireSigla::pozitioneazaSigla(const QString &tipDocument, const QString &denumireSablon,
                                       const QString &numeRaport, const QString &numeCamp,
                                       platform::report::Image *imagine, int inaltimeBanda, const QString &serie)
{
    // The template id is looked up once and shared by all the property reads below, each of which
    // runs its own query.
    const int idSablon = TtiparireSabloane::citesteIdSablon(tipDocument, denumireSablon);
    auto proprietate = [&](const QString &camp, const char *nume) {
        return citesteProprietateSigla(idSablon, denumireSablon, numeRaport, camp, QLatin1String(nume));
    };

    // Every copy of a receipt is shown or hidden as its first copy is.
    QString campVizibil;
    // Only the visibility is taken from the first copy. Position, size and stretching are read
    // under the image's own name, so the copies can still be placed differently.
    if (numeCamp == QLatin1String("QRImage4") || numeCamp == QLatin1String("QRImage5")
        || numeCamp == QLatin1String("QRImage6"))
        campVizibil = QStringLiteral("QRImage4");
    else if (numeCamp == QLatin1String("QRImage2"))
        campVizibil = QStringLiteral("QRImage2");
    // The visibility is tested first, so a hidden logo costs no file search. Only the exact text
    // "0" hides it; any other stored text counts as visible.
    if (proprietate(campVizibil, "Vizibila") == QLatin1String("0") || !incarcaSigla(imagine, serie)) {
        ascunde(imagine);
        return;
    }
    imagine->stretch = proprietate(numeCamp, "AutoDimensionare") != QLatin1String("0");
    // The geometry is set after loading and replaces whatever the image had. A property that
    // yields no text gives 0, and a text that is no number raises an error with the picture
    // already loaded.
    imagine->setLeft(trunchiaza(proprietate(numeCamp, "PozitionareStanga")));
    imagine->setTop(trunchiaza(proprietate(numeCamp, "PozitionareSus")));
    imagine->setWidth(trunchiaza(proprietate(numeCamp, "Latime")));
    imagine->setHeight(trunchiaza(proprietate(numeCamp, "Inaltime")));

    // A logo crossing the band's bottom edge is moved up to end on it.
    const int sus = imagine->top();
    const int inaltime = imagine->height();
    // In a band of height 100, a logo with top 40 and height 81 would end at 121, so its top
    // becomes 100 - 81 = 19. A logo taller than the band, or one starting at or below its bottom
    // edge, stays where it was put, since moving it would need a negative top or pull it in from
    // outside.
    if (inaltimeBanda > 0 && sus + inaltime > inaltimeBanda && sus < inaltimeBanda && inaltimeBanda - inaltime >= 0)
        imagine->setTop(inaltimeBanda - inaltime);
}
