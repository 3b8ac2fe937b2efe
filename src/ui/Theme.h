#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

// The program's look: one application-wide skin (Fusion, a light palette and a few style
// rules), active from the start. A window may switch it off and on again (the logo window
// does while the operator chooses a picture); switching off brings back the platform's own
// look exactly as it was before install().
class Theme : public QObject
{
    Q_OBJECT
public:
    // Applies the skin to the running application; call once after QApplication exists.
    static Theme *install();
    // The installed skin, or nullptr before install().
    static Theme *instance();

    static void setActive(bool active);
    static bool isActive();

    // The skin's own palette and style rules, for windows that draw by themselves.
    static QPalette palette();
    static QString styleSheet();

Q_SIGNALS:
    void activeChanged(bool active);

private:
    explicit Theme(QObject *parent);
    void apply(bool active);

    bool m_active = false;
    QString m_platformStyle;
    QPalette m_platformPalette;
    QString m_platformStyleSheet;
};
