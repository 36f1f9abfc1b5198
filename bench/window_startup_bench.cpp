// Start-up of the window against an empty Qt window of the same size, in one run: each round
// starts this program twice as a child, once per kind of window, and times it from the start of
// the process until its window has been shown and painted for the first time.
//
// Usage: window_startup_bench [ROUNDS]   (uses the platform of the environment: xcb with DISPLAY,
// or QT_QPA_PLATFORM=offscreen)

#include "program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Prints "listo" once the window's first exposure has been painted, then quits.
class ReadyWhenPainted final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !reported_) {
            reported_ = true;
            // Widgets paint synchronously on exposure; the zero timer runs after that paint.
            QTimer::singleShot(0, [] {
                std::puts("listo");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

void WatchFirstFrame(QWidget& window, ReadyWhenPainted& ready)
{
    window.windowHandle()->installEventFilter(&ready);
}

// The real program's start-up, or a bare Qt program with an empty window of the same size.
int Child(int argc, char* argv[], bool fullWindow)
{
    ReadyWhenPainted ready;
    if (fullWindow) {
        // The program as the launcher starts it without a file: its name alone, not this
        // benchmark's own option.
        int programArgc = 1;
        return frecuencias::RunProgram(programArgc, argv,
                                       [&ready](QWidget& window) { WatchFirstFrame(window, ready); });
    }
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(959, 530);
    window.show();
    WatchFirstFrame(window, ready);
    return QApplication::exec();
}

// Milliseconds from starting the child until it reports its window painted.
double TimeChild(const QString& program, const QString& mode)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(program, {mode});
    while (child.waitForReadyRead(10000)) {
        if (child.readAllStandardOutput().contains("listo")) {
            const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            child.waitForFinished(10000);
            return milliseconds;
        }
    }
    child.kill();
    child.waitForFinished();
    return -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--vacia") == 0) {
        return Child(argc, argv, false);
    }
    if (argc > 1 && std::strcmp(argv[1], "--ventana") == 0) {
        return Child(argc, argv, true);
    }
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QString self = QCoreApplication::applicationFilePath();
    TimeChild(self, QStringLiteral("--vacia")); // warms the file cache and the font cache
    TimeChild(self, QStringLiteral("--ventana"));
    std::vector<double> empty;
    std::vector<double> full;
    for (int round = 0; round < rounds; ++round) {
        empty.push_back(TimeChild(self, QStringLiteral("--vacia")));
        full.push_back(TimeChild(self, QStringLiteral("--ventana")));
        if (empty.back() < 0 || full.back() < 0) {
            std::fprintf(stderr, "window_startup_bench: una ventana no llegó a mostrarse\n");
            return 1;
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("plataforma: %s, %d rondas alternas\n",
                platform != nullptr ? platform : (std::getenv("DISPLAY") != nullptr ? "xcb" : "?"), rounds);
    std::printf("ventana vacía 959 x 530:   mediana %.1f ms, mínimo %.1f ms\n", Median(empty),
                *std::min_element(empty.begin(), empty.end()));
    std::printf("ventana del programa:      mediana %.1f ms, mínimo %.1f ms\n", Median(full),
                *std::min_element(full.begin(), full.end()));
    std::printf("cociente de las medianas:  %.2f (objetivo: como mucho 1.20)\n", Median(full) / Median(empty));
    return 0;
}
