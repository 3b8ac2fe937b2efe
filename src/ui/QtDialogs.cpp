/*
 * Implements the Dialogs interface on QMessageBox, QInputDialog and QFileDialog, each run modally.
 * The message and input boxes take their caption from captionOr and their parent from parentOr,
 * and are passed to markAsBox before they run. Message boxes then get a spacer from fitCaption,
 * and the prompt gets a minimum entry width; both come from captionWidth, so the title shows whole
 * in the title bar. Each result is mapped back to a bool, an Answer or the chosen text.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {
QWidget *parentOr(QWidget *parent)
{
    // With no parent given, the box attaches to the active window; when no window is active, the
    // box has no parent.
    return parent ? parent : QApplication::activeWindow();
}

// A box at least this wide shows its caption whole in the window manager's title bar: the
// caption as the platform writes it (with the program's display name when one is set) in a
// bold title font, beside the bar's icon and its three buttons.
int captionWidth(const QWidget *box)
{
    QString title = box->windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    // The display name is appended after a dash only when it differs from the application name and
    // the title doesn't already end with it; an empty title becomes the name alone.
    if (!name.isEmpty() && name != QCoreApplication::applicationName() && !title.endsWith(name))
        title = title.isEmpty() ? name : title + QStringLiteral(" \u2014 ") + name;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics fm(font);
    // Four slots of the font's height plus 16 pixels each stand for the icon and the three
    // buttons: with a 20-pixel height, that adds 144 pixels to the title's advance.
    return fm.horizontalAdvance(title) + 4 * (fm.height() + 16);
}

// QMessageBox sizes itself when shown; a spacer as wide as the caption needs keeps it from
// cutting the caption short.
void fitCaption(QMessageBox &box)
{
    // Only a grid layout gets the spacer, which sits in a new bottom row spanning every column,
    // fixed at the caption width and zero height.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(
            new QSpacerItem(captionWidth(&box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

QString QtDialogs::captionOr(const QString &caption) const
{
    if (!caption.isEmpty())
        return caption;
    // A caption passed by the caller wins, then the constructor's default, then the application
    // name.
    return m_caption.isEmpty() ? QApplication::applicationName() : m_caption;
}

void QtDialogs::message(const QString &text, const QString &caption, Kind kind, QWidget *parent)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Error: icon = QMessageBox::Critical; break;
    // Any other kind leaves the box without an icon.
    default: break;
    }
    QMessageBox box(icon, captionOr(caption), text, QMessageBox::Ok, parentOr(parent));
    markAsBox(&box);
    fitCaption(box);
    box.exec();
}

void QtDialogs::showError(const QString &text, QWidget *parent)
{
    // The error box always uses the default caption, since it passes an empty one.
    QMessageBox box(QMessageBox::Critical, captionOr(QString()), text, QMessageBox::Ok,
                    parentOr(parent));
    markAsBox(&box);
    fitCaption(box);
    box.exec();
}

bool QtDialogs::question(const QString &text, const QString &caption, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, captionOr(caption), text,
                    QMessageBox::Yes | QMessageBox::No, parentOr(parent));
    box.setButtonText(QMessageBox::Yes, QStringLiteral("&Sim"));
    box.setButtonText(QMessageBox::No, QStringLiteral("&Não"));
    markAsBox(&box);
    fitCaption(box);
    // Any result other than Sim gives false.
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::okCancel(const QString &text, const QString &caption, QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, captionOr(caption), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parentOr(parent));
    // Cancel's text is set through its button, and Ok keeps Qt's own text.
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    markAsBox(&box);
    fitCaption(box);
    return box.exec() == QMessageBox::Ok;
}

Dialogs::Answer QtDialogs::yesNoCancel(const QString &text, const QString &caption,
                                       QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, captionOr(caption), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentOr(parent));
    box.setButtonText(QMessageBox::Yes, QStringLiteral("&Sim"));
    box.setButtonText(QMessageBox::No, QStringLiteral("&Não"));
    box.setButtonText(QMessageBox::Cancel, QStringLiteral("&Cancelar"));
    // Enter picks Sim, and Esc picks Cancelar.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    markAsBox(&box);
    fitCaption(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other exec result maps to Cancel, so an unexpected result never reads as a save or a
    // discard.
    default:
        return Answer::Cancel;
    }
}

bool QtDialogs::prompt(const QString &caption, const QString &label, QString &value, bool password,
                       QWidget *parent)
{
    QInputDialog box(parentOr(parent));
    box.setWindowTitle(captionOr(caption));
    box.setLabelText(label);
    box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(value);
    markAsBox(&box);
    // The entry is what sets the prompt's width: wide enough that the caption shows whole.
    if (auto *entry = box.findChild<QLineEdit *>()) {
        // The layout's side margins are taken off the entry's width so that the dialog as a whole
        // reaches the caption width; with no layout, nothing is taken off.
        const QMargins m = box.layout() ? box.layout()->contentsMargins() : QMargins();
        entry->setMinimumWidth(captionWidth(&box) - m.left() - m.right());
    }
    // When the prompt is rejected, value keeps what the caller passed in.
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

QString QtDialogs::openFile(const QString &caption, const QString &dir, const QString &filter,
                            QWidget *parent)
{
    // An empty string comes back when the operator cancels.
    return QFileDialog::getOpenFileName(parentOr(parent), caption, dir, filter);
}

QString QtDialogs::saveFile(const QString &caption, const QString &dir, const QString &filter,
                            QWidget *parent)
{
    return QFileDialog::getSaveFileName(parentOr(parent), caption, dir, filter);
}
