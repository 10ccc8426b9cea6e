#include "platform/X11Desktop.h"

#include "platform/QtScreenGeometry.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Xlib's default handler ends the process on any protocol error; a read of a screen
// area the server refuses must only fail that read (XGetImage then returns null).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Brings one channel of an X pixel to 0..255 whatever the visual's depth.
std::uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    const unsigned long v = (pixel & mask) >> shift;
    return std::uint32_t(max == 255 ? v : (v * 255 + max / 2) / max);
}

// Copies an X image into `block` at `offset`, whatever the server's pixel layout.
void Convert(XImage* image, QImage& block, QPoint offset, QSize size)
{
    const bool native = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000
        && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < size.height(); ++y) {
        auto* dest = reinterpret_cast<QRgb*>(block.scanLine(offset.y() + y)) + offset.x();
        if (native) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
            for (int x = 0; x < size.width(); ++x)
                dest[x] = src[x] | 0xFF000000u;
        } else {
            for (int x = 0; x < size.width(); ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                dest[x] = qRgb(
                    int(Channel(p, image->red_mask)), int(Channel(p, image->green_mask)), int(Channel(p, image->blue_mask)));
            }
        }
    }
}

class X11Desktop final : public Desktop {
public:
    // `display` is read through; `qtDisplay` is Qt's own connection (maybe the same).
    X11Desktop(Display* display, Display* qtDisplay)
        : FDisplay(display)
        , FQtDisplay(qtDisplay)
        , FRoot(DefaultRootWindow(display))
    {
        XSetErrorHandler(IgnoreXError);
    }

    // The root window is in device pixels, whatever Qt's scale.
    QPoint PointerPos() const override
    {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        XQueryPointer(FDisplay, FRoot, &root, &child, &rootX, &rootY, &x, &y, &mask);
        return { rootX, rootY };
    }

    // Two round trips: the pointer, then the block around it.
    TScreenSample SampleAroundPointer(QSize size, QRgb outside) const override
    {
        TScreenSample sample;
        sample.Pointer = PointerPos();
        const QRect area(sample.Pointer - QPoint(size.width() / 2, size.height() / 2), size);
        sample.Block = QImage(size, QImage::Format_RGB32);
        sample.Block.fill(outside);
        const QRect inside = area.intersected(RootRect());
        sample.PointerOnScreen = RootRect().contains(sample.Pointer);
        sample.Read = inside.translated(-area.topLeft());
        if (inside.isEmpty())
            return sample;
        XImage* image = XGetImage(
            FDisplay, FRoot, inside.x(), inside.y(), unsigned(inside.width()), unsigned(inside.height()), AllPlanes, ZPixmap);
        if (!image) {
            // Inside the root window and still refused: a server that lets no client
            // read the screen (rootless XWayland).
            sample.Refused = true;
            sample.PointerOnScreen = false;
            sample.Read = QRect();
            return sample;
        }
        Convert(image, sample.Block, inside.topLeft() - area.topLeft(), inside.size());
        XDestroyImage(image);
        return sample;
    }

    void MovePointerBy(QPoint delta) const override
    {
        XWarpPointer(FDisplay, 0, 0, 0, 0, 0, 0, delta.x(), delta.y());
        XFlush(FDisplay);
    }

    TColor PixelAt(QPoint pos) const override
    {
        if (!RootRect().contains(pos))
            return InvalidColor;
        XImage* image = XGetImage(FDisplay, FRoot, pos.x(), pos.y(), 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return InvalidColor;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        const TColor value
            = PackColor(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask));
        XDestroyImage(image);
        return value;
    }

    QImage CopyBlock(const QRect& area, QRgb outside) const override
    {
        QImage block(area.size(), QImage::Format_RGB32);
        block.fill(outside);
        const QRect inside = area.intersected(RootRect());
        if (inside.isEmpty())
            return block;
        XImage* image = XGetImage(
            FDisplay, FRoot, inside.x(), inside.y(), unsigned(inside.width()), unsigned(inside.height()), AllPlanes, ZPixmap);
        if (!image)
            return block;
        Convert(image, block, inside.topLeft() - area.topLeft(), inside.size());
        XDestroyImage(image);
        return block;
    }

    // The whole area through shared memory: one copy in the server, none on the wire.
    // The segment is kept for the next copy of the same size, which then costs no new
    // pages on either side.
    QImage Snapshot(const QRect& area) const override
    {
        const QRect inside = area.intersected(RootRect());
        if (inside.isEmpty() || !Segment(inside.size()))
            return CopyBlock(area, qRgb(0, 0, 0));
        if (!XShmGetImage(FDisplay, FRoot, FShmImage, inside.x(), inside.y(), AllPlanes))
            return CopyBlock(area, qRgb(0, 0, 0));
        QImage block(area.size(), QImage::Format_RGB32);
        if (inside != area)
            block.fill(qRgb(0, 0, 0));
        Convert(FShmImage, block, inside.topLeft() - area.topLeft(), inside.size());
        return block;
    }

    ~X11Desktop() override
    {
        DropSegment();
        if (FDisplay != FQtDisplay)
            XCloseDisplay(FDisplay);
    }

    // What Qt asked of the server (a window hidden) is done before we read.
    void Flush() const override
    {
        XSync(FQtDisplay, False);
        XSync(FDisplay, False);
    }

    QRect PrimaryScreen() const override { return QtScreenGeometry::PrimaryScreen(); }

    // The primary RandR monitor as the server has it; the whole root window when the
    // server names none.
    QRect PrimaryScreenPixels() const override
    {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(FDisplay, FRoot, True, &count);
        QRect primary;
        for (int i = 0; i < count; ++i) {
            const QRect rect(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
            if (monitors[i].primary || primary.isNull())
                primary = rect;
            if (monitors[i].primary)
                break;
        }
        if (monitors)
            XRRFreeMonitors(monitors);
        return primary.isNull() ? RootRect() : primary;
    }
    QRect VirtualDesktop() const override { return QtScreenGeometry::VirtualDesktop(); }
    QRect ScreenPixels() const override { return RootRect(); }
    QRect WorkAreaNear(const QWidget* widget) const override { return QtScreenGeometry::WorkAreaNear(widget); }

private:
    // A shared-memory image of this size attached to the server, or false.
    bool Segment(QSize size) const
    {
        if (FShmImage && FShmSize == size)
            return true;
        DropSegment();
        if (!XShmQueryExtension(FDisplay))
            return false;
        const int screen = DefaultScreen(FDisplay);
        XImage* image = XShmCreateImage(FDisplay, DefaultVisual(FDisplay, screen), unsigned(DefaultDepth(FDisplay, screen)),
            ZPixmap, nullptr, &FShm, unsigned(size.width()), unsigned(size.height()));
        if (!image)
            return false;
        FShm.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(image->height), IPC_CREAT | 0600);
        void* memory = FShm.shmid >= 0 ? shmat(FShm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (FShm.shmid >= 0)
            shmctl(FShm.shmid, IPC_RMID, nullptr); // freed once both sides let go
        if (memory == reinterpret_cast<void*>(-1)) {
            XDestroyImage(image);
            return false;
        }
        FShm.shmaddr = image->data = static_cast<char*>(memory);
        FShm.readOnly = False;
        const bool attached = XShmAttach(FDisplay, &FShm) != 0;
        XSync(FDisplay, False); // a refused attach (a remote server) shows up here, harmlessly
        FShmImage = image;
        FShmSize = size;
        FShmAttached = attached;
        if (!attached)
            DropSegment();
        return attached;
    }

    void DropSegment() const
    {
        if (!FShmImage)
            return;
        if (FShmAttached) {
            XShmDetach(FDisplay, &FShm);
            XSync(FDisplay, False);
        }
        FShmImage->data = nullptr; // the segment is not Xlib's to free
        XDestroyImage(FShmImage);
        shmdt(FShm.shmaddr);
        FShmImage = nullptr;
        FShmAttached = false;
    }

    QRect RootRect() const
    {
        const int screen = DefaultScreen(FDisplay);
        return { 0, 0, DisplayWidth(FDisplay, screen), DisplayHeight(FDisplay, screen) };
    }

    Display* FDisplay;
    Display* FQtDisplay;
    Window FRoot;
    mutable XShmSegmentInfo FShm {};
    mutable XImage* FShmImage = nullptr;
    mutable QSize FShmSize;
    mutable bool FShmAttached = false;
};

} // namespace

std::unique_ptr<Desktop> CreateX11Desktop()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return nullptr;
    // A connection of our own to the same server. On Qt's, whose events a thread of
    // Qt's reads, every reply is handed between threads: a read of the screen cost half
    // as much again as the same requests on a connection nobody else reads.
    Display* own = XOpenDisplay(DisplayString(x11->display()));
    return std::make_unique<X11Desktop>(own ? own : x11->display(), x11->display());
}

void AnnounceX11Startup(unsigned long window, const QByteArray& startupId)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !window || startupId.isEmpty())
        return;
    Display* display = x11->display();
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    XChangeProperty(display, window, atom("_NET_STARTUP_ID"), atom("UTF8_STRING"), 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(startupId.constData()), int(startupId.size()));
    if (const qsizetype at = startupId.lastIndexOf("_TIME"); at >= 0) {
        bool ok = false;
        const long time = long(startupId.mid(at + 5).toULong(&ok));
        if (ok && time != 0)
            XChangeProperty(display, window, atom("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(&time), 1);
    }
    // The message travels in pieces of 20 bytes, its final zero included.
    const QByteArray message = "remove: ID=" + startupId + '\0';
    for (qsizetype offset = 0; offset < message.size(); offset += 20) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = window;
        event.xclient.message_type = atom(offset == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, message.constData() + offset, size_t(std::min<qsizetype>(20, message.size() - offset)));
        XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    }
    XFlush(display);
}
