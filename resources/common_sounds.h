// The common sound bank ("menu/snd_all.rom", kCommonSoundFile): its sounds in bank order, for the
// generator that writes the bank and every screen that plays from it. A sound is named for what it
// sounds like, since one sound serves many screens (the click confirms, leaves and toggles alike).
#pragma once

enum class CommonSound : int {
    kWhoosh = 0,   // a title zooming in; the result panel's opening
    kTick = 1,     // a story marker's step; a hint turned on; the result panel's title
    kPop = 2,      // a button zooming, a stone dropping, a puzzle piece sliding, a ranking line
    kClick = 3,    // confirm, back, leave, start, the ready toggle, a hidden key sequence
    kBlip = 4,     // hover and highlight, a seat or slot chosen
    kChime = 5,    // a menu page opened, a rule set changed
    kThud = 6,     // a menu or the wall landing, an answer revealed
    kTickLoop = 7, // a tick that loops: the in-play menu folding, the result panel's rows
    kCoinLoop = 8, // a coin rattle that loops: a count-up
    kDing = 9,     // a count-up's end
    kReady = 10,   // the rising two-tone before a tiny game's round
    kGo = 11,      // the short fanfare that starts it
    kBuzzer = 12,  // time out
    kFanfare = 13, // a level cleared
    kCrash = 14,   // a zooming title's impact
    kClack = 15,   // a stone landing
};

// The bank holds exactly these sounds; a screen's bank sound n is the bank's base + n.
constexpr int kCommonSoundCount = 16;
static_assert(static_cast<int>(CommonSound::kClack) + 1 == kCommonSoundCount);

constexpr int CommonSoundIndex(CommonSound sound) { return static_cast<int>(sound); }
