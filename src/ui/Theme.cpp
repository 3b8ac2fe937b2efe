/*
 * Switches the whole application between one fixed skin (the Fusion style, palette() and the few
 * rules of styleSheet()) and the platform look in place when the object was built. The single
 * Theme is a child of the application object, found again by its object name, so the static calls
 * need no global. Before install() creates it, setActive() does nothing and isActive() reports
 * false; apply() swaps the look and emits activeChanged only on a real change.
 */
#include "Theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace
{
const char *const kObjectName = "quilonTheme";
}

Theme::Theme(QObject *parent) : QObject(parent)
{
    setObjectName(QLatin1String(kObjectName));
    // The platform look is captured once, here, so install() must run before anything else changes
    // the style, palette or style rules; otherwise apply(false) brings back that changed look. The
    // style is kept by name and rebuilt through QStyleFactory.
    m_platformStyle = QApplication::style()->name();
    m_platformPalette = QApplication::palette();
    m_platformStyleSheet = qApp->styleSheet();
}

Theme *Theme::instance()
{
    // Kept by the application object itself, so it lives and dies with it.
    return qApp ? qApp->findChild<Theme *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

Theme *Theme::install()
{
    if (!qApp)
        return nullptr;
    Theme *t = instance();
    if (!t)
        t = new Theme(qApp);
    // m_active starts false, so the first install() switches the skin on; a second install() finds
    // the same object already active and changes nothing.
    t->apply(true);
    return t;
}

void Theme::setActive(bool active)
{
    if (Theme *t = instance())
        t->apply(active);
}

bool Theme::isActive()
{
    const Theme *t = instance();
    return t && t->m_active;
}

QPalette Theme::palette()
{
    QPalette p;
    // The accent matches the colour the style rules give group titles and grid selections
    // (#2F6FB0); change both together.
    const QColor window(0xF3, 0xF5, 0xF8);
    const QColor text(0x1F, 0x29, 0x33);
    const QColor accent(0x2F, 0x6F, 0xB0);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xF7));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFB, 0xE6));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x94, 0xA0));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xE6, 0xEA, 0xF0));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xDD, 0xE2, 0xE9));
    p.setColor(QPalette::Mid, QColor(0xB8, 0xC1, 0xCC));
    p.setColor(QPalette::Dark, QColor(0x8C, 0x96, 0xA3));
    p.setColor(QPalette::Shadow, QColor(0x4A, 0x52, 0x5C));
    const QColor disabled(0x9A, 0xA3, 0xAE);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

QString Theme::styleSheet()
{
    // Few rules: the palette does most of the work, and sizes stay those of the style.
    return QStringLiteral(
        "QGroupBox { font-weight: bold; }"
        "QGroupBox::title { color: #2F6FB0; }"
        "QTableView { gridline-color: #D5DBE3; selection-background-color: #2F6FB0; }"
        "QHeaderView::section { background: #E6EAF0; border: none;"
        " border-right: 1px solid #CBD2DB; border-bottom: 1px solid #CBD2DB; padding: 3px; }"
        "QLineEdit:read-only, QPlainTextEdit[readOnly=\"true\"] { background: #F0F2F5; }"
        "QStatusBar { background: #E6EAF0; }");
}

void Theme::apply(bool active)
{
    // Repeated calls with the same state stop here, so activeChanged fires once per change.
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(palette());
        qApp->setStyleSheet(styleSheet());
    } else {
        // Style rules first: dropping them gives widgets back the palette they had.
        qApp->setStyleSheet(m_platformStyleSheet);
        // If the saved style name cannot be rebuilt, Fusion stays while the palette and rules
        // still go back.
        if (QStyle *s = QStyleFactory::create(m_platformStyle))
            QApplication::setStyle(s);
        QApplication::setPalette(m_platformPalette);
    }
    Q_EMIT activeChanged(active);
}
