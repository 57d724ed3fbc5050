// The bare side of the login benchmark (login_paint_bench): a Qt program
// with nothing of its own that shows a dialog of the login form's size and
// widgets with the same texts, and prints the time of the dialog's first
// paint on the monotonic clock, the CPU time it took and the digest of what
// it shows.
//
//   login_paint_bare folder year account-set operator
#include "bench_first_paint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <cstdio>

// Returns 2 on a wrong argument count and 0 once the dialog has closed. The dialog lives on the
// stack and is the parent of the widgets made with new, so they are deleted along with it.
int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    const QStringList args = QApplication::arguments();
    // The program name counts too, so the four operands make 5. The list is read after
    // QApplication is built, which has by then taken out the options Qt itself handles.
    if (args.size() != 5)
        return 2;

    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("打开朔禾岚数据文件"));
    auto* folder = new QLineEdit(args[1], &dlg);
    folder->setReadOnly(true);
    auto* year = new QComboBox(&dlg);
    year->addItem(args[2]);
    auto* list = new QListWidget(&dlg);
    list->setViewMode(QListView::IconMode);
    // The item gets no parent here; addItem hands its ownership to the list.
    list->addItem(new QListWidgetItem(QApplication::style()->standardIcon(QStyle::SP_DirIcon), args[3]));
    auto* op = new QComboBox(&dlg);
    op->addItem(args[4]);
    auto* password = new QLineEdit(&dlg);
    password->setEchoMode(QLineEdit::Password);
    const QDateTime now = QDateTime::currentDateTime();
    // Each arg call fills the lowest marker left, so the calls must stay in the order %1 to %6.
    // The widths pad with spaces, not zeros: March gives " 3".
    auto* clock = new QLabel(QStringLiteral("%1年%2月%3日  %4时%5分%6秒")
                                 .arg(now.date().year(), 4)
                                 .arg(now.date().month(), 2)
                                 .arg(now.date().day(), 2)
                                 .arg(now.time().hour(), 2)
                                 .arg(now.time().minute(), 2)
                                 .arg(now.time().second(), 2),
                             &dlg);
    auto* ok = new QPushButton(QStringLiteral("&O.打开"), &dlg);
    ok->setDefault(true);

    auto* grid = new QGridLayout(&dlg);
    grid->addWidget(new QLabel(QStringLiteral("账套组位置:"), &dlg), 0, 0);
    // Spans columns 1 and 2, leaving column 3 of the row for the browse button.
    grid->addWidget(folder, 0, 1, 1, 2);
    grid->addWidget(new QPushButton(QStringLiteral("&B.浏览"), &dlg), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("年度:"), &dlg), 1, 0);
    grid->addWidget(year, 1, 1);
    grid->addWidget(list, 2, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("操作员:"), &dlg), 3, 0);
    grid->addWidget(op, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("口令:"), &dlg), 4, 0);
    grid->addWidget(password, 4, 1);
    grid->addWidget(new QCheckBox(QStringLiteral("下次用文件对话框打开(&G)"), &dlg), 5, 0, 1, 2);
    grid->addWidget(clock, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("&F.搜索"), &dlg));
    buttons->addWidget(new QPushButton(QStringLiteral("&N.新建"), &dlg));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(new QPushButton(QStringLiteral("&X.取消"), &dlg));
    // The button row has no owner until this call gives it to the grid.
    grid->addLayout(buttons, 7, 0, 1, 4);
    dlg.resize(640, 420);

    // Declared after dlg, which the predicate captures by reference, so the watch is destroyed
    // first.
    BenchFirstPaint::CWatch watch([&dlg](QWidget* w) { return w == &dlg; },
                                  [](double at, QWidget* window) {
                                      std::printf("%.6f %.6f %s\n", at, BenchFirstPaint::ProcessCpu(),
                                                  BenchFirstPaint::Look(window).constData());
                                      // Stdout is usually block buffered when piped; the flush
                                      // hands the line to a reader at once.
                                      std::fflush(stdout);
                                      // No button is connected to anything, so this close is what
                                      // ends exec without a user.
                                      window->close();
                                  });
    // A filter on the application object sees the events of all its widgets, hence the predicate
    // that picks out the dialog. It must be in place before exec, which shows the dialog.
    qapp.installEventFilter(&watch);
    dlg.exec();
    return 0;
}
