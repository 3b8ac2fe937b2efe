/*
 * A QScrollArea whose contents widget holds panels. Its event filter on that widget catches each
 * child as it is polished and installs itself on it, so every show or hide of a panel calls
 * follow, which hides the strip when no panel is shown. The size hints report the panels' height
 * plus the scroll bar's only while m_scrolls is set, and resizeEvent sets that flag.
 */
#include "PanelStrip.h"

#include <QEvent>
#include <QScrollBar>

PanelStrip::PanelStrip(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // No vertical scrolling: the height follows the panels.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int PanelStrip::scrollBarHeight() const
{
    // Zero unless the panels are wider than the viewport.
    return m_scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
}

QSize PanelStrip::sizeHint() const
{
    if (!widget())
        return QSize(0, 0);
    return QSize(widget()->sizeHint().width(), widget()->sizeHint().height() + scrollBarHeight());
}

QSize PanelStrip::minimumSizeHint() const
{
    // The height of the panels shown, never their width: that is what the scroll bar is for.
    if (!widget())
        return QSize(0, 0);
    return QSize(0, widget()->minimumSizeHint().height() + scrollBarHeight());
}

void PanelStrip::follow()
{
    bool any = false;
    if (QWidget *w = widget())
        for (QObject *o : w->children())
            if (auto *panel = qobject_cast<QWidget *>(o); panel && !panel->isHidden())
                any = true;
    // Counts only direct widget children that were not explicitly hidden.
    setVisible(any);
    updateGeometry();
}

bool PanelStrip::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *w = widget();
    if (w && watched == w) {
        if (event->type() == QEvent::ChildPolished) {
            // Each panel, as it is made ready, tells when it is shown or hidden.
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType()) {
                // Removing before installing keeps a child polished twice from being filtered
                // twice.
                child->removeEventFilter(this);
                child->installEventFilter(this);
                follow();
            }
        } else if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
    } else if (w && watched->parent() == w &&
               (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        follow();
    }
    return QScrollArea::eventFilter(watched, event);
}

void PanelStrip::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Panels needing 900 px in a 700 px viewport set the flag, and updateGeometry lets the layout
    // add the bar's height.
    const bool scrolls = widget() && widget()->minimumSizeHint().width() > viewport()->width();
    if (scrolls != m_scrolls) {
        m_scrolls = scrolls;
        updateGeometry();
    }
}
