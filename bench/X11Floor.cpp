// The floor of one eyedropper move on X11: what any program must ask the server for,
// one pointer query and one 32 x 24 block around it, straight through Xlib with no Qt
// and no conversion. Kept apart because the X headers clash with Qt's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include <benchmark/benchmark.h>

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void X11Floor(benchmark::State& state)
{
    Display* display = std::getenv("TINTORA_BENCH_X11") ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        state.SkipWithError("set TINTORA_BENCH_X11=1 and DISPLAY");
        return;
    }
    XSetErrorHandler(IgnoreXError);
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    for (auto _ : state) {
        Window rootReturn = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int wx = 0;
        int wy = 0;
        unsigned int mask = 0;
        XQueryPointer(display, root, &rootReturn, &child, &x, &y, &wx, &wy, &mask);
        const int left = x - 16 < 0 ? 0 : (x + 16 > width ? width - 32 : x - 16);
        const int top = y - 12 < 0 ? 0 : (y + 12 > height ? height - 24 : y - 12);
        XImage* image = XGetImage(display, root, left, top, 32, 24, AllPlanes, ZPixmap);
        benchmark::DoNotOptimize(image);
        if (image)
            XDestroyImage(image);
    }
    XCloseDisplay(display);
}
BENCHMARK(X11Floor);

} // namespace
