// The files of the default data set, with what the game needs of each: the completeness test loads
// every one of them through the game's own loaders and checks these counts. A generator that adds a
// file adds its row here.
#pragma once

#include <cstdint>

#include "resources/common_sounds.h"
#include "resources/king_story_layout.h"
#include "resources/layout.h"
#include "resources/pattern_art.h"
#include "resources/result_layout.h"
#include "resources/setup_layout.h"

namespace assetgen {

// The kind decides which meaning the row's count and palettes fields carry, as the field comments
// on DataFile spell out kind by kind.
enum class DataKind {
    // Only rows of this kind set palettes above zero or point at a NeededAction list. Some
    // action-file rows, such as the king, story and teacher files, still pass nullptr and 0, so
    // for them only the action and palette minimums apply.
    kActionFile,   // "PCDATA01"
    // For sound archives the count must match exactly and is not a floor. The four role voice
    // archives each list 60, and the set-up voice file lists 2 *
    // layout::lan_lobby::kVoiceCantonese, so changing that constant changes how many sounds the
    // archive must hold.
    kSoundArchive, // "HOVROM01"
    // Every wave row in the table uses a count of 1 and sets no palettes or actions.
    kWave,         // a plain wave file
    // The byte count is written as a product in the table: 256 * 48 = 12288 for font_a24, 3 * 157
    // * 72 = 33912 for font_e24 and 91 * 157 * 72 = 1028664 for font_l24. A font one byte longer
    // or shorter than its product does not match.
    kFont,         // a headerless bitmap font of exactly `count` bytes
    // The single face row carries a count of 0, so only its path and kind describe it.
    kFace,         // the text surface's 16-pixel face
    // Film rows carry a count of 0, and their paths come from layout::opening and layout::homemenu
    // constants rather than from literals.
    kFilm,         // FLC or FLI
    // The table uses all three extensions: the venue maps are .bmp, the story help pages .tga and
    // the puzzle images .pcx. Each of these rows has a count of 0.
    kPicture,      // PCX, BMP or TGA by its extension
};

// An action the screens use: its number and the pictures it must have at least.
struct NeededAction {
    // The index of the action within its own file, given either as a literal or as a layout
    // constant. The same number names different pictures in different files, so a list only has
    // meaning next to the file row that points at it.
    int number;
    // The number of pictures is a floor and not an exact size. For example, {19, 17} in
    // kCommonActions asks action 19 to hold 17 or more pictures, so an action with extra pictures
    // still passes.
    int pictures;
};

// One row of the manifest. Count, palettes and the action list are read according to kind, and any
// field a kind has no use for is left at 0 or nullptr.
struct DataFile {
    // Backslashes are doubled in the literals, so "system\\common.rom" is the text
    // system\common.rom. Some rows take the path from a layout constant instead, such as
    // layout::mj::kFile.
    const char *path; // as the game names it, below the game directory
    DataKind kind;
    // Rows of the other kinds set it as well: waves use 1, while films, pictures and the face use
    // 0.
    int count;    // action files: actions at least; sound archives: sounds exactly; fonts: bytes
    // This is zero on every row that is not an action file. The common file asks for 9, which
    // matches kCommonRomPalettes.
    int palettes; // action files: palettes at least
    // Points at a constexpr NeededAction array with static storage, so the table itself owns no
    // memory. It is nullptr when the row names no actions.
    const NeededAction *actions;
    // The element count of that array, never its byte size. The first and seventh rows compute it
    // by hand, dividing the array's sizeof by the size of one element, and the rest use
    // MJ_ACTIONS. Both give the same number, for example 12 for kCommonActions.
    int actionCount;
};

// The common action file: the glyph tables' fonts, the countdown clock and its end, the sparkle.
constexpr NeededAction kCommonActions[] = {{0, 11},  {1, 11}, {11, 11}, {18, 11}, {20, 11}, {19, 17},
                                           {26, 17}, {16, 1}, {17, 1},  {27, 1},  {14, 14}, {33, 1}};

// The table group: markers, continuation digits and 連, the 16 corner titles, dice, panels, the flower
// replacement, the seven name plate parts, the notices, claim words, ready markers and title words.
constexpr NeededAction kPlayActions[] = {
    {0, 1},
    {1, 1},
    {2, 11},
    {3, 16},
    {4, 1},
    {5, 1},
    {10, 1},
    {11, 1},
    {12, 1},
    {13, 1},
    {17, 1},
    {18, 1},
    {19, 1},
    {20, 1},
    {21, 1},
    {22, 1},
    {23, 1},
    {24, 7},
    {45, 1},
    {47, 1},
    {48, 1},
    {49, 1},
    {50, 1},
    {55, 1},
    {56, 1},
    {57, 1},
    {58, 1},
    {59, 1},
    {62, 1},
    {63, 1},
    {64, 1},
    {65, 1},
    {66, 1},
    {67, 1},
    {68, 1},
    {69, 1},
    {70, 1},
    {71, 1},
    // The hand result panel: backdrop, the pattern-name pictures of both rule sets, the score font.
    {layout::play::kResultBackdrop, 1},
    {layout::play::kPatternNamesTw, pattern_art::kPicturesTw},
    {layout::play::kPatternNamesHk, pattern_art::kPicturesHk},
    {layout::result_panel::kScoreFont, layout::result_panel::kScoreGlyphs}};
// The final ranking: backdrop, the two opening animations, three decorations, the score font.
constexpr NeededAction kResultActions[] = {{0, 1}, {1, 5}, {3, 5}, {5, 4}, {6, 4}, {7, 4}, {8, 11}};
// The set-up screen: background, buttons, knobs, digits, arrows and the 14 portraits.
constexpr NeededAction kSettingActions[] = {{0, 1}, {1, 2},  {2, 2}, {3, 2}, {4, 1},
                                            {5, 2}, {6, 10}, {7, 2}, {8, 2}, {9, 14}};
// The online lobby's own pictures: the title plate, the kick control, the cursor over a playing desk.
constexpr NeededAction kOnlineLobbyActions[] = {{0, 1}, {1, 1}, {2, 1}};
// The thinking bubbles by side.
constexpr NeededAction kEffectActions[] = {{27, 1}, {28, 1}, {29, 1}, {30, 1}};
// A role's picture file: small portrait, expression effect, panel effect.
constexpr NeededAction kRolePictureActions[] = {{0, 1}, {1, 1}, {2, 1}};
// A large portrait file: the eight expressions.
constexpr NeededAction kRolePortraitActions[] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};

// Expands to two initializers, the array itself and its element count, so one argument fills both
// actions and actionCount. For example, kEffectActions has four entries, so it becomes
// kEffectActions, 4. This relies on sizeof of a real array, because given a pointer the division
// would measure the pointer instead. The macro is undefined right after kDataSet, so the name does
// not reach files that include this header.
#define MJ_ACTIONS(list) list, static_cast<int>(sizeof list / sizeof list[0])

// The tile file: the per-view bodies and backs, the side backs, and the per-kind faces and side tiles.
constexpr NeededAction kMjActions[] = {{layout::mj::kUprightBodies, layout::mj::kViews},
                                       {layout::mj::kLyingBodies, layout::mj::kViews},
                                       {layout::mj::kLyingBackBodies, layout::mj::kViews},
                                       {layout::mj::kTopBacks, layout::mj::kViews},
                                       {layout::mj::kSideBacks, 2},
                                       {layout::mj::kUprightFaces, layout::mj::kKinds},
                                       {layout::mj::kLyingFaces, layout::mj::kKinds},
                                       {layout::mj::kSmallFaces, layout::mj::kKinds},
                                       {layout::mj::kRightLyingTiles, layout::mj::kKinds},
                                       {layout::mj::kLeftLyingTiles, layout::mj::kKinds}};

// The tiny games' files.
constexpr NeededAction kStoneActions[] = {
    {layout::stone::kBackground, 1},        {layout::stone::kFirstStoneSet, 7}, {layout::stone::kFirstStoneSet + 1, 7},
    {layout::stone::kFirstStoneSet + 2, 7}, {layout::stone::kPausePanel, 1},    {layout::stone::kChainSign, 9},
    {layout::stone::kChainBurst, 1}};
// The kClassLabels entry, which needs four pictures, is the only puzzle action that needs more
// than one.
constexpr NeededAction kPuzzleActions[] = {
    {layout::puzzle::kBackground, 1}, {layout::puzzle::kClassLabels, 4}, {layout::puzzle::kPausePanel, 1}};
// Actions 7, 8 and 9 are given by number rather than through layout::pomu, each needing one
// picture. The two roll actions, kFirstRoll and kLastRoll, each need two pictures.
constexpr NeededAction kPomuActions[] = {{layout::pomu::kBackground, 1},
                                         {layout::pomu::kClickMask, 1},
                                         {layout::pomu::kPlainDie, 1},
                                         {7, 1},
                                         {8, 1},
                                         {9, 1},
                                         {layout::pomu::kFirstRoll, 2},
                                         {layout::pomu::kLastRoll, 2},
                                         {layout::pomu::kPausePanel, 1}};
// The body and face entries take their minimums from layout::who::kBodies and kFaces, so changing
// those constants changes what the file named by layout::who::kFile must supply.
constexpr NeededAction kWhoActions[] = {{layout::who::kBackground, 1},
                                        {layout::who::kTileBodies, layout::who::kBodies},
                                        {layout::who::kTileFaces, layout::who::kFaces},
                                        {layout::who::kChoice13, 1},
                                        {layout::who::kChoice16, 1},
                                        {layout::who::kWaitMarker, 1},
                                        {layout::who::kRightMark, 1},
                                        {layout::who::kWrongMark, 1},
                                        {layout::who::kOkButton, 1},
                                        {layout::who::kPausePanel, 1},
                                        {layout::who::kChoicePanel, 1}};

// The opening, the ranking, the credits and the two menus.
constexpr NeededAction kTitleActions[] = {{2, 4}, {3, 4}, {8, 1}, {13, 1}, {23, 1}};
// The font action must hold at least layout::ranking::kFontPictures pictures, while action 10,
// given by number, needs only one.
constexpr NeededAction kRankingActions[] = {{layout::ranking::kFont, layout::ranking::kFontPictures}, {10, 1}};
// Action 0 is given by number and must hold at least layout::worker::kCreditLines pictures, so its
// required size follows that constant. The drifter action needs one picture.
constexpr NeededAction kWorkerActions[] = {{0, layout::worker::kCreditLines}, {layout::worker::kDrifters, 1}};
// The panel action comes from layout::homemenu while action 22 is given by number, and each needs
// a single picture.
constexpr NeededAction kHomeMenuActions[] = {{layout::homemenu::kPanelOpen, 1}, {22, 1}};
// The main menu file lists only its idle title action, which needs one picture.
constexpr NeededAction kMainMenuActions[] = {{layout::mainmenu::kTitleIdle, 1}};

// Rows are grouped by screen. The role files are 15 picture files (pic00 to pic13 plus pic00s)
// with three actions each and 30 portrait files (top and side for 00 to 13, plus top00s and
// side00s) with eight each. There are also 14 maps, 20 help pages whose numbers skip some values,
// and 26 puzzle images. teacher2 uses kActionsDouble and the other three teacher files use
// kActionsSingle. The common file's row asks for at least 28 actions, and kCommonRomActions is 34,
// which meets that minimum and reaches action 33 listed in kCommonActions.
constexpr DataFile kDataSet[] = {
    {"system\\common.rom", DataKind::kActionFile, 28, 9, kCommonActions,
     sizeof kCommonActions / sizeof kCommonActions[0]},
    {"menu\\snd_all.rom", DataKind::kSoundArchive, kCommonSoundCount, 0, nullptr, 0},
    {"system\\font_a24.rom", DataKind::kFont, 256 * 48, 0, nullptr, 0},
    {"system\\font_e24.rom", DataKind::kFont, 3 * 157 * 72, 0, nullptr, 0},
    {"system\\font_l24.rom", DataKind::kFont, 91 * 157 * 72, 0, nullptr, 0},
    {"system\\face16.rom", DataKind::kFace, 0, 0, nullptr, 0},
    {layout::mj::kFile, DataKind::kActionFile, layout::mj::kActions, layout::mj::kPalettes, kMjActions,
     sizeof kMjActions / sizeof kMjActions[0]},

    // The table: its action files, sounds and voice sets, the role files (named by
    // resources/role_table.h), the venue maps and the music of the venues and game modes.
    {"play\\play.rom", DataKind::kActionFile, 72, 6, MJ_ACTIONS(kPlayActions)},
    {"play\\effect.rom", DataKind::kActionFile, 31, 6, MJ_ACTIONS(kEffectActions)},
    {"play\\sound.rom", DataKind::kSoundArchive, 6, 0, nullptr, 0},
    {"play\\snd_sys.tw", DataKind::kSoundArchive, pattern_art::kVoicesTw, 0, nullptr, 0},
    {"play\\snd_sys.hk", DataKind::kSoundArchive, pattern_art::kVoicesHk, 0, nullptr, 0},
    {layout::result::kFile, DataKind::kActionFile, layout::result::kActions, 1, MJ_ACTIONS(kResultActions)},
    {layout::setting::kFile, DataKind::kActionFile, layout::setting::kActions, 15, MJ_ACTIONS(kSettingActions)},
    {layout::setting::kVoiceFile, DataKind::kSoundArchive, 2 * layout::lan_lobby::kVoiceCantonese, 0, nullptr, 0},
    {layout::online::kFile, DataKind::kActionFile, layout::online::kActions, 1, MJ_ACTIONS(kOnlineLobbyActions)},
    {"role\\pic00.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic00s.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic01.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic02.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic03.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic04.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic05.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic06.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic07.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic08.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic09.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic10.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic11.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic12.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\pic13.rom", DataKind::kActionFile, 3, 1, MJ_ACTIONS(kRolePictureActions)},
    {"role\\top00.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side00.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top00s.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side00s.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top01.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side01.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top02.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side02.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top03.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side03.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top04.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side04.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top05.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side05.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top06.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side06.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top07.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side07.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top08.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side08.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top09.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side09.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top10.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side10.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top11.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side11.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top12.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side12.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\top13.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\side13.rom", DataKind::kActionFile, 8, 1, MJ_ACTIONS(kRolePortraitActions)},
    {"role\\vtw_lo.rom", DataKind::kSoundArchive, 60, 0, nullptr, 0},
    {"role\\vtw_hi.rom", DataKind::kSoundArchive, 60, 0, nullptr, 0},
    {"role\\vhk_lo.rom", DataKind::kSoundArchive, 60, 0, nullptr, 0},
    {"role\\vhk_hi.rom", DataKind::kSoundArchive, 60, 0, nullptr, 0},
    {"map\\map01.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map02.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map03.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map04.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map05.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map06.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map07.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map08.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map09.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map10.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map11.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map12.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map13.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"map\\map14.bmp", DataKind::kPicture, 0, 0, nullptr, 0},
    {"music\\taipei.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\ks.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\newyear.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\dragon.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\empire.wav", DataKind::kWave, 1, 0, nullptr, 0},
    // The king ladder, the story and the teacher pages.
    {"music\\shenhei.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\story1.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\story2.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\win.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\lost.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {layout::king::kFile, DataKind::kActionFile, layout::king::kActions, layout::king::kPalettes, nullptr, 0},
    {layout::story::kFile, DataKind::kActionFile, layout::story::kActions, 1, nullptr, 0},
    {layout::story::kIntroFile, DataKind::kActionFile, 1, 1, nullptr, 0},
    {layout::story_ending::kFile, DataKind::kActionFile, layout::story_ending::kActions, 1, nullptr, 0},
    {"system\\teacher1.rom", DataKind::kActionFile, layout::teacher::kActionsSingle, 1, nullptr, 0},
    {"system\\teacher2.rom", DataKind::kActionFile, layout::teacher::kActionsDouble, 1, nullptr, 0},
    {"system\\teacher3.rom", DataKind::kActionFile, layout::teacher::kActionsSingle, 1, nullptr, 0},
    {"system\\teacher4.rom", DataKind::kActionFile, layout::teacher::kActionsSingle, 1, nullptr, 0},
    {"story\\help01.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help02.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help04.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help05.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help06.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help07.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help09.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help10.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help11.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help13.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help15.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help16.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help17.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help18.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help20.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help21.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help23.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help25.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help26.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {"story\\help27.tga", DataKind::kPicture, 0, 0, nullptr, 0},
    {layout::stone::kFile, DataKind::kActionFile, layout::stone::kActions, 1, MJ_ACTIONS(kStoneActions)},
    {layout::puzzle::kFile, DataKind::kActionFile, layout::puzzle::kActions, 1, MJ_ACTIONS(kPuzzleActions)},
    {layout::pomu::kFile, DataKind::kActionFile, layout::pomu::kActions, 1, MJ_ACTIONS(kPomuActions)},
    {layout::pomu::kSoundFile, DataKind::kSoundArchive, 2, 0, nullptr, 0},
    {layout::who::kFile, DataKind::kActionFile, layout::who::kActions, layout::who::kPalettes, MJ_ACTIONS(kWhoActions)},
    {"music\\majong.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"music\\dice.wav", DataKind::kWave, 1, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle01.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle02.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle03.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle04.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle05.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle06.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle07.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle08.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle09.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle10.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle11.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle12.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle13.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle14.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle15.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle16.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle17.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle18.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle19.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle20.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle21.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle22.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle23.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle24.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle25.pcx", DataKind::kPicture, 0, 0, nullptr, 0},
    {"tinygame\\puzzle\\puzzle26.pcx", DataKind::kPicture, 0, 0, nullptr, 0},

    // The opening, the ranking, the credits and the two menus.
    {layout::opening::kFirstLogo, DataKind::kFilm, 0, 0, nullptr, 0},
    {layout::opening::kFirstSound, DataKind::kWave, 1, 0, nullptr, 0},
    {layout::opening::kMakerLogo, DataKind::kFilm, 0, 0, nullptr, 0},
    {layout::opening::kMakerSounds, DataKind::kSoundArchive, 1, 0, nullptr, 0},
    {layout::title::kFile, DataKind::kActionFile, layout::title::kActions, layout::title::kSets,
     MJ_ACTIONS(kTitleActions)},
    {layout::opening::kTitleSounds, DataKind::kSoundArchive, layout::title::kSounds, 0, nullptr, 0},
    {layout::opening::kTitleMusic, DataKind::kWave, 1, 0, nullptr, 0},
    {layout::opening::kMenuMusic, DataKind::kWave, 1, 0, nullptr, 0},
    {layout::opening::kEndingMusic, DataKind::kWave, 1, 0, nullptr, 0},
    {layout::ranking::kFile, DataKind::kActionFile, layout::ranking::kActions, 1, MJ_ACTIONS(kRankingActions)},
    {layout::worker::kFile, DataKind::kActionFile, layout::worker::kActions, 1, MJ_ACTIONS(kWorkerActions)},
    {layout::homemenu::kFile, DataKind::kActionFile, layout::homemenu::kActions, 1, MJ_ACTIONS(kHomeMenuActions)},
    {layout::homemenu::kFilm, DataKind::kFilm, 0, 0, nullptr, 0},
    {layout::mainmenu::kFile, DataKind::kActionFile, layout::mainmenu::kActions, 1, MJ_ACTIONS(kMainMenuActions)},
    {"wav\\homemenu.tw", DataKind::kSoundArchive, layout::homemenu::kVoices, 0, nullptr, 0},
    {"wav\\homemenu.hk", DataKind::kSoundArchive, layout::homemenu::kVoices, 0, nullptr, 0},
    {"wav\\mainmenu.tw", DataKind::kSoundArchive, layout::mainmenu::kVoices, 0, nullptr, 0},
    {"wav\\mainmenu.hk", DataKind::kSoundArchive, layout::mainmenu::kVoices, 0, nullptr, 0},
};

#undef MJ_ACTIONS

} // namespace assetgen
