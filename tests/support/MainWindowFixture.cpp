/*
 * Drives a started game the way a player would. start builds the main window and runs its load
 * step. The free functions click cards and buttons through QTest, activate windows, find default
 * buttons, close the settings and history windows, and check window stacking. Each function takes
 * the window it acts on.
 */
#include "support/MainWindowFixture.h"

#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QWindow>
#include <QtTest>

namespace testing_support {

void MainWindowFixture::start() {
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    // The load step can end the program, and in that case the window stays hidden.
    if (!platform::ProgramEnded())
        form_->show();
}

bool ActivateWindow(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void ClickCard(Form1& f, int card) {
    QTest::mouseClick(f.Picture2[card], Qt::LeftButton, {}, QPoint(4, f.Picture2[card]->height() - 4));
}

void BuyCard(Form1& f, int card, const QList<int>& numbers) {
    ClickCard(f, card);
    QTest::mouseClick(f.Command5, Qt::LeftButton);
    for (int n : numbers)
        QTest::mouseClick(f.Check1[n - 1], Qt::LeftButton, {}, QPoint(7, f.Check1[n - 1]->height() / 2));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
}

QList<QPushButton*> DefaultButtons(QWidget* window) {
    QList<QPushButton*> out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window && b->isDefault())
            out << b;
    return out;
}

void CloseOpenedWindows() {
    if (Form2* settings = Form2::Instance())
        settings->Unload();
    if (Form3* history = Form3::Instance())
        history->Unload();
    // Pending deferred deletions run now, so any window queued for deletion is destroyed before
    // the next step of the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool StandsAbove(QWidget* owned, QWidget* owner) {
    return owned->isWindow() && owned->windowType() == Qt::Dialog && owned->windowHandle() &&
           owner->windowHandle() && owned->windowHandle()->transientParent() == owner->windowHandle();
}

}  // namespace testing_support
