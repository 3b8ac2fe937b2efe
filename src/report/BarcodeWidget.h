#pragma once

#include "Ean13Symbol.h"

#include <QWidget>

#include <memory>

// An EAN-13 symbol drawn on screen, scaled to the widget with the label's proportions.
class BarcodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BarcodeWidget(QWidget *parent = nullptr);

    void setCode(const QString &code);
    QString code() const { return m_code; }
    // The symbol drawn, or nullptr when the code is empty or not a valid EAN-13.
    const Ean13Symbol *symbol() const;
    QSize sizeHint() const override { return QSize(200, 125); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_code;
    std::shared_ptr<const Ean13Symbol> m_symbol;
};
