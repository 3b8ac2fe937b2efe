#pragma once

#include <QScrollArea>

// A row of panels that come and go (a window's search, payment or address panels): as tall as
// the panels shown and out of the way when none is, and never wider than the window gives it,
// so that opening a panel cannot push the window's buttons off the screen. Panels shown
// together that need more width than the window has scroll sideways.
// In a .ui: promote a QScrollArea; its contents widget holds the panels in a horizontal layout.
class PanelStrip : public QScrollArea
{
    Q_OBJECT
public:
    explicit PanelStrip(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    int scrollBarHeight() const;

    bool m_scrolls = false;
};
