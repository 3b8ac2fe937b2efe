/*
 * Builds three one-page A4 print layouts in code and fills their named text slots before one is
 * previewed. The constructor creates the logo table object and the three reports, then lays each
 * out; every text slot goes through slot(), which records its name under its layout so that
 * preencher can later set each one. abrirLogo must run before a preview to put the logo into the
 * picture boxes, faded for the personalised receipt. The print functions at the end build a fresh
 * form for each print, open the logo, fill one layout and preview it.
 */
#include "TForm2.h"

#include "AppContext.h"
#include "StoreError.h"
#include "Table.h"

#include <QColor>

namespace
{

// Fixed texts print whole on one line, whatever width the font gives them.
ReportElement &rotulo(ReportBand &band, const QString &name, const QString &text, double x,
                      double y, double pt)
{
    return band.addText(name, text).at(x, y).pt(pt).noWrap();
}

// The fixed background pictures, read once: they never change while the program runs.
const QImage &fundoRecibo()
{
    // A function-local static, built from the Qt resource on the first call. A resource that
    // cannot be read leaves a null image, and the layout then prints without a background.
    static const QImage imagem(QStringLiteral(":/finance/recibo_padrao.png"));
    return imagem;
}

const QImage &fundoNota()
{
    static const QImage imagem(QStringLiteral(":/finance/nota_promissoria.png"));
    return imagem;
}

} // namespace

// The logo table is only named here; it is opened in abrirLogo, so building the form does not read
// the database.
TForm2::TForm2(Database &db)
    : m_tlogo(std::make_unique<Table>(db, QStringLiteral("logo"))),
      m_quickRep1(std::make_unique<Report>()),
      m_quickRep2(std::make_unique<Report>(QStringLiteral("Recibo"))),
      m_quickRep4(std::make_unique<Report>(QStringLiteral("notaPromissoria")))
{
    // The layouts are built in the body, after every member exists, because slot() writes into
    // m_slots.
    montarQuickRep1();
    montarQuickRep2();
    montarQuickRep4();
}

TForm2::~TForm2() = default;

// The slot is keyed by the layout's address. That address stays valid as long as the form that
// owns the report.
ReportElement &TForm2::slot(Report &layout, ReportBand &band, const QString &name)
{
    m_slots[&layout] << name;
    return band.addText(name, QString());
}

QStringList TForm2::slotNames(const Report &layout) const
{
    const auto it = m_slots.find(&layout);
    // A layout that this form did not build has no recorded slots, so preencher sets nothing on
    // it.
    return it == m_slots.end() ? QStringList() : it->second;
}

// QMap::value gives an empty string for a name missing from textos, which blanks that slot. Keys
// in textos that name no slot are ignored.
void TForm2::preencher(Report &layout, const SlotTexts &textos)
{
    for (const QString &name : slotNames(layout))
        layout.setText(name, textos.value(name));
}

void TForm2::preencherReciboPersonalizado(const ReciboTextos &t)
{
    preencher(*m_quickRep1, TextosImpressos::reciboPersonalizado(t));
}

void TForm2::preencherReciboPadrao(const ReciboTextos &t)
{
    preencher(*m_quickRep2, TextosImpressos::reciboPadrao(t));
}

void TForm2::preencherNota(const NotaTextos &t)
{
    preencher(*m_quickRep4, TextosImpressos::notaPromissoria(t));
}

// The first call opens the table and later calls refresh it, so the picture matches the table's
// current contents.
void TForm2::abrirLogo()
{
    if (!m_tlogo->isOpen())
        m_tlogo->open();
    else
        m_tlogo->refresh();
    QImage logo;
    // Only the first row is used. A null column, or bytes QImage cannot decode, leaves a null
    // image.
    if (m_tlogo->recordCount() > 0) {
        m_tlogo->moveTo(0);
        const QVariant v = m_tlogo->value(QStringLiteral("Logo"));
        if (!v.isNull())
            logo = QImage::fromData(v.toByteArray());
    }
    // These names match the picture elements added by montarQuickRep1 and montarQuickRep2. A null
    // logo is stored as a null image in both boxes.
    m_quickRep1->element(QStringLiteral("QRDBImage1"))->setImage(marcaDagua(logo));
    m_quickRep2->element(QStringLiteral("QRDBImage3"))->setImage(logo);
}

QImage TForm2::marcaDagua(const QImage &logo)
{
    if (logo.isNull())
        return QImage();
    // A quarter of each colour's strength, laid on white paper.
    QImage out = logo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(px[x]);
            // Each channel moves toward white by a quarter of its distance, weighted by alpha. For
            // opaque black (v=0, a=255): 255 - 255*255/1020 = 255 - 63 = 192. A transparent pixel
            // (a=0) becomes 255, pure white. The largest product, 65025, fits in int.
            auto fade = [a](int v) { return 255 - (255 - v) * a / (255 * 4); };
            px[x] = qRgb(fade(qRed(px[x])), fade(qGreen(px[x])), fade(qBlue(px[x])));
        }
    }
    // Alpha is already folded into the whitening, so it is dropped here.
    return out.convertToFormat(QImage::Format_RGB32);
}

void TForm2::montarQuickRep1()
{
    // Positions are in millimetres from the page corner; at() places an element at a point, and
    // geometry() also gives it a width and, optionally, a height.
    Report &r = *m_quickRep1;
    r.setPage(PageSetup::a4());
    ReportBand &p = r.pageBand();
    // First, so that the paragraph prints over it.
    p.addPicture(QStringLiteral("QRDBImage1"), QImage()).geometry(69.8, 40.2, 63.8, 57.4);
    p.addSysData(QStringLiteral("QRSysData1"), ElementKind::SysDateTime).at(10.6, 4.2).pt(10);
    // The receipt number appears twice: here at the top, and as QRLabel36 below the rule at 139.7.
    slot(r, p, QStringLiteral("Lnrecibo")).geometry(12.1, 12.1, 34.1).pt(9).bold();
    rotulo(p, QStringLiteral("QRLabel8"), QStringLiteral("RECIBO"), 92.5, 16.3, 18).underline();
    rotulo(p, QStringLiteral("QRLabel3"), QStringLiteral("Valor R$"), 129.1, 36.0, 12);
    slot(r, p, QStringLiteral("lvalor")).geometry(146.1, 35.5, 40.5).pt(12).underline();
    // The only slot on this page with a fixed height: it holds the whole paragraph built by
    // reciboPersonalizado. The fixed closing text QRMemo4 starts just below it.
    slot(r, p, QStringLiteral("QRLabel4")).geometry(25.4, 57.1, 161.1, 19.3).pt(12);
    p.addText(QStringLiteral("QRMemo4"),
              QStringLiteral("E, para maior clareza firmo o presente recibo para que produza o "
                             "seu efeito, dando plena, rasa e irrevogável quitação, pelo valor "
                             "recebido."))
        .geometry(25.4, 76.2, 161.1)
        .pt(12)
        .stretch();
    slot(r, p, QStringLiteral("Ldata")).geometry(118.5, 101.6, 70.1, 13.0).pt(10);
    slot(r, p, QStringLiteral("Emitente_via2")).geometry(118.5, 116.4, 70.1).pt(12);
    rotulo(p, QStringLiteral("QRLabel2"), QStringLiteral("RG/IE Nº "), 118.5, 122.8, 12);
    slot(r, p, QStringLiteral("rg_via2")).geometry(148.2, 122.8, 40.5).pt(12);
    rotulo(p, QStringLiteral("QRLabel5"), QStringLiteral("CPF/CNPJ Nº "), 118.5, 131.2, 12);
    slot(r, p, QStringLiteral("ECpf_via2")).geometry(148.2, 131.2, 40.5).pt(12);
    p.addHLine(QStringLiteral("QRShape2"), 14.8, 139.7, 180.2);
    slot(r, p, QStringLiteral("QRLabel36")).geometry(14.8, 143.9, 34.1).pt(9).bold();
}

void TForm2::montarQuickRep2()
{
    // The standard receipt fills its slots over the picture fundoRecibo, with the logo beside the
    // issuer lines.
    Report &r = *m_quickRep2;
    r.setPage(PageSetup::a4());
    ReportBand &p = r.pageBand();
    p.addSysData(QStringLiteral("QRSysData2"), ElementKind::SysDateTime).at(10.6, 4.2).pt(9);
    slot(r, p, QStringLiteral("QRLabel9")).geometry(12.1, 12.1, 34.1).pt(9).bold();
    // Added before the fields that lie on it, so that they print over the background.
    p.addPicture(QStringLiteral("QRImage1"), fundoRecibo()).geometry(12.7, 29.6, 178.1, 101.9);
    rotulo(p, QStringLiteral("QRLabel32"), QStringLiteral("Nº"), 23.3, 40.2, 14).bold();
    slot(r, p, QStringLiteral("RCodido")).geometry(31.8, 40.2, 38.4).pt(14).bold();
    rotulo(p, QStringLiteral("QRLabel31"), QStringLiteral("R$"), 137.6, 40.2, 12);
    slot(r, p, QStringLiteral("QRLabel10")).geometry(148.2, 40.2, 34.1).pt(12).underline();
    rotulo(p, QStringLiteral("QRLabel14"), QStringLiteral("Recebi(emos) de:"), 19.1, 57.1, 10);
    slot(r, p, QStringLiteral("Recebemos")).geometry(48.7, 57.1, 135.7).pt(10);
    rotulo(p, QStringLiteral("Endereco"), QStringLiteral("Endereço:"), 19.1, 63.0, 10);
    slot(r, p, QStringLiteral("Recebemos_Endereco")).geometry(38.1, 63.0, 146.3).pt(10);
    slot(r, p, QStringLiteral("QRimportancia")).geometry(19.1, 68.5, 165.4, 8.7).pt(10);
    rotulo(p, QStringLiteral("QRLabel6"), QStringLiteral("Referente:"), 19.1, 78.1, 10);
    slot(r, p, QStringLiteral("Referente")).geometry(38.1, 78.1, 146.3).pt(10);
    slot(r, p, QStringLiteral("QRLabel13")).geometry(19.1, 93.1, 165.4).pt(11);
    rotulo(p, QStringLiteral("Emitente"), QStringLiteral("Emitente:"), 21.2, 108.0, 11);
    slot(r, p, QStringLiteral("Emitente_Baixo")).geometry(40.2, 108.0, 108.2).pt(10);
    // Filled unfaded by abrirLogo, since no text is printed over it.
    p.addPicture(QStringLiteral("QRDBImage3"), QImage()).geometry(150.3, 105.8, 29.9, 21.4);
    rotulo(p, QStringLiteral("QRLabel11"), QStringLiteral("Endereço:"), 21.2, 114.3, 11);
    slot(r, p, QStringLiteral("Endereco_emitenteBaixo")).geometry(40.2, 114.3, 108.2).pt(10);
    slot(r, p, QStringLiteral("CpfEmitente")).geometry(88.9, 121.4, 40.5).pt(10).center();
    rotulo(p, QStringLiteral("QRLabel12"), QStringLiteral("CPF/CNPJ Nº "), 99.5, 125.4, 8);
    rotulo(p, QStringLiteral("QRLabel59"), QStringLiteral("Observações:"), 14.8, 133.3, 8);
    slot(r, p, QStringLiteral("obs")).geometry(36.0, 133.3, 148.4).pt(10);
    // A second date stamp, at the foot of the page.
    p.addSysData(QStringLiteral("QRSysData3"), ElementKind::SysDateTime).at(10.6, 281.5).pt(9);
}

void TForm2::montarQuickRep4()
{
    Report &r = *m_quickRep4;
    r.setPage(PageSetup::a4());
    // An empty title band that leaves 13.5 mm above the note.
    r.addBand(BandType::Title, 13.5);
    // The note itself: a framed block whose corner is the origin of every position below.
    ReportBand &b = r.addBand(BandType::Detail, 99.5);
    // The frame is exactly as high as the detail band (99.5), so it outlines the whole band.
    b.addBox(QStringLiteral("moldura"), 0, 0, 190, 99.5);
    b.addPicture(QStringLiteral("QRImage3"), fundoNota()).geometry(2.1, 2.1, 186.5, 91.3);
    slot(r, b, QStringLiteral("QRLabel50")).at(12.7, 8.5).pt(10);
    slot(r, b, QStringLiteral("numero_nota")).geometry(82.6, 14.3, 34.1).pt(14).center();
    slot(r, b, QStringLiteral("QRLabel40")).geometry(146.1, 14.3, 34.1).pt(14).bold().center();
    rotulo(b, QStringLiteral("QRLabel38"), QStringLiteral("NOTA PROMISSÓRIA"), 14.8, 16.9, 12)
        .bold();
    rotulo(b, QStringLiteral("QRLabel43"), QStringLiteral("Ao (s)"), 14.8, 25.7, 11);
    slot(r, b, QStringLiteral("Aos")).geometry(27.5, 25.4, 152.7).pt(10);
    // The horizontal lines under slots are the rules the values sit on; each has the same x and
    // width as its slot.
    b.addHLine(QStringLiteral("linhaAos"), 27.5, 29.5, 152.7);
    rotulo(b, QStringLiteral("QRLabel44"),
           QStringLiteral("pagarei por esta única via de nota promissória"), 14.8, 31.2, 11)
        .bold();
    rotulo(b, QStringLiteral("QRLabel45"), QStringLiteral("à"), 14.8, 37.3, 12).bold();
    // As wide as its rule: at the 34,1 mm the slot was given, a payee's name was cut.
    slot(r, b, QStringLiteral("QRLabel39")).geometry(19.1, 36.8, 106.1).pt(10);
    b.addHLine(QStringLiteral("linhaPagarei"), 19.1, 40.9, 106.1);
    rotulo(b, QStringLiteral("QRLabel1"), QStringLiteral("CNPJ/CPF:"), 127.0, 37.3, 10).bold();
    slot(r, b, QStringLiteral("QRLabel7")).geometry(148.2, 36.8, 32.0).pt(10);
    b.addHLine(QStringLiteral("linhaCpf"), 146.1, 40.9, 34.1);
    slot(r, b, QStringLiteral("QRLabel42")).geometry(16.9, 46.6, 163.2, 8.7).pt(10);
    rotulo(b, QStringLiteral("QRLabel41"), QStringLiteral("Pagável em"), 14.8, 59.3, 11);
    slot(r, b, QStringLiteral("QRLabel54")).at(40.2, 59.3).pt(10);
    rotulo(b, QStringLiteral("QRLabel46"), QStringLiteral("EMITENTE:"), 14.8, 65.6, 11);
    slot(r, b, QStringLiteral("EmitenteNota")).at(40.2, 65.6).pt(10);
    slot(r, b, QStringLiteral("QRLabel51")).geometry(118.5, 66.7, 63.8).pt(9).center();
    b.addHLine(QStringLiteral("linhaData"), 118.5, 69.8, 63.8);
    rotulo(b, QStringLiteral("QRLabel47"), QStringLiteral("CPF / CNPJ"), 14.8, 72.0, 11);
    slot(r, b, QStringLiteral("Cpf_emitente")).at(40.2, 72.0).pt(10);
    rotulo(b, QStringLiteral("QRLabel48"), QStringLiteral("Endereço"), 14.8, 78.3, 11);
    slot(r, b, QStringLiteral("End_emitente")).geometry(40.2, 78.3, 76.5).pt(10);
    b.addHLine(QStringLiteral("QRShape5"), 118.5, 82.6, 63.8);
    rotulo(b, QStringLiteral("QRLabel49"), QStringLiteral("assinatura"), 146.1, 84.7, 8);
    rotulo(b, QStringLiteral("QRLabel58"), QStringLiteral("Observações:"), 10.6, 93.1, 8);
    slot(r, b, QStringLiteral("Obs_Nota")).geometry(31.8, 93.1, 150.5).pt(10);
}

namespace
{

// A new form for each print, so that nothing of another print's slots or logo carries over.
void imprimir(AppContext &ctx, QWidget *parent, const std::function<Report &(TForm2 &)> &fill)
{
    TForm2 form(ctx.db);
    try {
        form.abrirLogo();
    } catch (const StoreError &e) {
        // Only a StoreError from opening the logo is caught here. It is reported, and the layout
        // is neither filled nor previewed.
        ctx.dialogs.error(e.message(), parent);
        return;
    }
    // fill returns a layout owned by form; preview runs while form is still alive, before this
    // function returns.
    fill(form).preview(ctx, parent);
}

} // namespace

void imprimirRecibo(AppContext &ctx, ModeloRecibo modelo, const ReciboTextos &textos,
                    QWidget *parent)
{
    // The lambda captures modelo and textos by reference; imprimir calls it before it returns.
    imprimir(ctx, parent, [&](TForm2 &form) -> Report & {
        if (modelo == ModeloRecibo::Personalizado) {
            form.preencherReciboPersonalizado(textos);
            return form.QuickRep1();
        }
        // Any model other than Personalizado prints the standard layout.
        form.preencherReciboPadrao(textos);
        return form.QuickRep2();
    });
}

void imprimirNota(AppContext &ctx, const NotaTextos &textos, QWidget *parent)
{
    imprimir(ctx, parent, [&](TForm2 &form) -> Report & {
        form.preencherNota(textos);
        return form.QuickRep4();
    });
}
