/*
 * Builds the parcel-tracking dialog. The constructor sets up the form, places an embedded browser
 * made by the given factory in PainelNavegador, draws the parcel icon and forces the code field to
 * upper case. It also watches that field for clicks. Pressing BtnRastrear builds the tracking
 * address from the configured base and the typed code, keeps it for ultimoEndereco and loads it in
 * the browser.
 */
#include "TFormRastrear.h"
#include "ui_TFormRastrear.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "EnderecosWeb.h"
#include "KeyNavigation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace
{

// A parcel tied with string.
QPixmap encomenda()
{
    // Drawn at run time on a 48 by 48 transparent pixmap: a box from (6,12) to (42,42), string
    // crossing at (24,26), and two bow ends meeting at the middle of the lid.
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x6b, 0x4a, 0x1f), 2));
    g.setBrush(QColor(0xd9, 0xa8, 0x62));
    g.drawRect(QRectF(6, 12, 36, 30));
    g.setPen(QPen(QColor(0x1f, 0x4e, 0x9c), 3));
    g.drawLine(QPointF(24, 12), QPointF(24, 42));
    g.drawLine(QPointF(6, 26), QPointF(42, 26));
    g.setPen(QPen(QColor(0xf2, 0xc2, 0x00), 3));
    g.drawLine(QPointF(18, 6), QPointF(24, 12));
    g.drawLine(QPointF(30, 6), QPointF(24, 12));
    return p;
}

} // namespace

TFormRastrear::TFormRastrear(AppContext &ctx, QWidget *parent, const BrowserFactory &navegador)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFormRastrear>())
{
    m_ui->setupUi(this);
    // Needs setupUi first, because PainelNavegador is created there. m_navegador is set before the
    // button is connected, so BtnRastrearClick always finds it assigned.
    m_navegador = EmbeddedBrowser::install(m_ui->PainelNavegador, navegador);
    m_ui->Image1->setPixmap(encomenda());
    forceUpperCase(m_ui->EditCodigo);
    // A click selects the whole code, so the next one is typed over it.
    m_ui->EditCodigo->installEventFilter(this);

    KeyNavigation::install(this);
    connect(m_ui->BtnRastrear, &QPushButton::clicked, this, &TFormRastrear::BtnRastrearClick);
}

TFormRastrear::~TFormRastrear() = default;

void TFormRastrear::BtnRastrearClick()
{
    // The address is kept before it is loaded, so ultimoEndereco reports what was requested even
    // while the page is still loading.
    m_ultimo = EnderecosWeb::rastreamento(EnderecosWeb::baseDoRastreamento(m_ctx.settings),
                                          m_ui->EditCodigo->text());
    m_navegador->load(m_ultimo);
}

bool TFormRastrear::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the code field selects it. The event still goes on to
    // QDialog::eventFilter, which does not stop it, so the field handles the click as usual.
    if (watched == m_ui->EditCodigo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        m_ui->EditCodigo->selectAll();
    return QDialog::eventFilter(watched, event);
}
