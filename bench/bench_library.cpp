// The library browser on a large library: opening it to the first painted rows, a
// search, and going to the last row, with the resident memory after each; then the
// library out to each palette format and back into an empty library.
//
//   build/bin/bench_library [rows]      (default 100000)
#include "library/ColorStore.h"
#include "library/PaletteTransfer.h"
#include "library/ViewColor.h"
#include "library/dm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads this process's resident set size from the VmRSS line of /proc/self/status, which gives it
// in kB, and turns it into MB: "VmRSS:   204800 kB" gives 200.0, since std::stod skips the blanks
// and stops at " kB".
double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A prefix test: rfind from position 0 can only match at the start of the line.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    // If no such line is found, for example when the file cannot be opened, the figure printed is
    // 0.
    return 0;
}

// Appends rows of generated colours to the Colors table of the copied template under a connection
// of its own. All inserts run in one transaction, so SQLite commits once instead of once per row.
void Fill(const QString& path, int rows)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(path);
    db.open();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Colors(Name,RVal,GVal,BVal,Comment) VALUES(?,?,?,?,?)"));
    for (int i = 0; i < rows; ++i) {
        // Row i is named by its number and the (i % 10)-th letter and coloured (i % 256, i / 256 %
        // 256, i * 7 % 256): row 1000 is "colour 1000A" with (232, 3, 88), and row 1234 is "colour
        // 1234E".
        insert.addBindValue(QStringLiteral("colour %1%2").arg(i).arg(QLatin1Char("ABCDEFGHIJ"[i % 10])));
        insert.addBindValue(i % 256);
        insert.addBindValue((i / 256) % 256);
        insert.addBindValue((i * 7) % 256);
        insert.addBindValue(QStringLiteral("row %1").arg(i));
        insert.exec();
    }
    db.commit();
    db.close();
}

// Sorts its own copy. For an even count it returns the upper of the two middle values, and it
// needs at least one value; the seven timings here give index 3.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // atoi of a non-number gives 0, and then no rows are added.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    // Works on a copy in a temporary directory that is removed along with dir, made owner-writable
    // whatever the template's permissions, so that Fill and the store can write to it.
    QFile::copy(QStringLiteral(TINTORA_STORE_TEMPLATE), dir.filePath(QStringLiteral("store.lzd")));
    QFile::setPermissions(dir.filePath(QStringLiteral("store.lzd")), QFile::ReadOwner | QFile::WriteOwner);
    Fill(dir.filePath(QStringLiteral("store.lzd")), rows);
    // The store is made only after the working directory is the copy's, the same order the import
    // below keeps before ColorStore::Open.
    QDir::setCurrent(dir.path());
    TdmMain store;

    std::printf("rows: %d, resident before the browser: %.1f MB\n", rows, ResidentMB());
    std::vector<double> open, search, last, byValue;
    double afterOpen = 0, afterSearch = 0, afterLast = 0, afterValue = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto* view = new TfrmViewColor(nullptr, store);
        view->show();
        // grab renders the viewport, so the time includes painting the rows and not only queuing a
        // repaint.
        view->dbgColors->viewport()->grab(); // the first rows painted
        open.push_back(clock.nsecsElapsed() / 1e6);
        if (run == 0) // later runs start from a heap the earlier ones grew
            afterOpen = ResidentMB();

        view->edtKeyword->setText(QStringLiteral("7J")); // one row in ten ends so, 7J one in a hundred
        clock.restart();
        view->bsSkinButton3Click();
        view->dbgColors->viewport()->grab();
        search.push_back(clock.nsecsElapsed() / 1e6);
        if (run == 0)
            afterSearch = ResidentMB();

        view->edtKeyword->setText(QStringLiteral("#FF8000")); // every row, nearest in look first
        clock.restart();
        view->bsSkinButton3Click();
        view->dbgColors->viewport()->grab();
        byValue.push_back(clock.nsecsElapsed() / 1e6);
        if (run == 0)
            afterValue = ResidentMB();

        // Runs before the clock restarts, so its cost stays out of the last-row figure.
        view->bsSkinButton4Click();
        clock.restart();
        view->Navigate(TfrmViewColor::nbLast);
        view->dbgColors->viewport()->grab();
        last.push_back(clock.nsecsElapsed() / 1e6);
        if (run == 0)
            afterLast = ResidentMB();
        // The view is deleted and pending events are run before the next run opens a new browser.
        delete view;
        QCoreApplication::processEvents();
    }
    std::printf("| step | median of 7, ms | resident after the first run, MB |\n|---|---|---|\n");
    std::printf("| open the browser to the first painted rows | %.1f | %.1f |\n", Median(open), afterOpen);
    std::printf("| search (name ending \"7J\") to painted rows | %.1f | %.1f |\n", Median(search), afterSearch);
    std::printf("| search by value (#FF8000, every row by OKLab distance) to painted rows | %.1f | %.1f |\n", Median(byValue),
        afterValue);
    std::printf("| go to the last row (navigator) and paint | %.1f | %.1f |\n", Median(last), afterLast);

    // Palettes: every row out, and a file of every row into an empty library.
    std::printf("\n| palette, %d rows | export, median of 7, ms | import into an empty library, median of 7, ms | file, MB |\n"
                "|---|---|---|---|\n",
        rows);
    for (const char* suffix : { "gpl", "json", "css" }) {
        const QString file = dir.filePath(QStringLiteral("palette.") + QLatin1String(suffix));
        std::vector<double> out, in;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer clock;
            clock.start();
            // Each run overwrites the same file, so the size printed is that of the last export.
            PaletteTransfer::Export(store.Connected(), file);
            out.push_back(clock.nsecsElapsed() / 1e6);
            // The .css file is only written: no import is timed for it, and its row reads
            // "(written only)".
            if (QLatin1String(suffix) == QLatin1String("css"))
                continue;
            // A fresh empty library each time, opened as the program opens one.
            QTemporaryDir empty;
            // Because the library is fresh, no colour is skipped as already present, so Added
            // should equal rows; any shortfall is printed.
            QFile::copy(QStringLiteral(TINTORA_STORE_TEMPLATE), empty.filePath(QStringLiteral("store.lzd")));
            QFile::setPermissions(empty.filePath(QStringLiteral("store.lzd")), QFile::ReadOwner | QFile::WriteOwner);
            QDir::setCurrent(empty.path());
            {
                QSqlDatabase db = ColorStore::AddConnection(QStringLiteral("import"));
                ColorStore::Open(db);
                clock.restart();
                const PaletteTransfer::TImported imported = PaletteTransfer::Import(db, file);
                in.push_back(clock.nsecsElapsed() / 1e6);
                if (imported.Added != rows)
                    std::printf("imported %d of %d rows\n", imported.Added, rows);
                db.close();
            }
            // The block above lets db go out of scope first, because Qt warns when a connection
            // that is still in use is removed.
            QSqlDatabase::removeDatabase(QStringLiteral("import"));
            QDir::setCurrent(dir.path());
        }
        std::printf("| .%s | %.1f | %s | %.1f |\n", suffix, Median(out),
            in.empty() ? "(written only)" : qPrintable(QString::number(Median(in), 'f', 1)), QFileInfo(file).size() / 1048576.0);
    }
    return 0;
}
