// The main window's history: the 16-slot ring, its grid and its file.
#include "color/Contrast.h"
#include "main/mainRGB.h"

#include "controls/bsSkinDrawGrid.h"
#include "core/DataPaths.h"
#include "core/MessageBox.h"
#include "core/global.h"
#include "main/HistoryFile.h"
#include "main/HistoryRing.h"

#include <QPainter>
#include <QTimer>

namespace {

QString HistoryPath() { return DataPaths::HistoryFile(); }

// A portable copy's folder may be open to others: no links there.
THistoryLinks HistoryLinks() { return DataPaths::Portable() ? THistoryLinks::Refuse : THistoryLinks::Follow; }

void ShowPlainMessage(const std::exception& error)
{
    RunMessageBox(QMessageBox::NoIcon, AppTitle, QString::fromLocal8Bit(error.what()), mbOK);
}

} // namespace

void TfrmMain::PushHistory()
{
    if (!PushSlot(FHistory, FNextSlot, FLastSlot, FPickedColor))
        return;
    // Column first: when both change, the grid passes through (new column, old row).
    sdgHistory->SetCol(FLastSlot % 4);
    sdgHistory->SetRow(FLastSlot / 4);
    sdgHistory->update();
    WriteHistoryThrough();
}

void TfrmMain::sdgHistorySelectCell(int col, int row, bool&)
{
    const TRGBColor slot = FHistory[std::size_t(row * sdgHistory->ColCount + col)];
    if (slot == CurrentColor)
        return;
    CurrentColor = slot;
    UpdateViews();
    WriteHistoryThrough();
}

void TfrmMain::sdgHistoryDrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected)
{
    const TRGBColor slot = FHistory[std::size_t(row * sdgHistory->ColCount + col)];
    painter.fillRect(rect, ToQColor(slot));
    if (selected) {
        const TRGBColor mark = ReadableComplementOf(slot);
        painter.setPen(ToQColor(mark));
        painter.drawText(QRect(rect.left() + 5, rect.top() - 2, rect.width(), rect.height() + 2), Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("+"));
    }
}

void TfrmMain::LoadHistory()
{
    try {
        THistoryState state { CurrentColor, FNextSlot, FLastSlot, FHistory };
        FHistoryFileUsable = LoadHistoryFile(HistoryPath(), state, HistoryLinks()) == THistoryLoad::Read;
        CurrentColor = state.Current;
        FNextSlot = state.NextSlot;
        FLastSlot = state.LastSlot;
        FHistory = state.Slots;
    } catch (const std::exception& error) {
        ShowPlainMessage(error);
    }
}

void TfrmMain::WriteHistoryFile()
{
    FHistorySaved = true;
    WriteHistoryThrough();
}

// Each change is kept as it happens: a session can end without any close at all (a
// Wayland compositor going away ends the program on the spot, so do a crash and a power
// cut), and the atomic save never leaves a half-written file behind.
void TfrmMain::WriteHistoryThrough()
{
    // A file that was there but could not be read is not replaced by what this run
    // started from.
    const QString path = HistoryPath();
    QString failure = QStringLiteral("它在启动时无法读取，或不是普通文件，程序不改写它");
    if (FHistoryFileUsable && SaveHistoryFile(path, { CurrentColor, FNextSlot, FLastSlot, FHistory }, HistoryLinks(), &failure))
        return;
    if (FHistoryFailureShown)
        return;
    // Said once, after what the user is doing (a pick's release) has finished; at the
    // program's end there is no one left to tell.
    FHistoryFailureShown = true;
    QTimer::singleShot(0, this, [path, failure] {
        ShowMessageBox(QStringLiteral("历史颜色无法保存到 %1：%2。这次运行中的取色在程序关闭后不会保留。").arg(path, failure),
            TMsgDlgType::mtInformation, mbOK);
    });
}

void TfrmMain::SaveHistoryIfPending()
{
    if (!FHistorySaved)
        WriteHistoryFile();
}

void TfrmMain::SaveHistory()
{
    try {
        WriteHistoryFile();
    } catch (const std::exception& error) {
        ShowPlainMessage(error);
    }
}
