/*
 * Serves a desktop from the in-memory Screen image for tests: pixel reads and block copies map
 * screen coordinates through Origin, sampling can be made to fail with RefuseReads, and
 * FreezeScreen either defers to the live base behaviour or answers at once with FreezeAnswer while
 * counting requests.
 */
#include "FakeDesktop.h"

#include <QWidget>

#include <utility>

FakeDesktop::FakeDesktop(QSize size, QRgb fill)
    : Screen(size, QImage::Format_RGB32)
    , Primary(size)
{
    Screen.fill(fill);
}

TColor FakeDesktop::PixelAt(QPoint pos) const
{
    // With Origin (-1280,0), the point (-1280,5) is Screen's pixel (0,5).
    const QPoint local = pos - Origin;
    if (!Screen.rect().contains(local))
        return InvalidColor;
    const QRgb rgb = Screen.pixel(local);
    return FromQRgb(rgb);
}

QImage FakeDesktop::CopyBlock(const QRect& area, QRgb outside) const
{
    return ImageBlock(Screen, area.translated(-Origin), outside);
}

TScreenSample FakeDesktop::SampleAroundPointer(QSize size, QRgb outside) const
{
    TScreenSample sample = Desktop::SampleAroundPointer(size, outside);
    // The pointer stays as sampled; only the pixels and the read area are dropped.
    if (RefuseReads) {
        sample.Block.fill(outside);
        sample.Refused = true;
        sample.Read = QRect();
    }
    return sample;
}

QRect FakeDesktop::WorkAreaNear(const QWidget* widget) const
{
    if (WorkAreas.isEmpty())
        return { QPoint(0, 0), Primary };
    // A null widget measures from (0,0).
    const QPoint centre = widget ? widget->mapToGlobal(widget->rect().center()) : QPoint();
    const QRect* best = &WorkAreas.front();
    for (const QRect& area : WorkAreas) {
        // An area that holds the centre wins at once; otherwise the nearest centre by Manhattan
        // distance, the earlier one on ties.
        if (area.contains(centre))
            return area;
        if ((area.center() - centre).manhattanLength() < (best->center() - centre).manhattanLength())
            best = &area;
    }
    return *best;
}

void FakeDesktop::FreezeScreen(TFreezeScope scope, QObject* context, TFreezeDone done) const
{
    // Counted through the const interface, so tests can check how often and from which window it
    // was asked.
    ++const_cast<FakeDesktop*>(this)->FreezeRequests;
    const_cast<FakeDesktop*>(this)->FreezeContext = context;
    if (Live) {
        Desktop::FreezeScreen(scope, context, std::move(done));
        return;
    }
    TFreezeResult result = FreezeAnswer;
    // Only a successful answer is cut to the primary monitor; a failure is passed on as it is.
    if (result.Ok() && scope == TFreezeScope::PrimaryScreen)
        result.Screen = result.Screen.Part(PrimaryScreen());
    // Not live: `done` runs before FreezeScreen returns.
    done(result);
}
