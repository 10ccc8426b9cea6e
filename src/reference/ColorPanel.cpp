#include "reference/ColorPanel.h"

#include "core/global.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// The reference page's browser: reads only what TfrmColorPanel::MayRead allows.
class TReferenceBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int, const QUrl& name) override
    {
        // Refused is empty, not nothing: given nothing, the document would read the
        // file itself, whatever it is.
        const QUrl url = source().resolved(name);
        if (!url.isLocalFile() || !TfrmColorPanel::MayRead(url.toLocalFile(), AppPath))
            return QByteArray();
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.read(TfrmColorPanel::MaxFileBytes);
    }
};

QString MissingPage(const QString& page)
{
    return QStringLiteral("<h3>找不到颜色参照表</h3><p>%1</p><p>请把 ColorTable.htm 放回程序所在的文件夹。</p>")
        .arg(page.toHtmlEscaped());
}

} // namespace

bool TfrmColorPanel::MayRead(const QString& path, const QString& programFolder)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty() || !file.startsWith(folder + QLatin1Char('/')))
        return false;
    struct stat info { };
    return ::stat(QFile::encodeName(file).constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxFileBytes;
}

TfrmColorPanel::TfrmColorPanel(QWidget* owner)
    : TSkinDialog(owner)
{
    setObjectName(QStringLiteral("frmColorPanel"));
    // An ordinary window beside the main one, not a dialog: X11 window managers keep a
    // dialog above the program's other windows, and so above the programs the user
    // switches to.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    setWindowTitle(QStringLiteral("颜色参照表"));
    SetTitleButtons(false, false, true);
    SetResizable(QSize(485, 340));

    // In tab order: 确定 first, so Enter closes unless the page has the focus.
    bsSkinButton1 = new QPushButton(QStringLiteral("确定"), Client());
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setCursor(Qt::PointingHandCursor);
    SetDefaultButton(bsSkinButton1);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TfrmColorPanel::bsSkinButton1Click);

    bsSkinPanel1 = new QFrame(Client());
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    bsSkinPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    wbColors = new TReferenceBrowser(bsSkinPanel1);
    wbColors->setObjectName(QStringLiteral("wbColors"));
    wbColors->setFrameShape(QFrame::NoFrame);
    wbColors->setOpenLinks(true); // links within the page and to other local pages
    auto* layout = new QVBoxLayout(bsSkinPanel1);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(wbColors);

    bsSkinButton1->setFocus();
    LayOut();
    FormCreate();
}

void TfrmColorPanel::FormCreate()
{
    // A page too large, or not a plain file, is as good as missing.
    const QString page = AppPath + QLatin1String(PageName);
    if (MayRead(page, AppPath))
        wbColors->setSource(QUrl::fromLocalFile(page));
    else
        wbColors->setHtml(MissingPage(page));
}

void TfrmColorPanel::resizeEvent(QResizeEvent* event)
{
    TSkinDialog::resizeEvent(event);
    LayOut();
}

void TfrmColorPanel::LayOut()
{
    // Anchored as designed on a 485 x 340 client: the page to all four edges, the
    // button to the right and bottom.
    const QSize client = Client()->size();
    bsSkinPanel1->setGeometry(6, 6, client.width() - 13, client.height() - 50);
    bsSkinButton1->setGeometry(client.width() - 88, client.height() - 33, 75, 22);
}

void TfrmColorPanel::bsSkinButton1Click()
{
    FDiscarding = true;
    close();
    deleteLater();
}

void TfrmColorPanel::closeEvent(QCloseEvent* event)
{
    if (FDiscarding) {
        event->accept();
        return;
    }
    // The frame's close button: hidden, kept with its page as it was left.
    event->ignore();
    hide();
}
