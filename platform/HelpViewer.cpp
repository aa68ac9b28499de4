#include "platform/RealServices.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

// The game's own help window: one per owner, shown again when asked again.
class QtHelpViewer final : public HelpViewer {
public:
    void showContents(QWidget* owner, const QString& helpFile) override {
        if (!window_) {
            window_ = new QWidget(owner, Qt::Window);
            window_->setAttribute(Qt::WA_DeleteOnClose, false);
            window_->setWindowTitle(QStringLiteral("Fenyra ヘルプ"));
            auto* layout = new QVBoxLayout(window_);
            layout->setContentsMargins(0, 0, 0, 0);
            browser_ = new QTextBrowser(window_);
            browser_->setOpenExternalLinks(false);
            layout->addWidget(browser_);
            window_->resize(560, 480);
        }
        QFile file(helpFile);
        if (file.open(QIODevice::ReadOnly)) {
            browser_->setHtml(QString::fromUtf8(file.readAll()));
        } else {
            browser_->setHtml(QStringLiteral("<p>ヘルプファイル %1 を開けません。</p>")
                                  .arg(QFileInfo(helpFile).fileName().toHtmlEscaped()));
        }
        browser_->scrollToAnchor(QStringLiteral("contents"));
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

private:
    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace

HelpViewer& RealHelpViewer() {
    static QtHelpViewer viewer;
    return viewer;
}

}  // namespace platform
