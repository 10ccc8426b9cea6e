/*
 * Checks two functions in isolation: TakeScreenshotFile, given a path and the request's time in
 * milliseconds, and ScreenshotRefusal, which builds the message shown when no screenshot comes.
 * takes plants one kind of entry at a fixed name in a temporary folder and calls
 * TakeScreenshotFile. It then compares whether an image came back and whether removal was reported
 * with what lstat finds at the name afterwards. Each row clears the name before and after, because
 * all rows share the folder. refusal only checks which sentence the message contains for a
 * response code, desktop name and missing pictures folder.
 */
#include "platform/PortalDesktop.h"
#include "platform/ScreenshotFile.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The screenshot file a desktop saved for one of our requests: read without trusting its
// name, removed only when it is ours beyond doubt.
class tst_ScreenshotFile : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString Path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    void WritePicture(const QString& path) const
    {
        // A known colour lets takes check pixel (1, 1) and so prove the file's content was
        // decoded, not just found.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(qRgb(255, 128, 0));
        QVERIFY(picture.save(path, "PNG"));
    }

    static void SetModified(const QString& path, qint64 msSinceEpoch)
    {
        // Both access and modification time are set; milliseconds are split into seconds and
        // nanoseconds, e.g. 12345 ms gives 12 s and 345000000 ns.
        const struct timespec times[2] = { { msSinceEpoch / 1000, (msSinceEpoch % 1000) * 1000000 },
            { msSinceEpoch / 1000, (msSinceEpoch % 1000) * 1000000 } };
        // AT_SYMLINK_NOFOLLOW sets the times of a link itself rather than of its target.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }

    // What is read and what is removed, by what lies at the name.
    void takes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("removed");
        QTest::newRow("our picture, written after the request") << "picture" << true << true;
        QTest::newRow("a picture older than the request") << "older" << true << false;
        QTest::newRow("in the request's second, on a coarse clock") << "same second" << true << true;
        QTest::newRow("not a picture") << "text" << false << false;
        QTest::newRow("a link to a picture") << "symlink" << false << false;
        QTest::newRow("a FIFO (must not hang)") << "fifo" << false << false;
        QTest::newRow("a folder") << "folder" << false << false;
        QTest::newRow("nothing there") << "missing" << false << false;
        QTest::newRow("someone else's picture") << "other owner" << true << false;
    }

    void takes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QFETCH(bool, removed);
        // The request is dated 10 s back, so a picture written now is clearly later and one set 5
        // s before the request is clearly earlier.
        const qint64 requested = QDateTime::currentMSecsSinceEpoch() - 10000;
        const QString path = Path("Screenshot.png");
        const QString target = Path("target.png");
        QFile::remove(path);
        QFile::remove(target);
        ::rmdir(QFile::encodeName(path).constData());

        if (kind == "picture" || kind == "older" || kind == "same second" || kind == "other owner") {
            WritePicture(path);
            if (kind == "older")
                SetModified(path, requested - 5000);
            if (kind == "same second")
                SetModified(path, requested - requested % 1000);
            if (kind == "other owner") {
                // Changing a file's owner needs root, so without it the row is skipped instead of
                // failing.
                if (::getuid() != 0)
                    QSKIP("only root can give a file to another user");
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            }
        } else if (kind == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture\n");
        } else if (kind == "symlink") {
            WritePicture(target);
            QVERIFY(QFile::link(target, path));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QCOMPARE(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
        }

        const TScreenshotFile taken = TakeScreenshotFile(path, requested);
        QCOMPARE(!taken.Image.isNull(), read);
        if (read)
            QCOMPARE(taken.Image.pixel(1, 1), qRgb(255, 128, 0));
        QCOMPARE(taken.Removed, removed);
        struct stat status { };
        // lstat does not follow links, so a planted link is seen as itself and a removed name as
        // gone.
        const bool stillThere = ::lstat(QFile::encodeName(path).constData(), &status) == 0;
        QCOMPARE(stillThere, kind != "missing" && !removed);
        if (kind == "symlink")
            QVERIFY(QFile::exists(target)); // never followed to its target
        ::unlink(QFile::encodeName(path).constData());
        ::rmdir(QFile::encodeName(path).constData());
    }

    // What the user reads when the desktop gives no screenshot: never that the user
    // refused, since an unanswered question ends the same way; KDE's missing pictures
    // folder is named, as creating it is the cure.
    void refusal_data()
    {
        QTest::addColumn<uint>("response");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("missingPictures");
        QTest::addColumn<QString>("says");
        const QString notAllowed = QStringLiteral("没有允许截屏，或没有等到回答");
        QTest::newRow("GNOME, unanswered") << 2u << QStringLiteral("GNOME") << QString() << notAllowed;
        QTest::newRow("GNOME, cancelled") << 1u << QStringLiteral("ubuntu:GNOME") << QStringLiteral("/home/u/Pictures")
                                          << notAllowed;
        QTest::newRow("KDE, pictures there") << 1u << QStringLiteral("KDE") << QString() << notAllowed;
        // Only this combination, KDE with response 1 and a pictures path given, names the folder;
        // the rows around it change one of the three and get the general sentence.
        QTest::newRow("KDE, no pictures folder") << 1u << QStringLiteral("KDE") << QStringLiteral("/home/u/Pictures")
                                                 << QStringLiteral("图片文件夹 /home/u/Pictures，但这个文件夹不存在");
        QTest::newRow("KDE, ended otherwise") << 2u << QStringLiteral("KDE") << QStringLiteral("/home/u/Pictures") << notAllowed;
    }

    void refusal()
    {
        QFETCH(uint, response);
        QFETCH(QString, desktop);
        QFETCH(QString, missingPictures);
        QFETCH(QString, says);
        const QString message = ScreenshotRefusal(response, desktop, missingPictures);
        // contains rather than equality, so each row fixes only the part that matters; the whole
        // message is printed when the check fails.
        QVERIFY2(message.contains(says), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("拒绝")));
    }
};

QTEST_GUILESS_MAIN(tst_ScreenshotFile)
#include "tst_ScreenshotFile.moc"
