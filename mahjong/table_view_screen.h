// The play screen's table view: the engine-backed TableView that the game driver reports to. It opens
// the play session (music, the table sounds and the two voice sets, the venue's map, the tile file
// with its shaded palettes, the table and claim-effect groups, the four seats' role files), draws and
// animates what the rules core reports through the table sprites (table_sprites.h) and the seat panels
// (seat_panels.h), paces the game with play frames, and closes the session again, giving back every
// display, action, sound and byte of memory it took.
//
// Install it for a game's duration with TableViewScreenInstall and take it away with
// TableViewScreenRemove (the null view comes back).
//
// Choices made:
// - A missing sound archive or music file makes the calls on it do nothing: no other sound plays in
//   its place (the music handle and every base stay "none" unless the load really added sounds). A
//   missing action file (tiles, table group, claim effects, role pictures) is named once on stderr and
//   whatever it would show is left out; the game plays on.
// - The view draws nothing from the game's random generator: its own presentation stream, seeded
//   from the table's set-up when the session opens, picks the wall build style, the dice scatter,
//   the back-mark palette, the expressions, the voices and the idle seat. The same seed gives the
//   same game with this view and with the null view.
// - The play frames run on the shell's frame timer; the session makes no second one.
// - The deal's wall stacks, which the rules core takes off the wall at once, come off two by two as the
//   tiles reach the hands.
// - The flower replacement's notice (補花) and cue come when the driver says the replacement starts
//   and the notice goes when it says it ended. In a network match, where the driver does not pace the
//   replacement and the exchange of the hands can take a frame or two, every copy plays the notice for
//   its own length (its script once through, three seconds at most) as it starts, while the flowers
//   still stand in the hands, in local frames: nothing is sent, so the copies stay alike.
// - Fades: the session fades the table in once it is set up and out (from the table as it stands)
//   before it releases anything; each hand start fades the last hand's picture out and the cleared
//   table in before the title and the wall build, except the session's first hand, whose empty table
//   has just faded in. Each fade is 8 steps of two presents; none runs once the window is closing.
#pragma once

#include <cstdint>
#include <string>

#include "mahjong/core/play_state.h"
#include "mahjong/core/table_view.h"

struct TableViewOptions {
    int speed = 9;                  // the settings' speed level 0-9
    bool characterReactions = true; // expressions and their effects; off: claim word pictures
    bool callVoices = true;         // reaction voices and the discarded tiles' calls
    int commonGroup = -1;           // the common action group (discard pointer, role names)
    // Whether the screen that runs the game is still in play (the flow state); null: always.
    bool (*stillInPlay)() = nullptr;
    // Called after every presented play frame (tests keep frames with it); null: nothing.
    void (*afterFrame)() = nullptr;
    // The settings' unlock points, which a won hand of seat 0 raises, and the settings' saving after
    // that (null: neither).
    int32_t *unlockPoints = nullptr;
    int (*saveSettings)() = nullptr;
    // Writes the save the in-play menu asked for into its slot and the settings file; 1 when written
    // (null: nothing is written and the save fails).
    int (*saveGame)() = nullptr;
    // The in-play menu stands on the table (outside demo games).
    bool playMenu = true;
    // In a network match: the name (Big5, as the launch text gives it) of the player at a seat a human
    // plays, for the name plates; null or an empty name: the role's name.
    const char *(*playerName)(int seat) = nullptr;
    // In story games: the pattern row the story square asks for, whose line the hand result panel
    // blinks; null: none.
    int (*storyPattern)() = nullptr;
};

class TableViewScreen : public TableView {
public:
    explicit TableViewScreen(const TableViewOptions &options) : options_(options) {}
    ~TableViewScreen() override;

    bool InPlay() override;
    void Wait(int frames) override;
    void SessionOpen() override;
    void SessionClose() override;
    void HandOpening(bool resumed) override;
    void DiceShown(const int *faces, int count, int sum) override;
    void DealShown() override;
    void FlowerReplacementStart() override;
    void FlowerReplacementEnd() override;
    void HandOpened() override;
    void HandEnded(int result) override;
    void WallStackRemoved(int position) override;
    void WallBackMarked(int from, int to) override;
    void HandChanged(int seat) override;
    void DrawShown(int seat, int wallPosition) override;
    void DiscardShown(int seat, Tile tile) override;
    void DiscardRemoved() override;
    void RiverAdded(int seat, int index, bool fromShown) override;
    void React(int seat, int event, bool wait) override;
    void DiscardCall(int seat, Tile tile) override;
    void ReadyShown(int seat, bool concealed) override;
    void ReadyTune(bool on) override;
    void WinHint(int seat) override;
    void TurnMarker(int seat, bool shown) override;
    void ClaimPending(int seat, bool pending) override;
    void NetWaitBanner(const char *text) override;
    void NetWaitSweep(int seat, bool on) override;
    void HandResultShow(const HandPayment &payment) override;
    void ResultShow(const GameRanking &ranking) override;
    void MenuToggle() override;
    int SaveGame() override;

    const TableViewOptions &Options() const { return options_; }
    // The options page's live changes: the speed, the reactions (off ends the running ones) and the
    // call voices.
    void OptionsChange(int speed, bool characterReactions, bool callVoices);

private:
    enum class DealStage { kNone, kWallStanding, kDealt };
    TableViewOptions options_;
    DealStage deal_ = DealStage::kNone;
    int dealtPositions_[kWallPositions] = {};
    int dealtCount_ = 0;
    int backPalette_ = -1;
    bool fadedIn_ = false; // the session has just faded in and no hand has opened since
};

// The view installed for a game; Remove puts the null view back.
void TableViewScreenInstall(const TableViewOptions &options);
void TableViewScreenRemove();
TableViewScreen *TableViewScreenCurrent();

// The play frames. PlayTick runs one: the seats' idle reactions, the shell's frame step and, in a demo
// game, the player's press that ends it; non-zero when the frame timer fired. PlayWait runs frames
// until `frames` of them fired, ending early on a mouse press or when play ends; VoiceWait runs them
// while the sound plays (then stops it), with the same early ends.
int PlayTick();
void PlayWait(int frames);
void VoiceWait(int sound);
// The session's files: an action file's group, or a sound archive's first sound; -1 when the file is
// missing (an action file is then named on stderr) or, for sounds, when nothing was loaded from it.
int SessionGroupLoad(const std::string &path);
int SessionArchiveLoad(const std::string &path);
// Play goes on: no quit, the screen's flow state still in play, no demo ended by the player.
bool TableViewInPlay();
// Fades the whole screen in from black to the picture the display list draws now (8 steps of two
// presents, about a quarter of a second; nothing once the window is closing): the table's fade, and the
// final ranking's.
void TableFadeIn();
