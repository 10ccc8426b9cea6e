#include "core/TintoraApplication.h"

#include "core/Errors.h"
#include "core/global.h"

#include "core/MessageBox.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QTranslator>

namespace {

TintoraApplication::ErrorSink& Sink()
{
    static TintoraApplication::ErrorSink sink;
    return sink;
}

QString MessageOf(const std::exception& error)
{
    if (auto* own = dynamic_cast<const TintoraError*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

void ShowErrorText(const QString& text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    RunMessageBox(QMessageBox::Critical, AppTitle, text, mbOK);
}

} // namespace

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

TintoraApplication::TintoraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    LoadQtTranslations();
}

void TintoraApplication::UseProgramFont()
{
    QFont font = QApplication::font();
    font.setFamilies({ QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), font.family() });
    font.setPixelSize(12);
    // Named outright: left to the system, Qt draws every text unhinted (softer, and
    // other pixels) as soon as any monitor is scaled, also on a monitor at 100 %.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}

void TintoraApplication::LoadQtTranslations()
{
    // Qt's own words (context menus of the edits, standard buttons) in Chinese, as all
    // our own text is. Without the translations installed they stay in English.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

bool TintoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
    }
    return false;
}

void TintoraApplication::HandleException(const std::exception& error) { ShowErrorText(ErrorBoxText(MessageOf(error))); }

void TintoraApplication::HandleExceptionLater(const std::exception& error)
{
    const QString text = ErrorBoxText(MessageOf(error));
    QMetaObject::invokeMethod(
        qApp, [text] { ShowErrorText(text); }, Qt::QueuedConnection);
}

void TintoraApplication::SetErrorSink(ErrorSink sink) { Sink() = std::move(sink); }
