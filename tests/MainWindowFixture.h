#pragma once

// The main window as the tests build it. A test class derives from this beside
// QObject and calls these from its init/cleanup; `w` is the window under test and
// `errors` the error boxes it would have shown (with CollectErrors).

#include "core/DataPaths.h"
#include "core/TintoraApplication.h"
#include "core/global.h"
#include "main/mainRGB.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTest>

class Desktop;
class TdmMain;

class MainWindowFixture {
protected:
    TfrmMain* w = nullptr;
    QStringList errors;

    // Where the window keeps its history: beside the test program, as beside the app.
    static QString HistoryPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/HisColors.dat"); }

    // An error box nobody expected fails the test at once.
    static void FailOnErrors()
    {
        TintoraApplication::SetErrorSink([](const QString& text) { QFAIL(qPrintable(text)); });
    }
    // Error boxes are kept in `errors`, for the test to check.
    void CollectErrors()
    {
        TintoraApplication::SetErrorSink([this](const QString& text) { errors << text; });
    }

    // A main window as at a first start: no history file and no settings, the current
    // colour black until its start-up makes it white; `store`, if any, is its library.
    TfrmMain* NewMainWindow(Desktop& desktop, TdmMain* store = nullptr)
    {
        QFile::remove(HistoryPath());
        QFile::remove(DataPaths::SettingsFile());
        return RestartMainWindow(desktop, store);
    }
    // The same with the history file the last window left.
    TfrmMain* RestartMainWindow(Desktop& desktop, TdmMain* store = nullptr)
    {
        CurrentColor = {};
        w = new TfrmMain(desktop);
        w->UseStore(store);
        return w;
    }
    // Shown and active, as after a start.
    void ShowActive()
    {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void DeleteMainWindow()
    {
        delete w;
        w = nullptr;
    }
};
