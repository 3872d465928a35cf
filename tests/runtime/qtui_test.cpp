/*
 * Each test hands whenShown a callback for the box or dialog it expects before making the call
 * that opens it; the callback reads what is shown and answers. The tests cover several behaviours:
 * how msgBox turns a close or a button into a vb answer, how dialogNameFilters turns
 * "description|pattern" pairs into Qt filters, and what the save and open dialogs report,
 * including the default extension, the overwrite question and a 1-based filter index where 0 means
 * no match. Later tests check startProgram, the status and refresh sinks, and the global
 * rt::BusyFlag, which BusyGuard nests over and BusyInputHold reads to hold input from older
 * windows.
 */
#include "runtime/QtUi.h"
#include "tests/support/ModalDialogs.h"

#include <QApplication>
#include <QShortcut>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// ASSERT_NE returns only from this helper, so a missing button fails the test but leaves the box
// unanswered.
void clickOn(QMessageBox* box, QMessageBox::StandardButton which)
{
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
}

} // namespace

TEST(QtUiMsgBox, ClosingAYesNoBoxMeansNo)
{
    rt::QtUi ui;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        buttons = static_cast<int>(box->buttons().size());
        icon = box->icon();
        // Closing a Yes/No box, as its title-bar button would, has no Cancel to fall back on, so
        // msgBox answers vbNo.
        box->close();
    });
    EXPECT_EQ(ui.msgBox("Spread?", rt::vbYesNo + rt::vbQuestion, "Kelvarinor"), rt::vbNo);
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(QtUiMsgBox, ClosingAYesNoCancelBoxMeansCancel)
{
    rt::QtUi ui;
    // Where the box has a Cancel button, closing it answers vbCancel rather than vbNo.
    whenShown<QMessageBox>([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(ui.msgBox("Save?", rt::vbYesNoCancel, "t"), rt::vbCancel);
}

TEST(QtUiMsgBox, ButtonsGiveTheirAnswers)
{
    rt::QtUi ui;
    whenShown<QMessageBox>([](QMessageBox* box) { clickOn(box, QMessageBox::No); });
    EXPECT_EQ(ui.msgBox("Save?", rt::vbYesNoCancel, "t"), rt::vbNo);
    whenShown<QMessageBox>([](QMessageBox* box) { clickOn(box, QMessageBox::Yes); });
    EXPECT_EQ(ui.msgBox("Save?", rt::vbYesNo, "t"), rt::vbYes);
    whenShown<QMessageBox>([](QMessageBox* box) { clickOn(box, QMessageBox::Cancel); });
    // One flag value can combine a button set and an icon: vbOKCancel + vbCritical still routes
    // the Cancel button to vbCancel.
    EXPECT_EQ(ui.msgBox("Go?", rt::vbOKCancel + rt::vbCritical, "t"), rt::vbCancel);
}

TEST(QtUiMsgBox, OkBoxShowsTextTitleAndIcon)
{
    rt::QtUi ui;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        clickOn(box, QMessageBox::Ok);
    });
    // vbExclamation alone carries no button set, so the box shows only OK with the Warning icon
    // and answers vbOK.
    EXPECT_EQ(ui.msgBox("Terrain empty !", rt::vbExclamation, "Kelvarinor"), rt::vbOK);
    EXPECT_EQ(text, "Terrain empty !");
    EXPECT_EQ(title, "Kelvarinor");
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(DialogNameFilters, TurnsPairsIntoQtFilters)
{
    // The blank before the bar is trimmed, giving "Setting (*.par)".
    EXPECT_EQ(rt::dialogNameFilters("Setting |*.par"), QStringList({"Setting (*.par)"}));
    // Semicolons between patterns become blanks, and each pair becomes one filter.
    EXPECT_EQ(rt::dialogNameFilters("Pictures|*.bmp;*.jpg|All|*.*"),
              QStringList({"Pictures (*.bmp *.jpg)", "All (*.*)"}));
    // A description that already ends with its patterns in parentheses is kept as it is.
    EXPECT_EQ(rt::dialogNameFilters("BMP-Files (*.bmp)|*.bmp"), QStringList({"BMP-Files (*.bmp)"}));
    // Runs of blanks fold to one.
    EXPECT_EQ(rt::dialogNameFilters("Bitmap  *.bmp,*.dib|*.bmp;*.dib"),
              QStringList({"Bitmap *.bmp,*.dib (*.bmp *.dib)"}));
    // A description without a pattern after it yields no filter.
    EXPECT_EQ(rt::dialogNameFilters("Lonely text"), QStringList());
    EXPECT_EQ(rt::dialogNameFilters(""), QStringList());
}

class QtUiFileDialog : public testing::Test {
protected:
    // The filter index is 1-based: 2 selects the second pair's filter.
    rt::FileDialogRequest request(const QString& filter, int index)
    {
        rt::FileDialogRequest r;
        r.title = "Save Setting";
        r.filter = filter;
        r.filterIndex = index;
        r.defaultExt = "par";
        r.initDir = dir.path();
        return r;
    }
    QTemporaryDir dir;
    rt::QtUi ui;
};

TEST_F(QtUiFileDialog, SaveAppendsTheDefaultExtensionAndReportsTheFilter)
{
    QStringList filters;
    QString selected, title, folder;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        filters = d->nameFilters();
        selected = d->selectedNameFilter();
        title = d->windowTitle();
        folder = d->directory().absolutePath();
        // The typed name has no extension, so ".par" is appended even though the selected filter
        // is "*.*".
        typeAndAccept(d, "abc");
    });
    const auto r = ui.saveFileDialog(request("Setting |*.par|All files|*.*", 2));
    EXPECT_EQ(filters, QStringList({"Setting (*.par)", "All files (*.*)"}));
    EXPECT_EQ(selected, "All files (*.*)");
    EXPECT_EQ(title, "Save Setting");
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName, QDir(dir.path()).absoluteFilePath("abc.par"));
    EXPECT_EQ(r.filterIndex, 2);
}

TEST_F(QtUiFileDialog, SaveOverAnExistingFileAsksFirst)
{
    {
        QFile f(dir.filePath("old.par"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool asked = false;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        // This is registered before typeAndAccept because the overwrite question opens during the
        // accept of a name that exists.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            asked = true;
            clickOn(box, QMessageBox::Yes);
        });
        typeAndAccept(d, "old");
    });
    const auto r = ui.saveFileDialog(request("Setting |*.par", 1));
    EXPECT_TRUE(asked);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName, QDir(dir.path()).absoluteFilePath("old.par"));
}

TEST_F(QtUiFileDialog, SaveStartsWithTheGivenFileName)
{
    auto r = request("PerlinSets|*.KPS", 1);
    // A default extension given with its dot still yields "alps.KPS", not a doubled dot.
    r.defaultExt = ".KPS";
    r.fileName = "alps";
    QString shown;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        shown = edit->text();
        // Accepting without typing shows that the prefilled name is taken as the choice.
        static_cast<QDialog*>(d)->accept();
    });
    const auto result = ui.saveFileDialog(r);
    EXPECT_EQ(shown, "alps");
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.fileName, QDir(dir.path()).absoluteFilePath("alps.KPS"));
}

TEST_F(QtUiFileDialog, CancelledOpenIsNotAccepted)
{
    whenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(ui.openFileDialog(request("Terrain|*.ter", 1)).accepted);
}

TEST_F(QtUiFileDialog, OpenReturnsTheChosenFile)
{
    {
        QFile f(dir.filePath("a.ter"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    whenShown<QFileDialog>([](QFileDialog* d) { typeAndAccept(d, "a.ter"); });
    const auto r = ui.openFileDialog(request("Terrain|*.ter", 7));  // index out of range: first filter
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName, QDir(dir.path()).absoluteFilePath("a.ter"));
    EXPECT_EQ(r.filterIndex, 1);
}

// The dialog folds the double blank of "Bitmap  *.bmp"; the choice still
// names its filter, and a filter the list does not hold names none.
TEST_F(QtUiFileDialog, OpenNamesTheChosenFilterEvenWhereTheDialogFoldedItsBlanks)
{
    {
        QFile f(dir.filePath("a.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString filter = "Terrain|*.ter|Bitmap  *.bmp,*.dib|*.bmp;*.dib|Windows-Metafile  *.wmf|*.wmf";
    whenShown<QFileDialog>([](QFileDialog* d) {
        // Entry 1 of the dialog's list is the folded "Bitmap" filter, and it is still reported as
        // index 2.
        d->selectNameFilter(d->nameFilters()[1]);
        typeAndAccept(d, "a.bmp");
    });
    EXPECT_EQ(ui.openFileDialog(request(filter, 1)).filterIndex, 2);
    whenShown<QFileDialog>([](QFileDialog* d) { typeAndAccept(d, "a.bmp"); });
    // A preselected filter left untouched is reported back as it was given.
    EXPECT_EQ(ui.openFileDialog(request(filter, 3)).filterIndex, 3);
    whenShown<QFileDialog>([](QFileDialog* d) {
        // After the dialog's filters are replaced, the chosen filter matches none of the request's
        // pairs, so the index is 0.
        d->setNameFilters({"Something else (*.bmp)"});
        typeAndAccept(d, "a.bmp");
    });
    const auto r = ui.openFileDialog(request(filter, 1));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.filterIndex, 0);
}

// Without a remembered folder the dialogs start in the user's documents,
// or home when there are none, never in the program folder; a remembered
// one is used (SaveAppendsTheDefaultExtensionAndReportsTheFilter).
TEST_F(QtUiFileDialog, WithoutAFolderTheDialogStartsInTheUsersDocuments)
{
    // The destructor restores both variables even when an ASSERT leaves the test early; a variable
    // that was unset is unset again rather than left empty.
    struct Home {  // the test's folder is home while the test runs
        QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        ~Home()
        {
            qputenv("HOME", home);
            if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
            else qputenv("XDG_CONFIG_HOME", config);
        }
    } restore;
    qputenv("HOME", dir.path().toLocal8Bit());
    // Pointing the config folder inside the test folder makes the documents location come from the
    // test's home, not from the user's own settings.
    qputenv("XDG_CONFIG_HOME", dir.filePath(".config").toLocal8Bit());
    QStringList folders;
    // The first pass creates nothing, so with no Documents folder the dialog starts in home; the
    // second pass creates Documents and expects the dialog to start there.
    for (const QString made : {"", "Documents"}) {
        ASSERT_TRUE(made.isEmpty() || QDir(dir.path()).mkdir(made));
        whenShown<QFileDialog>([&](QFileDialog* d) {
            folders << d->directory().absolutePath();
            d->reject();
        });
        // A default request has no initial folder, so the start folder is chosen by QtUi.
        ui.openFileDialog(rt::FileDialogRequest());
    }
    const QString home = QDir(dir.path()).absolutePath();
    EXPECT_EQ(folders, QStringList({home, home + "/Documents"}));
}

TEST(QtUiStartProgram, StartsAProgramOrSaysItCannot)
{
    rt::QtUi ui;
    // Where "true" cannot be found, only the failing cases are checked.
    const QString truePath = QStandardPaths::findExecutable("true");
    if (!truePath.isEmpty()) {
        EXPECT_TRUE(ui.startProgram(truePath, {"-t", "a b.ter"}, QDir::tempPath()));
    }
    EXPECT_FALSE(ui.startProgram("/nonexistent/terragen", {}, QString()));
    // An empty program path is refused like a missing one.
    EXPECT_FALSE(ui.startProgram("", {}, QString()));
}

TEST(QtUiSinks, StatusAndRefreshGoToTheMainWindow)
{
    rt::QtUi ui;
    QString status;
    int refreshes = 0;
    // With no sink set, these calls do nothing; only the calls after the sinks are set count,
    // hence one refresh.
    ui.setStatusText("ignored without a sink");
    ui.refreshMainWindow();
    ui.statusSink = [&](const QString& t) { status = t; };
    ui.refreshSink = [&] { ++refreshes; };
    ui.setStatusText("Ready");
    ui.refreshMainWindow();
    EXPECT_EQ(status, "Ready");
    EXPECT_EQ(refreshes, 1);
}

namespace {

TEST(BusyGuard, AnInnerCommandEndingLeavesTheOuterOneBusy)
{
    // BusyFlag is shared by every test, so any earlier guard must already have ended.
    ASSERT_FALSE(rt::BusyFlag);
    {
        rt::BusyGuard outer;
        {
            rt::BusyGuard inner;
            EXPECT_TRUE(rt::BusyFlag);
        }
        EXPECT_TRUE(rt::BusyFlag);
        {
            // A second inner command that starts and ends inside the outer one must not clear the
            // flag either.
            rt::BusyGuard second;
        }
        EXPECT_TRUE(rt::BusyFlag);
    }
    // The flag clears only when the outermost guard ends.
    EXPECT_FALSE(rt::BusyFlag);
}

TEST(BusyInputHold, WindowsOpenWhenTheCommandStartedGetNoInputThoseItOpensDo)
{
    // The hold is created before any windows; the windows shown before the BusyGuard starts are
    // the ones held.
    rt::BusyInputHold hold;
    int clicks[2] = {0, 0};
    QPushButton before(QStringLiteral("before"));
    QObject::connect(&before, &QPushButton::clicked, [&] { ++clicks[0]; });
    before.show();
    {
        rt::BusyGuard command;
        QPushButton question(QStringLiteral("question"));
        QObject::connect(&question, &QPushButton::clicked, [&] { ++clicks[1]; });
        question.show();
        QTest::mouseClick(&before, Qt::LeftButton);
        // A space key press would also click the button, and it is held too.
        QTest::keyClick(&before, Qt::Key_Space);
        QTest::mouseClick(&question, Qt::LeftButton);
        EXPECT_EQ(clicks[0], 0);
        EXPECT_EQ(clicks[1], 1);
    }
    // Once the command ends, the older window takes input again.
    QTest::mouseClick(&before, Qt::LeftButton);
    EXPECT_EQ(clicks[0], 1);
}

// A window restored from the task bar gets a Show event from the system; it
// was open before the command and still gets no input.
TEST(BusyInputHold, AWindowRestoredDuringTheCommandStaysHeld)
{
    rt::BusyInputHold hold;
    int clicks = 0;
    QPushButton main(QStringLiteral("main"));
    QObject::connect(&main, &QPushButton::clicked, [&] { ++clicks; });
    main.show();
    rt::BusyGuard command;
    // Minimizing and restoring sends a fresh Show event, and the window must not be taken for one
    // opened by the command.
    main.showMinimized();
    main.showNormal();
    ASSERT_TRUE(main.isVisible());
    QTest::mouseClick(&main, Qt::LeftButton);
    QTest::keyClick(&main, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
}

// A dialog the command opens keeps its keyboard shortcuts; the window open
// before it does not get them.
TEST(BusyInputHold, ShortcutsWorkOnlyInWindowsTheCommandOpened)
{
    rt::BusyInputHold hold;
    int fired[2] = {0, 0};
    QWidget before;
    QShortcut beforeKey(QKeySequence(Qt::CTRL | Qt::Key_K), &before);
    QObject::connect(&beforeKey, &QShortcut::activated, [&] { ++fired[0]; });
    before.show();
    rt::BusyGuard command;
    QWidget dialog;
    QShortcut dialogKey(QKeySequence(Qt::CTRL | Qt::Key_K), &dialog);
    QObject::connect(&dialogKey, &QShortcut::activated, [&] { ++fired[1]; });
    dialog.show();
    dialog.activateWindow();
    // Shortcuts fire only in the active window, so the test stops here if the window system did
    // not activate the dialog, rather than passing for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(fired[1], 1);
    before.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
    QTest::keyClick(&before, Qt::Key_K, Qt::ControlModifier);
    // The older window holds the same key sequence, but its shortcut is held while the command
    // runs.
    EXPECT_EQ(fired[0], 0);
}

} // namespace
