/*
 * Runs the sliding puzzle. PuzzleRun opens the screen, then for each try at a level takes a
 * picture through NewPicture when needed, resets and scrambles the grid, and plays it in PlayLevel
 * until it is solved, the time runs out or the player leaves. A solve moves to the next level with
 * a new picture; a time-out replays the same level and picture with a fresh scramble. The
 * puzzle::Grid model decides the moves: PlaceTiles lays the tile displays from it, and SlideShown
 * moves them. Tile images are made after a memory save point taken for each picture, and
 * NewPicture loads the previous point before taking the next.
 */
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
// One display for every tile of the largest grid; PlaceTiles hides the ones a smaller grid does
// not use.
constexpr int kTiles = puzzle::kMaxGrid * puzzle::kMaxGrid;
// The missing tile's transparency while a level runs; LevelClear fades it to 256.
constexpr int kFaint = 32;
// The game's own layers under the shared ones: the preview; the tiles, each over the tiles numbered after
// it; and the class label over the board.
constexpr int kPreviewLayer = 500, kTileLayer = 700, kClassLayer = 800;

struct PuzzleGame {
    // -1 until the first picture is loaded.
    int picturePoint;
    int score, timeLeft;
    int classDisplay, previewDisplay;
    // Display ids, where display t - 1 shows the tile numbered t.
    int tile[kTiles];
    Image *tileImage[kTiles];
    puzzle::Grid grid;
    // n is the grid's side in tiles, s a tile's side in pixels.
    int n, s;
    // The pictures drawn so far; DrawPicture clears it once all of them are used.
    bool used[puzzle::kPictures];
    bool leave;
    TinyHud hud;
};

PuzzleGame s_puzzle;

int TileX(int column) { return lp::kBoard.x + s_puzzle.s * column; }
int TileY(int row) { return lp::kBoard.y + s_puzzle.s * row; }

// Takes a new picture for the level: loads it, shows it in the preview and cuts it into tiles.
void NewPicture(int level) {
    // Loads the previous picture's save point before taking a new one.
    if (s_puzzle.picturePoint >= 0) MemoryLoadPoint(s_puzzle.picturePoint);
    s_puzzle.picturePoint = MemorySavePoint();
    // The level picks a class, and the class picks the grid size.
    const int cls = puzzle::kClassOfLevel[level];
    s_puzzle.n = puzzle::kGridOfClass[cls];
    s_puzzle.s = puzzle::TileSide(s_puzzle.n);
    DisplayImage(s_puzzle.classDisplay, ActionGroupImage(s_puzzle.hud.group, lp::kClassLabels, cls));
    const int number = puzzle::DrawPicture(s_puzzle.used);
    char name[64];
    std::snprintf(name, sizeof name, lp::kPictureFormat, number);
    const std::string path = g_app.gameDirectory + name; // the file layer turns the game's '\\' into '/'
    const Image *picture = PcxLoad(path.c_str(), 1);
    // Only a warning: CutTile scales by the picture's own size, so any size is read inside the
    // picture.
    if (picture->width != lp::kPictureSide || picture->height != lp::kPictureSide)
        std::fprintf(stderr, "puzzle: %s is %d x %d, not %d x %d; it is scaled to fit\n", path.c_str(), picture->width,
                     picture->height, lp::kPictureSide, lp::kPictureSide);
    const int preview = static_cast<int>(lp::kPictureSide * lp::kPreviewRate);
    DisplayActiveRate(s_puzzle.previewDisplay, lp::kPreview.x, lp::kPreview.y, picture, 0, kPreviewLayer,
                      picture->palette, preview, preview, 0);
    // Tile t is column t % n and row t / n: with n = 4, tile 6 is column 2, row 1.
    for (int t = 0; t < s_puzzle.n * s_puzzle.n; ++t) {
        Image *tile = ImageAlloc(kImageIndexed, s_puzzle.s, s_puzzle.s, static_cast<uint32_t>(s_puzzle.s * s_puzzle.s));
        tile->palette = picture->palette;
        puzzle::CutTile(picture->Bytes8(), picture->width, picture->height, s_puzzle.n, t % s_puzzle.n, t / s_puzzle.n,
                        tile->Bytes8());
        s_puzzle.tileImage[t] = tile;
    }
}

// Every tile at its cell; the missing last tile faint at the last cell.
void PlaceTiles() {
    // Hides every display first, so that tiles of a larger grid from an earlier level do not
    // linger.
    for (int t = 0; t < kTiles; ++t)
        DisplayShow(s_puzzle.tile[t], 0);
    for (int r = 0; r < s_puzzle.n; ++r)
        for (int c = 0; c < s_puzzle.n; ++c) {
            // A cell holds a tile number, with 0 for the gap.
            const int t = s_puzzle.grid.cell[r][c];
            if (t == 0) continue;
            DisplayActive(s_puzzle.tile[t - 1], TileX(c), TileY(r), s_puzzle.tileImage[t - 1], 0, kTileLayer - (t - 1),
                          nullptr, 1.0, 0);
        }
    // The tile numbered n * n is never in the grid; it stands faint in the bottom-right cell as a
    // hint.
    const int last = s_puzzle.n * s_puzzle.n - 1;
    DisplayActive(s_puzzle.tile[last], TileX(s_puzzle.n - 1), TileY(s_puzzle.n - 1), s_puzzle.tileImage[last], 0,
                  kTileLayer - last, nullptr, 1.0, 0);
    DisplayHyaline(s_puzzle.tile[last], kFaint);
    DisplayFlag(s_puzzle.tile[last], 0x08);
}

void LevelSetUp(int level) {
    g_tinyStatus.game = 1;
    g_tinyStatus.level = level;
    g_tinyStatus.timeLeft = puzzle::kTimeFull;
    DisplayPrintf(s_puzzle.hud.levelDisplay, "%d", level + 1);
    DisplayHyalineFade(s_puzzle.classDisplay, kFadeIn, 0, 256, 16);
    // PuzzleRun scrambles the grid after this and places the tiles again.
    puzzle::GridReset(s_puzzle.grid, s_puzzle.n);
    PlaceTiles();
    TinyTimeBarFull(s_puzzle.hud);
    s_puzzle.timeLeft = puzzle::kTimeFull;
    TinyLevelStart();
    // Each firing takes one unit off puzzle::kTimeFull in PlayLevel.
    TinyTimerStart(s_puzzle.hud.timer, 1.0);
    MusicPlay(s_puzzle.hud.music, 1);
}

// The tile glides into the gap over four frame ticks, then stands exactly there.
void SlideShown(int column, int row) {
    // Read before the model slides, since the slide moves the number out of this cell.
    const int t = s_puzzle.grid.cell[row][column];
    // -1 when the cell is not beside the gap; then nothing moves or sounds.
    const int d = puzzle::SlideDirection(s_puzzle.grid, column, row);
    if (d < 0) return;
    CommonSoundPlay(CommonSound::kPop, 1);
    const int x0 = TileX(column), y0 = TileY(row);
    const int dx = puzzle::kDx[d] * s_puzzle.s, dy = puzzle::kDy[d] * s_puzzle.s;
    // Ticks 1 to 3 draw the tile a quarter, a half and three quarters of the way; a frame that
    // reports no tick does not advance the count.
    for (int tick = 1; tick < 4 && !g_app.quit;) {
        if (!FrameStep()) continue;
        DisplaySetXY(s_puzzle.tile[t - 1], x0 + dx * tick / 4, y0 + dy * tick / 4);
        ++tick;
    }
    // The model slides after the glide, and the tile is then set exactly on its new cell.
    puzzle::Slide(s_puzzle.grid, column, row);
    DisplaySetXY(s_puzzle.tile[t - 1], x0 + dx, y0 + dy);
}

void LevelClear() {
    const int last = s_puzzle.n * s_puzzle.n - 1;
    // The missing tile fades from faint to full while the class label fades out.
    DisplayHyalineFade(s_puzzle.tile[last], kFadeIn, kFaint, 256, 16);
    DisplayHyalineFade(s_puzzle.classDisplay, kFadeOut, 256, 0, 16);
    TinyLevelClearShow(s_puzzle.hud, s_puzzle.score, s_puzzle.timeLeft, puzzle::PointsPerSecond(s_puzzle.n));
}

void PuzzleInit() {
    s_puzzle = PuzzleGame{};
    TinyScreenOpen(s_puzzle.hud, kMusic, lp::kFile);
    // -1 so the first NewPicture loads no save point.
    s_puzzle.picturePoint = -1;
    TinyHudStart(s_puzzle.hud, {lp::kLevel, "0", lp::kPause, lp::kExit, lp::kTimeBar, lp::kScore, lp::kBest},
                 g_settings.bestPuzzle);
    s_puzzle.classDisplay = DisplayUse();
    DisplayActive(s_puzzle.classDisplay, lp::kClass.x, lp::kClass.y,
                  ActionGroupImage(s_puzzle.hud.group, lp::kClassLabels, 0), 0x01, kClassLayer,
                  ActionGroupPalette(s_puzzle.hud.group, 0), 1.0, 0);
    s_puzzle.previewDisplay = DisplayUse();
    // Displays taken once for all kTiles and reused on every level.
    for (int &t : s_puzzle.tile)
        t = DisplayUse();
    for (bool &u : s_puzzle.used)
        u = false;
}

void PuzzleFree() {
    for (int t : s_puzzle.tile)
        DisplayFree(t);
    DisplayFree(s_puzzle.classDisplay);
    DisplayFree(s_puzzle.previewDisplay);
    if (s_puzzle.picturePoint >= 0) MemoryPointFree(s_puzzle.picturePoint);
    TinyScreenClose(s_puzzle.hud);
}

// One level until it is solved, the time runs out, or the player leaves. True when solved.
bool PlayLevel() {
    while (!s_puzzle.leave && !g_app.quit && s_puzzle.timeLeft > 0 && !puzzle::GridSolved(s_puzzle.grid)) {
        FrameStep();
        // A second quick click on the same place arrives as a double click: a press all the same.
        if (MouseLButtonDown(1) | MouseLButtonDblClk()) {
            const int x = MouseGetX(), y = MouseGetY();
            // Set only when CellAt finds a cell.
            int c = 0, r = 0;
            // Pause, exit and the board are tried in turn, and only one of them takes a click.
            if (TinyButtonHit(s_puzzle.hud.pauseButton, x, y)) {
                TinyPause(s_puzzle.hud.group, lp::kPausePanel, 0x7c00, s_puzzle.hud.timer);
            } else if (TinyButtonHit(s_puzzle.hud.exitButton, x, y)) {
                s_puzzle.leave = true;
            } else if (puzzle::CellAt(s_puzzle.grid, x, y, &c, &r)) {
                SlideShown(c, r);
            }
        }
        if (TimerFired(s_puzzle.hud.timer)) {
            g_tinyStatus.timeLeft = --s_puzzle.timeLeft;
            TinyTimeBarTick(s_puzzle.hud);
        }
    }
    TimerPause(s_puzzle.hud.timer);
    // The loop may have ended on the timer or a leave, so the grid itself decides the result.
    return puzzle::GridSolved(s_puzzle.grid);
}

} // namespace

const puzzle::Grid &PuzzleGrid() { return s_puzzle.grid; }

void PuzzleArrangeOneSlideFromSolved() {
    // Before any level n is 0, and with fewer than 2 there is nothing to arrange.
    if (s_puzzle.n < 2) return;
    puzzle::GridReset(s_puzzle.grid, s_puzzle.n);
    puzzle::MoveEmpty(s_puzzle.grid, 2); // the gap moves left: the tile before it goes to the last cell
    PlaceTiles();
}

void PuzzleRun() {
    PuzzleInit();
    bool allNine = false;
    bool newPicture = true;
    for (int level = 0; level < puzzle::kLevels && !s_puzzle.leave && !g_app.quit;) {
        // Reseeds before each try, so a replay scrambles differently.
        RandomReseed();
        if (newPicture) NewPicture(level);
        // Fades in only once, when the first level's picture is ready.
        if (level == 0 && newPicture) TinyFadeIn();
        LevelSetUp(level);
        puzzle::Scramble(s_puzzle.grid);
        PlaceTiles();
        const bool solved = PlayLevel();
        // Leaving or quitting skips the banners.
        if (s_puzzle.leave || g_app.quit) break;
        SoundStop(s_puzzle.hud.music);
        if (solved) {
            LevelClear();
            ++level;
            newPicture = true;
            // True only once the ninth level is solved, which also ends the loop.
            allNine = level == puzzle::kLevels;
        } else {
            TinyGameEndShow();
            // A time-out keeps the picture, and the level is replayed with a new scramble.
            newPicture = false;
        }
    }
    g_tinyStatus.over = allNine;
    if (allNine && !g_app.quit) TitleZoomShow();
    // Taken before PuzzleFree closes the screen, then kept as the best score if it beats it.
    const int score = s_puzzle.score;
    PuzzleFree();
    TinyBestKeep(score, g_settings.bestPuzzle);
}
