#include "platform/RealServices.h"

#include "platform/Errors.h"
#include "platform/Look.h"
#include "platform/Windows.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

// The game's own help window. It belongs to the window that asked for it, shows
// the help document (HTML in UTF-8) at its contents, and is shown again, with the
// document read afresh, when asked again while it is open.
class QtHelpViewer final : public HelpViewer {
public:
    void showContents(QWidget* owner, const QString& helpFile) override {
        // The help belongs to a window; without one there is nothing to show it for.
        if (owner == nullptr)
            Raise(ErrInvalidCall, QStringLiteral("help without an owner window"));
        if (window_ && window_->parentWidget() != owner) {
            delete window_;
            window_ = nullptr;
        }
        if (!window_)
            build(owner);

        QFile file(helpFile);
        if (file.open(QIODevice::ReadOnly)) {
            browser_->setSearchPaths({QFileInfo(helpFile).absolutePath()});
            browser_->setHtml(QString::fromUtf8(file.readAll()));
        } else {
            // A missing document is the viewer's business: it says so in its own page.
            browser_->setHtml(
                QStringLiteral("<h2>ヘルプを表示できません</h2>"
                               "<p>ヘルプファイル「%1」が見つからないか、読み込めませんでした。</p>"
                               "<p>場所：%2</p>")
                    .arg(QFileInfo(helpFile).fileName().toHtmlEscaped(), helpFile.toHtmlEscaped()));
        }
        // The contents: the document's "contents" anchor, or its top.
        browser_->verticalScrollBar()->setValue(0);
        browser_->scrollToAnchor(QStringLiteral("contents"));
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

private:
    void build(QWidget* owner) {
        window_ = new QWidget(owner, OwnedWindowFlags);
        window_->setObjectName(QStringLiteral("FenyraHelpViewer"));
        window_->setWindowTitle(QStringLiteral("Fenyra ～ぽるみ～ ヘルプ"));
        window_->setWindowIcon(GameIcon());
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(window_);
        browser_->setObjectName(QStringLiteral("HelpText"));
        // Links inside the document move within it; nothing leaves the game.
        browser_->setOpenLinks(true);
        browser_->setOpenExternalLinks(false);
        browser_->setFont(DesignFont(PGothic, 10.5));
        layout->addWidget(browser_);
        // Escape closes the help, as it closes any viewer's window; so does its close box.
        auto* escape = new QShortcut(QKeySequence::Cancel, window_);
        QObject::connect(escape, &QShortcut::activated, window_, &QWidget::close);
        window_->resize(620, 520);
        // First shown over the middle of its owner.
        window_->move(owner->frameGeometry().center() - window_->rect().center());
    }

    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace

HelpViewer& RealHelpViewer() {
    static QtHelpViewer viewer;
    return viewer;
}

}  // namespace platform
