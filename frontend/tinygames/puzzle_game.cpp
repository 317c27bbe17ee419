#include "frontend/tinygames/puzzle_game.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/action_group.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/frame_step.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/sound_manager.h"
#include "engine/timer.h"
#include "frontend/common_assets.h"
#include "frontend/screen_kit.h"
#include "frontend/settings.h"
#include "frontend/tinygames/puzzle_model.h"
#include "frontend/tinygames/tiny_banners.h"
#include "frontend/tinygames/tiny_game_common.h"
#include "mahjong/core/random.h"

namespace lp = layout::puzzle;

namespace {

constexpr char kMusic[] = "music\\majong.wav";
constexpr int kTiles = puzzle::kMaxGrid * puzzle::kMaxGrid;
constexpr int kFaint = 32;

struct PuzzleGame {
    int picturePoint;
    int score, timeLeft;
    int classDisplay, previewDisplay;
    int tile[kTiles];
    Image *tileImage[kTiles];
    puzzle::Grid grid;
    int n, s;
    bool used[puzzle::kPictures];
    bool leave;
    TinyHud hud;
};

PuzzleGame g;

int TileX(int column) { return lp::kBoard.x + g.s * column; }
int TileY(int row) { return lp::kBoard.y + g.s * row; }

// Takes a new picture for the level: loads it, shows it in the preview and cuts it into tiles.
void NewPicture(int level) {
    if (g.picturePoint >= 0) MemoryLoadPoint(g.picturePoint);
    g.picturePoint = MemorySavePoint();
    const int cls = puzzle::kClassOfLevel[level];
    g.n = puzzle::kGridOfClass[cls];
    g.s = puzzle::TileSide(g.n);
    DisplayImage(g.classDisplay, ActionGroupImage(g.hud.group, lp::kClassLabels, cls));
    const int number = puzzle::DrawPicture(g.used);
    char name[64];
    std::snprintf(name, sizeof name, lp::kPictureFormat, number);
    const std::string path = g_app.gameDirectory + name; // the file layer turns the game's '\\' into '/'
    const Image *picture = PcxLoad(path.c_str(), 1);
    if (picture->width != lp::kPictureSide || picture->height != lp::kPictureSide)
        std::fprintf(stderr, "puzzle: %s is %d x %d, not %d x %d; it is scaled to fit\n", path.c_str(), picture->width,
                     picture->height, lp::kPictureSide, lp::kPictureSide);
    const int preview = static_cast<int>(lp::kPictureSide * lp::kPreviewRate);
    DisplayActiveRate(g.previewDisplay, lp::kPreview.x, lp::kPreview.y, picture, 0, 500, picture->palette, preview,
                      preview, 0);
    for (int t = 0; t < g.n * g.n; ++t) {
        Image *tile = ImageAlloc(kImageIndexed, g.s, g.s, static_cast<uint32_t>(g.s * g.s));
        tile->palette = picture->palette;
        puzzle::CutTile(picture->Bytes8(), picture->width, picture->height, g.n, t % g.n, t / g.n, tile->Bytes8());
        g.tileImage[t] = tile;
    }
}

// Every tile at its cell; the missing last tile faint at the last cell.
void PlaceTiles() {
    for (int t = 0; t < kTiles; ++t)
        DisplayShow(g.tile[t], 0);
    for (int r = 0; r < g.n; ++r)
        for (int c = 0; c < g.n; ++c) {
            const int t = g.grid.cell[r][c];
            if (t == 0) continue;
            DisplayActive(g.tile[t - 1], TileX(c), TileY(r), g.tileImage[t - 1], 0, 700 - (t - 1), nullptr, 1.0, 0);
        }
    const int last = g.n * g.n - 1;
    DisplayActive(g.tile[last], TileX(g.n - 1), TileY(g.n - 1), g.tileImage[last], 0, 700 - last, nullptr, 1.0, 0);
    DisplayHyaline(g.tile[last], kFaint);
    DisplayFlag(g.tile[last], 0x08);
}

void LevelSetUp(int level) {
    g_tinyStatus.game = 1;
    g_tinyStatus.level = level;
    g_tinyStatus.timeLeft = puzzle::kTimeFull;
    DisplayPrintf(g.hud.levelDisplay, "%d", level + 1);
    DisplayHyalineFade(g.classDisplay, kFadeIn, 0, 256, 16);
    puzzle::GridReset(g.grid, g.n);
    PlaceTiles();
    TinyTimeBarFull(g.hud);
    g.timeLeft = puzzle::kTimeFull;
    TinyLevelStart();
    TinyTimerStart(g.hud.timer, 1.0);
    MusicPlay(g.hud.music, 1);
}

// The tile glides into the gap over four frame ticks, then stands exactly there.
void SlideShown(int column, int row) {
    const int t = g.grid.cell[row][column];
    const int d = puzzle::SlideDirection(g.grid, column, row);
    if (d < 0) return;
    CommonSoundPlay(2, 1);
    const int x0 = TileX(column), y0 = TileY(row);
    const int dx = puzzle::kDx[d] * g.s, dy = puzzle::kDy[d] * g.s;
    for (int tick = 1; tick < 4 && !g_app.quit;) {
        if (!FrameStep()) continue;
        DisplaySetXY(g.tile[t - 1], x0 + dx * tick / 4, y0 + dy * tick / 4);
        ++tick;
    }
    puzzle::Slide(g.grid, column, row);
    DisplaySetXY(g.tile[t - 1], x0 + dx, y0 + dy);
}

void LevelClear() {
    const int last = g.n * g.n - 1;
    DisplayHyalineFade(g.tile[last], kFadeIn, kFaint, 256, 16);
    DisplayHyalineFade(g.classDisplay, kFadeOut, 256, 0, 16);
    TinyLevelClearShow(g.hud, g.score, g.timeLeft, puzzle::PointsPerSecond(g.n));
}

void PuzzleInit() {
    g = PuzzleGame{};
    TinyScreenOpen(g.hud, kMusic, lp::kFile);
    g.picturePoint = -1;
    TinyHudStart(g.hud, {lp::kLevel, "0", lp::kPause, lp::kExit, lp::kTimeBar, lp::kScore, lp::kBest},
                 g_settings.bestPuzzle);
    g.classDisplay = DisplayUse();
    DisplayActive(g.classDisplay, lp::kClass.x, lp::kClass.y, ActionGroupImage(g.hud.group, lp::kClassLabels, 0), 0x01,
                  800, ActionGroupPalette(g.hud.group, 0), 1.0, 0);
    g.previewDisplay = DisplayUse();
    for (int &t : g.tile)
        t = DisplayUse();
    for (bool &u : g.used)
        u = false;
}

void PuzzleFree() {
    for (int t : g.tile)
        DisplayFree(t);
    DisplayFree(g.classDisplay);
    DisplayFree(g.previewDisplay);
    if (g.picturePoint >= 0) MemoryPointFree(g.picturePoint);
    TinyScreenClose(g.hud);
}

// One level until it is solved, the time runs out, or the player leaves. True when solved.
bool PlayLevel() {
    while (!g.leave && !g_app.quit && g.timeLeft > 0 && !puzzle::GridSolved(g.grid)) {
        FrameStep();
        // A second quick click on the same place arrives as a double click: a press all the same.
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            int c = 0, r = 0;
            if (TinyButtonHit(g.hud.pauseButton, x, y)) {
                TinyPause(g.hud.group, lp::kPausePanel, 0x7c00, g.hud.timer);
            } else if (TinyButtonHit(g.hud.exitButton, x, y)) {
                g.leave = true;
            } else if (puzzle::CellAt(g.grid, x, y, &c, &r)) {
                SlideShown(c, r);
            }
        }
        if (TimerFired(g.hud.timer)) {
            g_tinyStatus.timeLeft = --g.timeLeft;
            TinyTimeBarTick(g.hud);
        }
    }
    TimerPause(g.hud.timer);
    return puzzle::GridSolved(g.grid);
}

} // namespace

const puzzle::Grid &PuzzleGrid() { return g.grid; }

void PuzzleRun() {
    PuzzleInit();
    bool allNine = false;
    bool newPicture = true;
    for (int level = 0; level < puzzle::kLevels && !g.leave && !g_app.quit;) {
        RandomReseed();
        if (newPicture) NewPicture(level);
        if (level == 0 && newPicture) TinyFadeIn();
        LevelSetUp(level);
        puzzle::Scramble(g.grid);
        PlaceTiles();
        const bool solved = PlayLevel();
        if (g.leave || g_app.quit) break;
        SoundStop(g.hud.music);
        if (solved) {
            LevelClear();
            ++level;
            newPicture = true;
            allNine = level == puzzle::kLevels;
        } else {
            TinyGameEndShow();
            newPicture = false;
        }
    }
    g_tinyStatus.over = allNine;
    if (allNine && !g_app.quit) TitleZoomShow();
    const int score = g.score;
    PuzzleFree();
    TinyBestKeep(score, g_settings.bestPuzzle);
}
