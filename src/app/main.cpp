#include "Database.h"
#include "StoreError.h"
#include "StoreSettings.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quilon"));
    QApplication::setApplicationName(QStringLiteral("Quilon"));
    Database db(StoreSettings::fromSettings(QApplication::arguments()));
    try {
        db.open();
    } catch (const StoreError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Quilon"), e.message());
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Quilon"));
    w.show();
    return app.exec();
}
