/*
 * Takes one picture of every Wayland output through the wlroots screencopy protocol, on a display
 * connection separate from Qt's. TConnection binds the globals it needs in its constructor.
 * Capture then makes three round trips: one for each output's logical rectangle from xdg-output,
 * one that requests a frame per output and learns the buffer it wants, and one after handing each
 * frame a shared-memory buffer, dispatching until every frame is ready or failed. Compose draws
 * the buffers into one QImage. Each TOutput owns its protocol objects and mapping, and
 * TConnection's destructor releases all of them before disconnecting.
 */
#include "platform/ScreenCopy.h"

#include "platform/Logging.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <wayland-client.h>

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One output and, once captured, its picture.
struct TOutput {
    wl_output* Output = nullptr;
    zxdg_output_v1* XdgOutput = nullptr;
    // Set by wl_output's geometry event; any value other than normal makes Capture give up.
    int32_t Transform = WL_OUTPUT_TRANSFORM_NORMAL;
    // Position and size from xdg-output. If the compositor never sends them it stays empty, and
    // Compose then refuses the whole capture.
    QRect Logical;

    zwlr_screencopy_frame_v1* Frame = nullptr;
    uint32_t Format = 0;
    QSize BufferSize;
    uint32_t Stride = 0;
    // Set only by the frame's wl_shm buffer event, so a frame that offers only dmabuf leaves it
    // false and Capture gives up.
    bool HasShmBuffer = false;
    bool YInvert = false;
    // Set by the frame's ready or failed event; Done() ends the wait for this output.
    bool Ready = false;
    bool Failed = false;

    wl_buffer* Buffer = nullptr;
    // MAP_FAILED rather than null marks "not mapped", because that is what mmap returns on failure
    // and what the destructor checks.
    void* Data = MAP_FAILED;
    size_t DataSize = 0;

    // Objects made from the output (buffer, mapping, frame, xdg output) go first.
    // wl_output_release exists only from version 3 on, which is why Global binds outputs only at
    // that version.
    ~TOutput()
    {
        if (Buffer)
            wl_buffer_destroy(Buffer);
        if (Data != MAP_FAILED)
            munmap(Data, DataSize);
        if (Frame)
            zwlr_screencopy_frame_v1_destroy(Frame);
        if (XdgOutput)
            zxdg_output_v1_destroy(XdgOutput);
        if (Output)
            wl_output_release(Output);
    }
    TOutput() = default;
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    [[nodiscard]] bool Done() const { return Ready || Failed; }
};

// A connection of our own to the compositor, for one capture (Qt's connection is its
// Wayland thread's, and a capture blocked on it would stall the program's windows).
class TConnection {
public:
    // A null name connects to the display in WAYLAND_DISPLAY; on failure FDisplay stays null and
    // CanCapture answers false. The single round trip delivers every global, so Global has bound
    // all it needs before the constructor returns.
    TConnection()
        : FDisplay(wl_display_connect(nullptr))
    {
        if (!FDisplay)
            return;
        wl_registry* registry = wl_display_get_registry(FDisplay);
        wl_registry_add_listener(registry, &RegistryListener, this);
        wl_display_roundtrip(FDisplay);
        // Bound objects outlive the registry; only globals announced later are missed, which a
        // connection used for one capture does not need.
        wl_registry_destroy(registry);
    }
    ~TConnection()
    {
        // Outputs are cleared first, because their frames, buffers and xdg outputs must be
        // destroyed while the managers and display still exist.
        FOutputs.clear();
        if (FManager)
            zwlr_screencopy_manager_v1_destroy(FManager);
        if (FXdgOutputs)
            zxdg_output_manager_v1_destroy(FXdgOutputs);
        if (FShm)
            wl_shm_destroy(FShm);
        if (FDisplay)
            wl_display_disconnect(FDisplay);
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // At least one output of version 3 is required besides the three globals, or there is nothing
    // to capture.
    [[nodiscard]] bool CanCapture() const { return FDisplay && FManager && FShm && FXdgOutputs && !FOutputs.empty(); }

    std::optional<TFrozenScreen> Capture(const QRect& desktop, int timeoutMs)
    {
        if (!CanCapture())
            return std::nullopt;
        // The clock covers the whole capture, including the round trips, so `timeoutMs` limits the
        // call as a whole.
        QElapsedTimer clock;
        clock.start();
        // Where each output lies, in the logical pixels Qt places windows in.
        for (auto& output : FOutputs) {
            output->XdgOutput = zxdg_output_manager_v1_get_xdg_output(FXdgOutputs, output->Output);
            zxdg_output_v1_add_listener(output->XdgOutput, &XdgOutputListener, output.get());
        }
        // This round trip also brings the geometry events that the constructor's bindings of the
        // outputs set off, so Transform is known by the check below.
        wl_display_roundtrip(FDisplay);
        for (auto& output : FOutputs) {
            if (output->Transform != WL_OUTPUT_TRANSFORM_NORMAL) {
                qCDebug(lcPortal) << "an output is rotated; left to the portal";
                return std::nullopt;
            }
            // The pointer left out: on a compositor that draws it apart (a hardware
            // cursor), the picture shows what lies under it.
            output->Frame = zwlr_screencopy_manager_v1_capture_output(FManager, 0, output->Output);
            zwlr_screencopy_frame_v1_add_listener(output->Frame, &FrameListener, output.get());
        }
        // The buffer description comes at once (followed by buffer_done from version 3).
        wl_display_roundtrip(FDisplay);
        for (auto& output : FOutputs) {
            // If one frame fails before describing its buffer, offers no shm buffer, or gets no
            // buffer made, the whole capture is dropped rather than composed with a gap.
            if (output->Failed || !output->HasShmBuffer || !MakeBuffer(*output))
                return std::nullopt;
            zwlr_screencopy_frame_v1_copy(output->Frame, output->Buffer);
        }
        // Each wait gets only what is left of the budget: with `timeoutMs` 500 and 120 ms spent in
        // round trips, the first poll waits at most 380 ms.
        while (!std::all_of(FOutputs.begin(), FOutputs.end(), [](const auto& o) { return o->Done(); })) {
            const int left = timeoutMs - int(clock.elapsed());
            if (left <= 0 || !Dispatch(left)) {
                qCDebug(lcPortal) << "no frame from the compositor in time";
                return std::nullopt;
            }
        }
        if (std::any_of(FOutputs.begin(), FOutputs.end(), [](const auto& o) { return o->Failed; }))
            return std::nullopt;
        return Compose(desktop);
    }

private:
    // Reads and handles what the compositor sent, waiting up to `waitMs` for it.
    bool Dispatch(int waitMs)
    {
        // prepare_read refuses while events are already queued, so these are handled first;
        // otherwise poll could wait for data that has already been read.
        while (wl_display_prepare_read(FDisplay) != 0)
            wl_display_dispatch_pending(FDisplay);
        // EAGAIN only means the socket is full, and the rest is sent later, so waiting for events
        // is still worth doing.
        if (wl_display_flush(FDisplay) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(FDisplay);
            return false;
        }
        pollfd fd { wl_display_get_fd(FDisplay), POLLIN, 0 };
        const int ready = poll(&fd, 1, waitMs);
        // A timeout (0) or poll error (-1) must cancel the prepared read before returning.
        if (ready <= 0) {
            wl_display_cancel_read(FDisplay);
            return false;
        }
        if (wl_display_read_events(FDisplay) < 0)
            return false;
        return wl_display_dispatch_pending(FDisplay) >= 0;
    }

    bool MakeBuffer(TOutput& output)
    {
        // For example, a 1920x1080 buffer with a stride of 7680 gives 8,294,400 bytes; a size of
        // zero means the buffer event gave nothing usable.
        output.DataSize = size_t(output.Stride) * size_t(output.BufferSize.height());
        if (output.DataSize == 0)
            return false;
        // An anonymous file that the compositor maps through the pool; this side keeps it only as
        // the mapping in Data.
        const int fd = memfd_create("tintora-screencopy", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        if (ftruncate(fd, off_t(output.DataSize)) != 0) {
            close(fd);
            return false;
        }
        output.Data = mmap(nullptr, output.DataSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (output.Data == MAP_FAILED) {
            close(fd);
            return false;
        }
        wl_shm_pool* pool = wl_shm_create_pool(FShm, fd, int32_t(output.DataSize));
        output.Buffer = wl_shm_pool_create_buffer(
            pool, 0, output.BufferSize.width(), output.BufferSize.height(), int32_t(output.Stride), output.Format);
        // The pool and the descriptor can go at once, because the buffer made from the pool keeps
        // the memory, and this side reads through Data.
        wl_shm_pool_destroy(pool);
        close(fd);
        return output.Buffer != nullptr;
    }

    // The outputs' pictures put together where the outputs lie, at the largest scale.
    std::optional<TFrozenScreen> Compose(const QRect& desktop) const
    {
        // The largest buffer-to-logical width ratio: a 3840-wide buffer on a 1920-wide output
        // gives 2, so a second output at scale 1 is drawn enlarged to 2 as well.
        qreal scale = 0;
        for (const auto& output : FOutputs) {
            if (output->Logical.isEmpty())
                return std::nullopt;
            scale = std::max(scale, qreal(output->BufferSize.width()) / output->Logical.width());
        }
        TFrozenScreen screen;
        screen.Logical = desktop;
        // For example, a 3840x1080 logical desktop at scale 2 gives a 7680x2160 picture; any part
        // of the desktop that no output covers stays black.
        screen.Image = QImage(qRound(desktop.width() * scale), qRound(desktop.height() * scale), QImage::Format_RGB32);
        screen.Image.fill(Qt::black);
        QPainter painter(&screen.Image);
        for (const auto& output : FOutputs) {
            QImage picture = OutputPicture(*output);
            if (picture.isNull())
                return std::nullopt;
            // The output's offset from the desktop's corner, times the scale: an output at (1920,
            // 0) on a desktop at (0, 0) lands at x = 3840 when the scale is 2.
            const QRectF place((output->Logical.x() - desktop.x()) * scale, (output->Logical.y() - desktop.y()) * scale,
                output->Logical.width() * scale, output->Logical.height() * scale);
            if (picture.size() == place.size().toSize())
                painter.drawImage(place.topLeft(), picture);
            else // an output at a smaller scale: each of its pixels becomes a square of equal ones
                painter.drawImage(place, picture.scaled(place.size().toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
            // Each output keeps its own scale, so a caller can tell which parts of the picture
            // were enlarged.
            screen.Outputs.append({ output->Logical, qreal(output->BufferSize.width()) / output->Logical.width() });
        }
        return screen;
    }

    static QImage OutputPicture(const TOutput& output)
    {
        QImage::Format format = QImage::Format_Invalid;
        // The wl_shm formats are little-endian words: XRGB8888 matches QImage's RGB32 and XBGR8888
        // matches RGBX8888 on a little-endian machine. The alpha of the ARGB and ABGR forms is
        // ignored.
        switch (output.Format) {
        case WL_SHM_FORMAT_XRGB8888:
        case WL_SHM_FORMAT_ARGB8888:
            format = QImage::Format_RGB32;
            break;
        case WL_SHM_FORMAT_XBGR8888:
        case WL_SHM_FORMAT_ABGR8888:
            format = QImage::Format_RGBX8888;
            break;
        default:
            qCDebug(lcPortal) << "buffer format" << Qt::hex << output.Format << "not read; left to the portal";
            return {};
        }
        const QImage wrapped(static_cast<const uchar*>(output.Data), output.BufferSize.width(), output.BufferSize.height(),
            qsizetype(output.Stride), format);
        QImage picture = wrapped.convertToFormat(QImage::Format_RGB32); // a copy: the buffer goes with the connection
        // The compositor flags a buffer stored bottom row first; it is flipped vertically to stand
        // upright.
        if (output.YInvert)
            picture.mirror(false, true);
        return picture;
    }

    // Only the first screencopy manager, xdg-output manager and shm found are bound, and every
    // wl_output of version 3 or later gets its own TOutput. Versions are capped at the events
    // these listeners handle: screencopy 3 and xdg-output 2.
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* self = static_cast<TConnection*>(data);
        if (qstrcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && !self->FManager) {
            self->FManager = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, std::min(version, 3u)));
        } else if (qstrcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !self->FXdgOutputs) {
            self->FXdgOutputs = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
        } else if (qstrcmp(interface, wl_shm_interface.name) == 0 && !self->FShm) {
            self->FShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (qstrcmp(interface, wl_output_interface.name) == 0 && version >= 3) {
            auto output = std::make_unique<TOutput>();
            output->Output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 3));
            wl_output_add_listener(output->Output, &OutputListener, output.get());
            self->FOutputs.push_back(std::move(output));
        }
    }
    // Removals are ignored, since the connection lives for one capture only.
    static void GlobalRemove(void*, wl_registry*, uint32_t) { }

    // Of the output's geometry only the transform is kept; xdg-output gives the logical place.
    static void OutputGeometry(
        void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t transform)
    {
        static_cast<TOutput*>(data)->Transform = transform;
    }
    static void OutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) { }
    static void OutputDone(void*, wl_output*) { }
    static void OutputScale(void*, wl_output*, int32_t) { }

    static void XdgPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
    {
        static_cast<TOutput*>(data)->Logical.moveTo(x, y);
    }
    static void XdgSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
    {
        static_cast<TOutput*>(data)->Logical.setSize({ width, height });
    }
    static void XdgDone(void*, zxdg_output_v1*) { }
    static void XdgName(void*, zxdg_output_v1*, const char*) { }
    static void XdgDescription(void*, zxdg_output_v1*, const char*) { }

    static void FrameBuffer(
        void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height, uint32_t stride)
    {
        auto* output = static_cast<TOutput*>(data);
        output->Format = format;
        output->BufferSize = QSize(int(width), int(height));
        output->Stride = stride;
        output->HasShmBuffer = true;
    }
    static void FrameFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags)
    {
        static_cast<TOutput*>(data)->YInvert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    }
    static void FrameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t)
    {
        static_cast<TOutput*>(data)->Ready = true;
    }
    static void FrameFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<TOutput*>(data)->Failed = true; }
    // Damage and dmabuf offers are not used, and buffer_done needs no handling because Capture's
    // round trip already waits past the buffer description.
    static void FrameDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) { }
    static void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { }
    static void FrameBufferDone(void*, zwlr_screencopy_frame_v1*) { }

    static constexpr wl_registry_listener RegistryListener { Global, GlobalRemove };
    // Wayland headers that declare the version 4 name and description events give the listener two
    // more slots; these stay null because outputs are bound at version 3, which never sends those
    // events.
    static constexpr wl_output_listener OutputListener { OutputGeometry, OutputMode, OutputDone, OutputScale,
#ifdef WL_OUTPUT_NAME_SINCE_VERSION
        nullptr, nullptr
#endif
    };
    static constexpr zxdg_output_v1_listener XdgOutputListener { XdgPosition, XdgSize, XdgDone, XdgName, XdgDescription };
    static constexpr zwlr_screencopy_frame_v1_listener FrameListener { FrameBuffer, FrameFlags, FrameReady, FrameFailed,
        FrameDamage, FrameDmabuf, FrameBufferDone };

    wl_display* FDisplay = nullptr;
    zwlr_screencopy_manager_v1* FManager = nullptr;
    zxdg_output_manager_v1* FXdgOutputs = nullptr;
    wl_shm* FShm = nullptr;
    std::vector<std::unique_ptr<TOutput>> FOutputs;
};

} // namespace

// Worked out once per process: outside a Wayland session, or when the environment asks for the
// portal, the answer is false without connecting. Otherwise a throwaway connection checks that the
// globals are there.
bool ScreenCopy::Available()
{
    static const bool available = [] {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland"))
            return false;
        if (qEnvironmentVariable("TINTORA_CAPTURE") == QLatin1String("portal"))
            return false;
        return TConnection().CanCapture();
    }();
    return available;
}

std::optional<TFrozenScreen> ScreenCopy::CaptureDesktop(const QRect& desktop, int timeoutMs)
{
    // A fresh connection for each capture. It is torn down on return, after Compose has copied the
    // pixels out of its buffers.
    TConnection connection;
    std::optional<TFrozenScreen> screen = connection.Capture(desktop, timeoutMs);
    qCDebug(lcPortal) << "screencopy without the pointer:" << (screen ? "taken" : "not taken");
    return screen;
}
