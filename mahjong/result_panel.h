// The hand result panel and the final ranking screen of the play session.
//
// The panel (HandResultPanelShow) comes up after a won hand, before money moves: every hand turns
// face up, the table dims under the panel backdrop, the winner's hand slides in large, the scoring
// patterns are listed one line at a time with their picture, tai and spoken name and number (until the
// player clicks), the tai add up, each seat's payment counts up over 60 frames and the new money shows,
// and the panel waits for the player. It shows what the rules worked out (HandPayment) and changes no
// game record; the driver applies the payment after it returns. When seat 0 won outside network matches
// and demo games the unlock points grow by what is listed and the settings are saved when the panel
// goes.
//
// The ranking screen (RankingScreenShow) is the final standings of a single game or a network match
// from "play\result.rom": its backdrop fades in from black, then its opening plays and the four lines
// slide in. A network player's name there ends with its last whole character before the line's money.
//
// Choices made:
// - In a demo game the panel does not wait for a click (a click ends the demo): it goes on by itself
//   90 frames after the count-up.
// - The winning hand (places in resources/result_layout.h) lies at its table size: the flowers along the
//   top, the melds in one row, and the concealed tiles in a row of their own below the melds, so the two
//   never overlap.
// - While the lines are listed the list scrolls by itself so its last line stays in view. Waiting for
//   the player, a list longer than its window scrolls by hand: a click in the window's upper half (up
//   mark) or the up arrow key moves it up a line, its lower half (down mark) or the down arrow key down
//   a line; a click anywhere else goes on. The marks show only where lines lie out of view.
// - A pattern whose name has no voice is a pause of 15 frames, as with no voice set at all.
// - A concealed kong lies wholly face down in the winning hand, its fourth tile too.
#pragma once

#include <cstdint>

#include "mahjong/core/table_view.h"

// One listed pattern line: its table row, the picture of the rule set's pattern-name action, the voice
// (from the voice set's first sound) and the tai it shows.
struct ResultLine {
    int row;
    int picture;
    int voice;
    int tai;
};
constexpr int kResultLinesMax = 64;

// The lines of the hand just scored (ScoreHand), in table order: every flagged row, the last row alone
// when no other is flagged; the seat-wind row folds into the round-wind row when both winds are the
// same wind, and the Taiwan dealer row takes its continuation picture. Returns the count.
int ResultLinesBuild(int ruleSet, ResultLine out[kResultLinesMax]);
// The unlock points a listing earns: the tai of its lines, or 1 for the no-pattern row alone.
int ResultUnlockGain(int ruleSet, const ResultLine *lines, int count);

// Where the panel keeps what outlasts it: the settings' unlock points and their saving (null: neither).
struct ResultPanelHooks {
    int32_t *unlockPoints = nullptr;
    int (*saveSettings)() = nullptr;
    // In a story game, the pattern row whose line blinks (the story square's); -1 none.
    int storyPattern = -1;
};

void HandResultPanelShow(const HandPayment &payment, const ResultPanelHooks &hooks);

// The listing alone, drawn into the list window (for the panel and the listing benchmark): Show makes
// the displays of every line (the last five in view), Free gives them back.
void ResultListingShow(int ruleSet, const ResultLine *lines, int count);
void ResultListingFree();

// What the panels show now (walkthroughs pace their clicks and kept frames by it): the listing, the
// count-up (with its frame 0-59), the wait for the player, the ranking's wait.
enum class ResultStage { kNone, kListing, kCounting, kWaiting, kRanking };
ResultStage ResultStageNow();
int ResultCountFrame();

// The final ranking (not in a demo game). `commonGroup` names the role name plates.
void RankingScreenShow(const GameRanking &ranking, int commonGroup);
