#pragma once
// The history window: every round drawn so far as one text, built when the
// window loads and left alone until it is opened again.

#include <QPlainTextEdit>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class Form3 : public QWidget {
    Q_OBJECT
public:
    // A window that `parent` owns when given (platform::OwnedWindowFlags).
    explicit Form3(QWidget* parent = nullptr);
    ~Form3() override;

    // Loads the window if it is not loaded (building its text) and shows it; an
    // open window only comes to the front.
    // It belongs to its owner: it stands above it without blocking it, and goes
    // with it.
    static void ShowForm(QWidget* owner = nullptr);
    // The open window, or nullptr.
    static Form3* Instance();

    // The history of DrawCount rounds in SaveData: seven lines a round, each
    // ended by CR LF. A history array shorter than DrawCount raises error 9.
    static QString HistoryText();
    // The text box's size (twips) for a window of this outer size (twips), or
    // nothing when the window is too small to fit it.
    static std::optional<QSize> TextBoxSize(int windowWidth, int windowHeight);

    // ---- Events ---------------------------------------------------------------------
    void Form_Load();
    void Form_Resize();

    // Closes the window; the next opening builds the text anew.
    void Unload();

    // ---- Window size and place in twips ------------------------------------------------
    // The outer size: the inside plus the border and title bar of the design.
    int WidthTwips() const;
    int HeightTwips() const;
    void MoveTwips(int left, int top);

    // Border and title bar that a window's outer size includes.
    static constexpr int BorderWidthTwips = 130;
    static constexpr int BorderHeightTwips = 420;

    QPlainTextEdit* Text1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
