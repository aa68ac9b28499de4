#pragma once
// The ending screen: shown once in a game, the first time the money reaches a
// million yen. A fade from white to black, the banner assembling from flying
// tiles, the credits typed out, the banner scattering again; then it closes and
// says so to the window that opened it.

#include "platform/Surface.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>

// Where a tile of the banner stands on a frame of its flight: from home towards
// its random point by numerator / 50 of the way, each coordinate rounded to the
// nearest pixel with an exact half going to the even neighbour.
int TilePath(int home, int point, int numerator);

// The credits, lines separated by a CR alone.
QString EndingCredits();

class Form5 : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 64;   // tiles across the grid
    static constexpr int Rows = 15;      // tiles down the grid
    static constexpr int TileSize = 5;   // pixels
    static constexpr int HomeLeft = 70;  // where the whole banner stands on Pic
    static constexpr int HomeTop = 50;

    explicit Form5(QWidget* parent = nullptr);
    ~Form5() override;

    // Loads the window if it is not loaded (running its Load) and shows it. A
    // loaded window lives no longer than its owner.
    static Form5* ShowForm(QObject* owner = nullptr);
    // The window that is loaded, or nullptr.
    static Form5* Instance();

    // ---- Events ---------------------------------------------------------------------
    void Form_Load();
    void Timer2_Timer();

    // ---- State variables --------------------------------------------------------------
    enum class EndingPhase : uint8_t {
        Fade = 0,     // white fades to black
        Banner = 1,   // the banner assembles and holds
        Credits = 2,  // the credits are typed out
        Scatter = 3,  // the banner scatters
    };
    EndingPhase Phase = EndingPhase::Fade;
    int32_t Tick = 0;    // ticks of the current phase
    std::array<std::array<int16_t, Rows>, Columns> ScatterX{};  // random point of tile (i, j)
    std::array<std::array<int16_t, Rows>, Columns> ScatterY{};

    // ---- Controls ---------------------------------------------------------------------
    platform::PictureBox* Pic = nullptr;       // the whole screen
    QLabel* Label1 = nullptr;                  // the credits
    platform::PictureBox* Picture1 = nullptr;  // hidden: the ending banner
    QTimer* Timer2 = nullptr;                  // 100 ms, 300 ms while the credits run

signals:
    // The ending has closed, at its end or through the close box.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // New random points for every tile.
    void DrawScatterPoints();
    // One frame of the flight: each tile numerator / 50 of the way from home to its point.
    void DrawTiles(int numerator);
    // What closing the window does, at the end and through the close box alike.
    void Form_Unload();

    // The banner with the black ground around it, as large as the grid of tiles,
    // so that the tiles past the picture's edge copy black.
    QImage tiles_;
    bool unloaded_ = false;
};
