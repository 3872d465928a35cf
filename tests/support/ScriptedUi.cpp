/*
 * Implements the scripted user-interface service: each dialog or question records what it was
 * asked with, then takes the front of its own queue, which the test filled beforehand through the
 * expect calls. An empty queue adds a non-fatal gtest failure and returns a cancel-like value. The
 * code under test therefore runs on, and the test ends failed instead of waiting on a real window.
 * allAnswersUsed lets teardown find answers that were queued but never asked for.
 */
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {

// The next queued answer; a question nobody queued one for fails the test and counts as cancelled.
int nextAnswer(std::deque<int>& answers, const char* question)
{
    // ADD_FAILURE does not stop the test, so the caller still gets 0, the value the header names
    // as a cancel for these questions.
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << question;
        return 0;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

int ScriptedUi::msgBox(const QString& text, int style, const QString& title)
{
    // The message is recorded and onMsgBox runs before the queue is checked, so messages also
    // lists boxes that nobody expected.
    messages.push_back({text, style, title});
    if (onMsgBox) onMsgBox();
    if (msgBoxAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" (" << title.toStdString() << ")";
        // With no answer queued, the low three bits of the style choose the reply: a vbYesNo or
        // vbYesNoCancel box gets vbNo, and any other box gets vbOK.
        return (style & 7) == rt::vbYesNo || (style & 7) == rt::vbYesNoCancel ? rt::vbNo : rt::vbOK;
    }
    const int answer = msgBoxAnswers.front();
    msgBoxAnswers.pop_front();
    return answer;
}

rt::FileDialogResult ScriptedUi::openFileDialog(const rt::FileDialogRequest& request)
{
    // The request is recorded before the queue check, so dialogRequests also lists dialogs that
    // were not expected; an unexpected one gets a default-constructed result.
    dialogRequests.push_back(request);
    if (openAnswers.empty()) {
        ADD_FAILURE() << "unexpected open dialog: " << request.title.toStdString();
        return {};
    }
    auto r = openAnswers.front();
    openAnswers.pop_front();
    return r;
}

rt::FileDialogResult ScriptedUi::saveFileDialog(const rt::FileDialogRequest& request)
{
    dialogRequests.push_back(request);
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << request.title.toStdString();
        return {};
    }
    auto r = saveAnswers.front();
    saveAnswers.pop_front();
    return r;
}

std::optional<QColor> ScriptedUi::colorDialog(const QColor&)
{
    // Unlike the file and folder dialogs, this one records nothing about the call; an unexpected
    // call returns nullopt.
    if (colorAnswers.empty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    auto c = colorAnswers.front();
    colorAnswers.pop_front();
    return c;
}

void ScriptedUi::setStatusText(const QString& text)
{
    statusTexts << text;
}

void ScriptedUi::processEvents()
{
    // processEvents counts each call and then runs onPump, so a test can act as a user would while
    // a command lets events through.
    ++pumpCount;
    if (onPump) onPump();
}

bool ScriptedUi::startProgram(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    // No process is ever started: the call is only recorded, and startResult is returned, which
    // stays true unless the test set it.
    started.push_back({program, arguments, workingDir});
    return startResult;
}

bool ScriptedUi::allAnswersUsed() const
{
    // Checks each answer queue; the lists that record calls are not part of this check.
    return msgBoxAnswers.empty() && openAnswers.empty() && saveAnswers.empty() && colorAnswers.empty() &&
           folderAnswers.empty() && saveTypeAnswers.empty() && bitmapSizeAnswers.empty() &&
           pictureGridPointsAnswers.empty() && erosionAnswers.empty();
}

QString ScriptedUi::folderDialog(const QString& title, const QString&)
{
    // The title is recorded even for an unexpected dialog; in that case the empty QString returned
    // is what the header defines as a cancel.
    folderTitles.push_back(title);
    if (folderAnswers.empty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << title.toStdString();
        return QString();
    }
    QString path = folderAnswers.front();
    folderAnswers.pop_front();
    return path;
}

int ScriptedUi::askSaveType()
{
    return nextAnswer(saveTypeAnswers, "save type");
}

int ScriptedUi::askBitmapSize(int gridSize)
{
    // The grid size is recorded before the answer is taken, so it is kept even when no answer was
    // queued.
    bitmapSizeGridSizes.push_back(gridSize);
    return nextAnswer(bitmapSizeAnswers, "bitmap size");
}

int ScriptedUi::askPictureGridPoints(int pictureHeight)
{
    pictureGridPointsHeights.push_back(pictureHeight);
    return nextAnswer(pictureGridPointsAnswers, "picture resize");
}

std::optional<rt::ErosionSettings> ScriptedUi::askErosionSettings()
{
    if (erosionAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: erosion settings";
        return std::nullopt;
    }
    auto s = erosionAnswers.front();
    erosionAnswers.pop_front();
    return s;
}
