#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("kdsp"));
    window.resize(1014, 700);
    window.show();
    return app.exec();
}
