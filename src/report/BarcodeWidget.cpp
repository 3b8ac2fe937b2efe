#include "BarcodeWidget.h"

#include <QPainter>

namespace
{
// The label's own size: the symbol keeps these proportions on screen.
constexpr double kWidthMm = 25.4;
constexpr double kHeightMm = 15.875;
} // namespace

BarcodeWidget::BarcodeWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarcodeWidget::setCode(const QString &code)
{
    m_code = code;
    m_symbol = code.trimmed().isEmpty() ? nullptr : Ean13Symbol::make(code, kWidthMm, kHeightMm);
    update();
}

const Ean13Symbol *BarcodeWidget::symbol() const
{
    return m_symbol && m_symbol->isValid() ? m_symbol.get() : nullptr;
}

void BarcodeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!symbol())
        return;
    // Room for the quiet zones (and the leading digit) on both sides.
    const double totalW = kWidthMm * 113.0 / 95.0;
    const double pxPerMm = std::min(width() / totalW, height() / kHeightMm);
    const double left = (width() - kWidthMm * pxPerMm) / 2 + 2 * kWidthMm / 95.0 * pxPerMm;
    const double top = (height() - kHeightMm * pxPerMm) / 2;
    m_symbol->paint(p, QPointF(left, top), pxPerMm);
}
