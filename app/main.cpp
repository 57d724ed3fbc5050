#include "core/app/identity.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(KvIdentity::ProductName);
    w.showMaximized();
    return app.exec();
}
