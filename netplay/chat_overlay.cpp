#include "netplay/chat_overlay.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/action_group.h"
#include "engine/blit.h"
#include "engine/common_sound.h"
#include "engine/display.h"
#include "engine/font.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/memory_arena.h"
#include "engine/screen.h"
#include "netplay/lobby_widgets.h"
#include "netplay/net_client.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/text/big5.h"
#include "resources/table_layers.h"

namespace co = layout::chat_overlay;

ChatLines g_chatLines;

namespace {

constexpr int kWorkHeight = 30;

// Draws Big5 text into the work picture from its left edge; returns the lit columns' right end + 1
// (0 when nothing is lit) and raises *bottom to the lowest lit row + 1.
int WorkText(const std::string &text, bool work[kWorkHeight][co::kWorkWidth], int *bottom) {
    std::memset(work, 0, sizeof(bool) * kWorkHeight * co::kWorkWidth);
    int pen = 0, right = 0;
    const auto *b = reinterpret_cast<const uint8_t *>(text.c_str());
    for (size_t i = 0; i < text.size() && pen < co::kWorkWidth;) {
        int width = 0;
        const int taken = FontGlyph(b[i], i + 1 < text.size() ? b[i + 1] : 0, &width);
        const uint8_t *g = FontGlyphBuffer();
        for (int y = 0; y < co::kLineHeight; ++y)
            for (int x = 0; x < width && pen + x < co::kWorkWidth; ++x)
                if (g[y * 24 + x] != 0) {
                    work[y][pen + x] = true;
                    if (pen + x + 1 > right) right = pen + x + 1;
                    if (y + 1 > *bottom) *bottom = y + 1;
                }
        pen += width;
        i += taken > 0 ? static_cast<size_t>(taken) : 1;
    }
    return right;
}

// The work picture a line is rendered into before it is copied into its image.
bool s_work[kWorkHeight][co::kWorkWidth];

} // namespace

ChatLineText ChatLineFit(const std::string &name, const std::string &text) {
    static const std::string kSeparator = " : ";
    static const std::string kDeparted = std::string(" ") + mjtext::Big5(kNetDepartedWords);
    ChatLineText line{name, text};
    const int separator = LobbyTextWidth(kSeparator);
    if (LobbyTextWidth(name) + separator + LobbyTextWidth(text) <= co::kWorkWidth) return line;
    const int nameRoom = std::max(kChatNameFloor, co::kWorkWidth - separator - LobbyTextWidth(text));
    line.name = LobbyFitText(name, nameRoom);
    const int textRoom = co::kWorkWidth - LobbyTextWidth(line.name) - separator;
    const bool notice = text.size() > kDeparted.size() &&
                        text.compare(text.size() - kDeparted.size(), kDeparted.size(), kDeparted) == 0;
    if (notice && LobbyTextWidth(text) > textRoom) {
        const std::string departed = text.substr(0, text.size() - kDeparted.size());
        line.text = LobbyFitText(departed, textRoom - LobbyTextWidth(kDeparted)) + kDeparted;
    }
    return line;
}

void ChatLineRender(const std::string &fullName, const std::string &fullText, ChatLinePicture *out) {
    out->width = out->height = 1;
    out->pixels[0] = 0;
    if (fullText.empty()) return;
    const auto [name, text] = ChatLineFit(fullName, fullText);
    auto &work = s_work;
    int bottom = 0;
    const int prefix = WorkText(name + " :", work, &bottom);
    bottom = 0;
    const int width = WorkText(name + " : " + text, work, &bottom);
    if (width == 0 || bottom == 0) return; // nothing drawn (no font)
    out->width = width + 2;
    out->height = bottom + 2;
    std::memset(out->pixels, 0, sizeof out->pixels);
    uint8_t *p = out->pixels;
    const int w = out->width;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            if (work[y][x]) p[(y + 1) * w + x + 1] = x < prefix ? co::kNameInk : co::kTextInk;
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = p[y * w + x];
            if (v != co::kNameInk && v != co::kTextInk) continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
            for (int k = 0; k < 4; ++k)
                if (nx[k] >= 0 && nx[k] < w && ny[k] >= 0 && ny[k] < out->height && p[ny[k] * w + nx[k]] == 0)
                    p[ny[k] * w + nx[k]] = co::kOutlineInk;
        }
}

void ChatLines::Reset() {
    inUse = 0;
    for (int i = 0; i < kLines; ++i) {
        picture[i] = i;
        x[i] = co::kLineX;
        pictures[i] = ChatLinePicture{};
    }
    for (int i = 0; i < kLines; ++i)
        Add("", "");
}

int ChatLines::Add(const std::string &name, const std::string &text) {
    int row;
    if (inUse < kLines) {
        row = inUse++;
        picture[row] = row;
    } else {
        const int oldest = picture[0];
        for (int i = 0; i < kLines - 1; ++i) {
            picture[i] = picture[i + 1];
            x[i] = x[i + 1];
        }
        row = kLines - 1;
        picture[row] = oldest;
    }
    ChatLineRender(name, text, &pictures[picture[row]]);
    x[row] = text.empty() ? co::kLineX : co::kSlideStart;
    return row;
}

void ChatLines::Clear() {
    for (ChatLinePicture &p : pictures)
        p = ChatLinePicture{};
    for (int i = 0; i < kLines; ++i)
        Add("", "");
}

void ChatLines::Slide() {
    for (int &v : x)
        if (v > co::kLineX) v = v - co::kSlideStep < co::kLineX ? co::kLineX : v - co::kSlideStep;
}

bool ChatLines::Submit(const std::string &text) {
    if (text.empty() || text == lastSent) return false;
    lastSent = text;
    return true;
}

// The screen side.
namespace {

struct Overlay {
    bool active = false;
    bool visible = true; // MatchChatShow
    int group = -1;
    void (*send)(const char *) = nullptr;
    int savePoint = -1;
    int background = -1, button = -1;
    int lines[co::kLines] = {};
    int strips[co::kLines] = {}; // the dark strip behind each line
    // A left press on the button or the edit, taken as it arrived and waiting for the update.
    enum { kNone, kButton, kEdit } pending = kNone;
    bool releaseTaken = false; // the release of a taken press is the overlay's too
    Image *images[co::kLines] = {};
    Palette palettes[co::kLines];
    uint64_t pass = 0, donePass = ~0ull;
} s_overlay;

const Image *CommonImage(int action) {
    if (s_overlay.group < 0 || action >= ActionGroupTotalAction(s_overlay.group)) return nullptr;
    return ActionGroupImage(s_overlay.group, action, 0);
}

// Places the line displays and their strips; with `copy`, first copies the rows' pictures into their
// images (only a line added or cleared changes them, not the slide of a pass).
void Place(bool copy) {
    for (int row = 0; row < co::kLines; ++row) {
        const ChatLinePicture &p = g_chatLines.pictures[g_chatLines.picture[row]];
        if (copy) {
            Image *img = s_overlay.images[row];
            img->width = static_cast<int16_t>(p.width);
            img->height = static_cast<int16_t>(p.height);
            std::memcpy(img->pixels, p.pixels, static_cast<size_t>(p.width * p.height));
        }
        const int x = g_chatLines.x[row], y = co::kLineTop + row * co::kLineStep;
        const bool shown = s_overlay.visible && g_chatLines.shown;
        DisplayXY(s_overlay.lines[row], x, y);
        DisplayShow(s_overlay.lines[row], shown ? 1 : 0);
        // The strip follows its line in and keeps the table from showing through thin strokes; a blank
        // row has none.
        DisplayActiveHyaline(s_overlay.strips[row], x - co::kStripMargin, y - 1, p.width + 2 * co::kStripMargin,
                             co::kLineStep - 2, static_cast<Colour>(co::kStripColour),
                             layout::table_layer::kChatLineStrip, 1.0, co::kStripAlpha, 0);
        DisplayShow(s_overlay.strips[row], shown && p.width > 1 ? 1 : 0);
    }
}

// As a left click arrives (before any screen reads it): a press on the button or the edit is the
// overlay's, and so is its release.
bool TakeClick(uint32_t message, int x, int y) {
    if (!s_overlay.active || !s_overlay.visible) return false;
    if (message == plat::kWmLButtonUp) return std::exchange(s_overlay.releaseTaken, false);
    if (co::kButton.Contains(x, y))
        s_overlay.pending = Overlay::kButton;
    else if (co::kEdit.Contains(x, y))
        s_overlay.pending = Overlay::kEdit;
    else
        return false;
    s_overlay.releaseTaken = true;
    return true;
}

void ShowButton() {
    if (s_overlay.button < 0) return;
    const Image *img = CommonImage(g_chatLines.shown ? co::kButtonShownAction : co::kButtonHiddenAction);
    if (img != nullptr) DisplayImage(s_overlay.button, img);
}

} // namespace

void MatchChatCreate(int commonGroup, void (*send)(const char *text)) {
    if (s_overlay.active) MatchChatDestroy();
    s_overlay = Overlay{};
    s_overlay.active = true;
    s_overlay.group = commonGroup;
    s_overlay.send = send;
    s_overlay.savePoint = MemorySavePoint();
    // The background and the button in the common group's first palette (the one their art is drawn for).
    const Palette *common = commonGroup >= 0 ? ActionGroupPalette(commonGroup, 0) : nullptr;
    if (const Image *bg = CommonImage(co::kBackgroundAction)) {
        s_overlay.background = DisplayUse();
        DisplayActive(s_overlay.background, co::kBackground.x, co::kBackground.y, bg, kDrawKey,
                      layout::table_layer::kChatBackground, common, 1.0, 0);
    }
    if (const Image *b = CommonImage(co::kButtonShownAction)) {
        s_overlay.button = DisplayUse();
        DisplayActive(s_overlay.button, co::kButton.x, co::kButton.y, b, kDrawKey, layout::table_layer::kChatButton,
                      common, 1.0, 0);
    }
    // The line inks: the name gold, the text white, the outline dark, each row at its brightness.
    for (int row = 0; row < co::kLines; ++row) {
        Palette &pal = s_overlay.palettes[row];
        std::memset(&pal, 0, sizeof pal);
        const int level = co::kBrightness[row];
        auto ink = [&](int r, int g, int b) { return RgbColour(r * level / 256, g * level / 256, b * level / 256); };
        pal[co::kNameInk] = ink(255, 220, 90);
        pal[co::kTextInk] = ink(255, 255, 255);
        pal[co::kOutlineInk] = ink(16, 16, 24);
        Image *img = ImageAlloc(kImageIndexed, 1, 1, ChatLinePicture::kMaxWidth * ChatLinePicture::kMaxHeight);
        img->palette = &pal;
        s_overlay.images[row] = img;
        s_overlay.lines[row] = DisplayUse();
        DisplayActive(s_overlay.lines[row], co::kLineX, co::kLineTop + row * co::kLineStep, img, kDrawKey,
                      layout::table_layer::kChatLines, &pal, 1.0, 0);
        s_overlay.strips[row] = DisplayUse();
    }
    g_chatLines = ChatLines{};
    g_chatLines.Reset();
    Place(true);
    MouseSetClickTaker(TakeClick);
}

void MatchChatDestroy() {
    if (!s_overlay.active) return;
    MouseSetClickTaker(nullptr);
    if (plat::TextEntryPoll() != plat::EntryState::kClosed) plat::TextEntryEnd();
    for (int d : {s_overlay.background, s_overlay.button})
        if (d >= 0) DisplayFree(d);
    for (int d : s_overlay.lines)
        DisplayFree(d);
    for (int d : s_overlay.strips)
        DisplayFree(d);
    if (s_overlay.savePoint >= 0) MemoryLoadPoint(s_overlay.savePoint);
    s_overlay = Overlay{};
}

bool MatchChatActive() { return s_overlay.active; }

void MatchChatUpdate() {
    if (!s_overlay.active) return;
    if (s_overlay.donePass == s_overlay.pass) return;
    s_overlay.donePass = s_overlay.pass;
    const auto pending = std::exchange(s_overlay.pending, Overlay::kNone);
    if (s_overlay.visible) {
        // The button, like a click on the edit, puts the focus into the edit: the player types next.
        if (pending == Overlay::kButton) {
            CommonSoundPlay(CommonSound::kClick);
            g_chatLines.shown = !g_chatLines.shown;
            ShowButton();
        }
        if (pending != Overlay::kNone && plat::TextEntryPoll() == plat::EntryState::kClosed)
            plat::TextEntryBegin({co::kEdit.x, co::kEdit.y, co::kEdit.width, co::kEdit.height}, co::kEditMaxBytes, "");
        switch (plat::TextEntryPoll()) {
        case plat::EntryState::kConfirmed: {
            const std::string text = plat::TextEntryText();
            if (g_chatLines.Submit(text) && s_overlay.send) s_overlay.send(text.c_str());
            // The line sent stays in the edit, selected: Enter again repeats it (and is dropped as a
            // repeat), a character typed replaces it.
            plat::TextEntryBegin({co::kEdit.x, co::kEdit.y, co::kEdit.width, co::kEdit.height}, co::kEditMaxBytes, text,
                                 true);
            break;
        }
        case plat::EntryState::kCancelled:
            plat::TextEntryEnd();
            break;
        default:
            break;
        }
    }
    g_chatLines.Slide();
    Place(false);
}

// Called first in every frame update (the program's poll): a new pass for MatchChatUpdate.
void MatchChatNextPass() { ++s_overlay.pass; }

void MatchChatShow(bool show) {
    if (!s_overlay.active || s_overlay.visible == show) return;
    s_overlay.visible = show;
    for (int d : {s_overlay.background, s_overlay.button})
        if (d >= 0) DisplayShow(d, show ? 1 : 0);
    if (!show && plat::TextEntryPoll() != plat::EntryState::kClosed) plat::TextEntryEnd();
    Place(false);
}

void MatchChatAddLine(int, const char *text, const char *name) {
    if (!s_overlay.active) return;
    g_chatLines.Add(name ? name : "", text ? text : "");
    Place(true);
}

void MatchChatClear() {
    if (!s_overlay.active) return;
    g_chatLines.Clear();
    Place(true);
}
