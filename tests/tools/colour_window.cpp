// A window filled with one colour, for a picker to pick from on a desktop where the
// tests cannot use a terminal for that (foot ends on KWin's virtual output).
//
//   colour_window TITLE RRGGBB
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

#include <cstdio>

namespace {

class TColourWindow : public QRasterWindow {
public:
    explicit TColourWindow(QColor colour)
        : FColour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), FColour); }

private:
    QColor FColour;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QColor colour(QLatin1Char('#') + QString::fromLatin1(argc == 3 ? argv[2] : ""));
    if (argc != 3 || !colour.isValid()) {
        std::fprintf(stderr, "usage: colour_window TITLE RRGGBB\n");
        return 2;
    }
    TColourWindow window(colour);
    window.setTitle(QString::fromLocal8Bit(argv[1]));
    // No frame: the colour's edges are the window's.
    window.setFlag(Qt::FramelessWindowHint);
    window.resize(400, 300);
    window.show();
    return app.exec();
}
