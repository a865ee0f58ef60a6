// The yardstick of the start-up comparison: the least a Qt Widgets program shows, a main window
// with a menu bar and a status bar, shown maximised like the program's own.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Окно"));
    window.menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Выход"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("Помощь"));
    window.statusBar()->showMessage(QStringLiteral("Готово"));
    window.showMaximized();
    return QApplication::exec();
}
