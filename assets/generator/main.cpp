// Fenyra asset generator.
//
// Draws every picture and synthesises every sound effect of the game and writes
// them into the assets folder given as the first argument:
//
//   fenyra_assetgen /path/to/assets
//
// (without an argument, into the assets folder that holds this source). It
// writes pictures/tile.bmp, logo.bmp, mascot.png, race.bmp, ending.bmp and
// sounds/101.wav .. 108.wav. Every random choice comes from fixed seeds, so a
// second run writes the same bytes again (with the same fonts installed).

#include "generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <functional>
#include <utility>

using namespace assetgen;

namespace {

// ---------------------------------------------------------------------------
// Files

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    if (ok)
        std::printf("wrote %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return ok;
}

}  // namespace


int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Without an argument the files go to the assets folder this source lies in.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral("pictures")) || !dir.mkpath(QStringLiteral("sounds"))) {
        std::fprintf(stderr, "cannot create the folders under %s\n", qPrintable(root));
        return 1;
    }
    const auto pic = [&dir](const char* name) { return dir.filePath(QStringLiteral("pictures/") + name); };
    const auto snd = [&dir](int n) { return dir.filePath(QStringLiteral("sounds/%1.wav").arg(n)); };

    bool ok = true;
    ok &= writeBytes(pic("tile.bmp"), encodeBmp24(drawTile()));
    ok &= writeBytes(pic("logo.bmp"), encodeBmp24(drawLogo()));
    ok &= writeBytes(pic("race.bmp"), encodeBmp24(drawRaceSheet()));
    ok &= writeBytes(pic("ending.bmp"), encodeBmp24(drawEnding()));
    {
        QImage mascot = drawMascot();
        ok &= mascot.save(pic("mascot.png"), "PNG");
        if (ok)
            std::printf("wrote %s\n", qPrintable(pic("mascot.png")));
    }

    const std::array<std::pair<int, std::function<QByteArray()>>, 8> sounds = {{
        {101, sound101}, {102, sound102}, {103, sound103}, {104, sound104},
        {105, sound105}, {106, sound106}, {107, sound107}, {108, sound108},
    }};
    for (const auto& [n, make] : sounds)
        ok &= writeBytes(snd(n), make());
    return ok ? 0 : 1;
}
