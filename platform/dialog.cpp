/*
 * Keeps three dialogs in file-level state and draws them into an 800 by 600 buffer of 15-bit
 * pixels: a one-line Big5 text entry, a message box with OK, and a status panel with Cancel. Key,
 * click and text events are offered to DialogKey, DialogClick and InputText, and a true result
 * means a dialog took the event. An open box takes everything first, then the entry, then the
 * panel. Callers poll the outcome through TextEntryPoll, MessageBoxOpen and StatusPanelCancelled,
 * and DialogsDraw paints whichever dialogs are open on each pass.
 */
#include "platform/dialog.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/text/big5.h"
#include "platform/text_surface.h"

namespace plat {
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kScanEscape = 0x01, kScanEnter = 0x1C, kScanBackspace = 0x0E, kScanAlt = 0x38;
constexpr int kScanLeft = 0x4B, kScanRight = 0x4D, kScanHome = 0x47, kScanEnd = 0x4F, kScanDelete = 0x53;

// Packs the top five bits of each channel into 15 bits: red in bits 10 to 14, green in 5 to 9 and
// blue in 0 to 4.
constexpr uint16_t Rgb(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xFF) >> 3));
}
constexpr uint16_t kPaper = Rgb(250, 248, 236), kInk = Rgb(24, 24, 40), kEdge = Rgb(90, 60, 30);
constexpr uint16_t kPanel = Rgb(46, 40, 64), kPanelEdge = Rgb(220, 190, 110), kButton = Rgb(180, 140, 60);
constexpr uint16_t kErrorEdge = Rgb(230, 70, 60), kCount = Rgb(255, 232, 128), kDimButton = Rgb(96, 88, 104);
constexpr uint16_t kSelection = Rgb(40, 80, 170);

// The one text entry: kEditing means it is shown and takes keys, while Enter and Escape leave it
// kConfirmed or kCancelled for the caller to read.
struct Entry {
    EntryState state = EntryState::kClosed;
    EntryBox box{};
    int maxBytes = 0;
    std::string text;
    size_t caret = 0;      // byte offset, always on a character boundary
    bool selected = false; // the whole text is selected: typing replaces it
} s_entry;

struct Box {
    bool open = false;
    bool pressed = false; // the button went down on OK while the box was open: its release there closes it
    BoxIcon icon = BoxIcon::kInformation;
    std::string caption;
    std::vector<std::string> lines;
} s_box;

struct StatusPanel {
    bool open = false;
    bool cancellable = true;
    bool cancelled = false;
    bool pressed = false;  // the button went down inside the panel: its release is the panel's too
    bool onCancel = false; // ... on Cancel
    std::string caption;
    std::string lines[2];
} s_panel;

// Keys whose press a dialog took: their release is the dialog's too, so the game never sees half a key.
bool s_taken[256];
// Tracked on both press and release, so every key pressed while Alt is down goes past the dialogs.
bool s_altHeld = false;

// Clips to the screen; a rectangle wholly off one side gives empty rows, because each row's end is
// never set below its start.
void FillRect(uint16_t *p, int x, int y, int w, int h, uint16_t c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, kWidth), y1 = std::min(y + h, kHeight);
    for (int yy = y0; yy < y1; ++yy)
        std::fill(p + yy * kWidth + x0, p + yy * kWidth + std::max(x0, x1), c);
}

// Halves the brightness below a panel, to its right and bottom, so it lies clearly over what is under it.
void Shadow(uint16_t *p, int x, int y, int w, int h) {
    constexpr int kOffset = 6;
    const int x0 = std::max(x + kOffset, 0), y0 = std::max(y + kOffset, 0);
    const int x1 = std::min(x + w + kOffset, kWidth), y1 = std::min(y + h + kOffset, kHeight);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            if (xx >= x + w || yy >= y + h)
                p[yy * kWidth + xx] = static_cast<uint16_t>((p[yy * kWidth + xx] >> 1) & 0x3DEF);
}

void FrameRect(uint16_t *p, int x, int y, int w, int h, uint16_t c) {
    FillRect(p, x, y, w, 1, c);
    FillRect(p, x, y + h - 1, w, 1, c);
    FillRect(p, x, y, 1, h, c);
    FillRect(p, x + w - 1, y, 1, h, c);
}

// Draws Big5 text with its top-left at (x, y), clipped to the right edge `right`; returns the x after it.
int DrawText(uint16_t *p, int x, int y, std::string_view text, uint16_t colour, int right) {
    TextSurface &surface = SharedTextSurface();
    // Text is drawn at the shared surface's origin and only its set pixels are copied here, so
    // text wider than kTextSurfaceWidth is cut there.
    surface.Fill(0);
    surface.SetTextColour(1);
    const int end = surface.DrawText(0, 0, text.data(), text.size());
    for (int ty = 0; ty < kFaceHeight; ++ty) {
        for (int tx = 0; tx < std::min(end, kTextSurfaceWidth); ++tx) {
            const int px = x + tx, py = y + ty;
            if (px < 0 || px >= std::min(right, kWidth) || py < 0 || py >= kHeight) continue;
            if (surface.GetPixel(tx, ty) != 0) p[py * kWidth + px] = colour;
        }
    }
    return x + end;
}

int TextWidth(std::string_view text) {
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = mjtext::Big5CharBytes(text, i);
        // Width comes from byte counts alone: a two-byte character is double width and any other
        // is single.
        w += n == 2 ? kFaceDoubleWidth : kFaceSingleWidth;
        i += n;
    }
    return w;
}

// Where the entry's text starts on the screen, scrolled so that the caret stays inside the box.
int EntryTextX() {
    const EntryBox &b = s_entry.box;
    const int room = b.width - 8;
    const int caret = TextWidth(std::string_view(s_entry.text).substr(0, s_entry.caret));
    // room is the width inside 4 pixels on each side. For example, a 200-wide box has room 192,
    // and with 250 pixels of text before the caret the text moves left by 250 + 2 - 192 = 60.
    return b.x + 4 - std::max(0, caret + 2 - room);
}

// A key the open entry edits with: the caret keys and the two deletions (a selection goes as a whole).
void EntryEditKey(int scanCode) {
    Entry &e = s_entry;
    const std::string_view text = e.text;
    const bool selected = e.selected;
    // The selection is cleared first and restored only for keys that do not edit, such as Enter
    // and Escape.
    e.selected = false;
    switch (scanCode) {
    case kScanBackspace:
    case kScanDelete:
        if (selected) {
            e.text.clear();
            e.caret = 0;
        } else if (scanCode == kScanBackspace && e.caret > 0) {
            // Backspace removes the whole character before the caret, so the caret stays on a
            // boundary.
            const size_t from = mjtext::Big5DropLast(text.substr(0, e.caret)).size();
            e.text = e.text.substr(0, from) + e.text.substr(e.caret);
            e.caret = from;
        } else if (scanCode == kScanDelete && e.caret < e.text.size()) {
            // Delete removes the one or two bytes of the character at the caret.
            e.text = e.text.substr(0, e.caret) + e.text.substr(e.caret + mjtext::Big5CharBytes(text, e.caret));
        }
        break;
    case kScanLeft:
        // With a selection, Left and Right jump to the start and end of the text instead of moving
        // by one character.
        e.caret = selected ? 0 : mjtext::Big5DropLast(text.substr(0, e.caret)).size();
        break;
    case kScanRight:
        e.caret = selected || e.caret >= text.size() ? text.size() : e.caret + mjtext::Big5CharBytes(text, e.caret);
        break;
    case kScanHome:
        e.caret = 0;
        break;
    case kScanEnd:
        e.caret = text.size();
        break;
    default:
        e.selected = selected; // any other key leaves the selection as it was
        break;
    }
}

// A press inside the entry puts the caret at the character boundary nearest the pointer.
void EntryPlaceCaret(int x) {
    const std::string_view text = s_entry.text;
    int left = EntryTextX();
    size_t at = 0;
    while (at < text.size()) {
        const size_t n = mjtext::Big5CharBytes(text, at);
        const int w = n == 2 ? kFaceDoubleWidth : kFaceSingleWidth;
        // The caret stops before the first character whose midpoint lies right of the pointer; a
        // press past the text puts it at the end.
        if (x < left + w / 2) break;
        left += w;
        at += n;
    }
    s_entry.caret = at;
    s_entry.selected = false;
}

// The box's bottom stays at a fixed height in DialogsDraw, so this button keeps its place 10
// pixels above it whatever the box's size.
EntryBox OkButton() { return {kWidth / 2 - 40, kHeight / 2 + 20, 80, 26}; }

// The status panel: a caption strip, the two lines below it, Cancel at the bottom right.
constexpr EntryBox kPanelBox = {200, 230, 400, 140};
constexpr int kCaptionHeight = 24;
constexpr int kLineX = kPanelBox.x + 20, kLineY[2] = {kPanelBox.y + 40, kPanelBox.y + 68};
// Cancel ends 16 pixels in from the panel's right edge and 12 up from its bottom.
constexpr EntryBox kCancelButton = {kPanelBox.x + kPanelBox.width - 112, kPanelBox.y + kPanelBox.height - 40, 96, 28};

// Half-open, so the right and bottom edges lie outside.
bool Inside(const EntryBox &b, int x, int y) { return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height; }

void DrawButton(uint16_t *p, const EntryBox &b, std::string_view label, uint16_t fill, uint16_t edge) {
    FillRect(p, b.x, b.y, b.width, b.height, fill);
    FrameRect(p, b.x, b.y, b.width, b.height, edge);
    DrawText(p, b.x + (b.width - TextWidth(label)) / 2, b.y + (b.height - kFaceHeight) / 2, label, kInk,
             b.x + b.width - 2);
}

void DrawStatusPanel(uint16_t *p) {
    const EntryBox &b = kPanelBox;
    Shadow(p, b.x, b.y, b.width, b.height);
    FillRect(p, b.x, b.y, b.width, b.height, kPanel);
    FillRect(p, b.x, b.y, b.width, kCaptionHeight, kPanelEdge);
    FrameRect(p, b.x, b.y, b.width, b.height, kPanelEdge);
    DrawText(p, b.x + 10, b.y + (kCaptionHeight - kFaceHeight) / 2, s_panel.caption, kInk, b.x + b.width - 4);
    // The first line is drawn in paper colour and the second in the count colour.
    const uint16_t inks[2] = {kPaper, kCount};
    for (int i = 0; i < 2; ++i)
        DrawText(p, kLineX, kLineY[i], s_panel.lines[i], inks[i], b.x + b.width - 8);
    // An uncancellable panel still shows Cancel, dimmed, and DialogKey and DialogClick then ignore
    // it.
    const bool live = s_panel.cancellable;
    DrawButton(p, kCancelButton, mjtext::Big5("取消"), live ? kButton : kDimButton, live ? kPaper : kPanelEdge);
}

} // namespace

void TextEntryBegin(EntryBox box, int maxBytes, std::string_view initialBig5, bool selectAll) {
    s_entry.state = EntryState::kEditing;
    s_entry.box = box;
    // A negative limit counts as 0. The initial text is cut to the limit, the caret goes to its
    // end, and select-all applies only when the text is not empty.
    s_entry.maxBytes = std::max(maxBytes, 0);
    s_entry.text = std::string(mjtext::Big5Cut(initialBig5, static_cast<size_t>(s_entry.maxBytes)));
    s_entry.caret = s_entry.text.size();
    s_entry.selected = selectAll && !s_entry.text.empty();
}

bool TextEntrySelected() { return s_entry.state == EntryState::kEditing && s_entry.selected; }

EntryState TextEntryPoll() { return s_entry.state; }
const std::string &TextEntryText() { return s_entry.text; }
void TextEntryEnd() { s_entry.state = EntryState::kClosed; }

bool DialogKey(int scanCode, bool down) {
    // Masking keeps every code within s_taken's 256 slots.
    scanCode &= 0xFF;
    if (scanCode == kScanAlt) s_altHeld = down;
    const bool editing = s_entry.state == EntryState::kEditing;
    // A release is taken only when its press was taken, even if the dialog has closed since, so
    // the release of the Enter that closed the box never reaches the game.
    if (!down) {
        if (!s_taken[scanCode]) return false;
        s_taken[scanCode] = false;
        return true;
    }
    // Alt combinations stay the window's (full screen, close).
    if (s_altHeld || scanCode == kScanAlt) return false;
    // An open box takes every key, and only Enter and Escape close it.
    if (s_box.open) {
        s_taken[scanCode] = true;
        if (scanCode == kScanEnter || scanCode == kScanEscape) s_box.open = false;
        return true;
    }
    if (!editing) {
        // With no entry open, the panel takes only Escape, and only when it is cancellable.
        if (!s_panel.open || !s_panel.cancellable || scanCode != kScanEscape) return false;
        s_taken[scanCode] = true;
        s_panel.cancelled = true;
        return true;
    }
    // While editing, every key is taken. Enter and Escape end the entry and then still pass
    // through EntryEditKey, which leaves the text as it is.
    s_taken[scanCode] = true;
    if (scanCode == kScanEnter) s_entry.state = EntryState::kConfirmed;
    if (scanCode == kScanEscape) s_entry.state = EntryState::kCancelled;
    EntryEditKey(scanCode);
    return true;
}

bool DialogClick(int x, int y, bool down) {
    // An open box takes every click, so nothing under it is reached.
    if (s_box.open) {
        // OK is pressed and released on the button, as a window system's button is: the release of a
        // press made before the box opened (a click on the table as the box came up) closes nothing.
        const EntryBox ok = OkButton();
        const bool onOk = x >= ok.x && x < ok.x + ok.width && y >= ok.y && y < ok.y + ok.height;
        if (down)
            s_box.pressed = onOk;
        else if (std::exchange(s_box.pressed, false) && onOk)
            s_box.open = false;
        return true;
    }
    // Only a press moves the caret; a click outside the entry box goes on to the panel.
    if (s_entry.state == EntryState::kEditing && Inside(s_entry.box, x, y)) {
        if (down) EntryPlaceCaret(x);
        return true;
    }
    if (!s_panel.open) return false;
    // A release after a press inside the panel is taken wherever it lands. It cancels only when
    // both the press and the release were on a live Cancel.
    if (!down && s_panel.pressed) {
        // Cancel is pressed and released on the button, as a window system's button is.
        if (s_panel.onCancel && s_panel.cancellable && Inside(kCancelButton, x, y)) s_panel.cancelled = true;
        s_panel.pressed = s_panel.onCancel = false;
        return true;
    }
    // Clicks outside the panel belong to the game. Inside the panel, a press records whether it
    // hit Cancel, and a release with no press before it is just taken.
    if (!Inside(kPanelBox, x, y)) return false;
    if (down) {
        s_panel.pressed = true;
        s_panel.onCancel = Inside(kCancelButton, x, y);
    }
    return true;
}

void InputText(const char *utf8) {
    if (s_box.open || s_entry.state != EntryState::kEditing || utf8 == nullptr) return;
    Entry &e = s_entry;
    // Typing over a selection replaces the whole text.
    if (e.selected) {
        e.text.clear();
        e.caret = 0;
        e.selected = false;
    }
    const std::string big5 = mjtext::Utf8ToBig5(utf8);
    // room is what the limit leaves: maxBytes 16 with 10 bytes of text gives 6, and a full text
    // gives 0, so nothing is inserted.
    const size_t room = static_cast<size_t>(e.maxBytes) > e.text.size() ? e.maxBytes - e.text.size() : 0;
    const std::string_view typed = mjtext::Big5Cut(big5, room);
    e.text = e.text.substr(0, e.caret) + std::string(typed) + e.text.substr(e.caret);
    e.caret += typed.size();
}

void MessageBoxShow(std::string_view big5Text, BoxIcon icon, std::string_view captionBig5) {
    s_box.open = true;
    s_box.pressed = false;
    s_box.icon = icon;
    s_box.caption = std::string(captionBig5);
    s_box.lines.clear();
    size_t start = 0;
    // Splits the text at each newline: text with one newline gives two lines, empty text gives one
    // empty line, and a trailing newline gives an empty last line.
    while (start <= big5Text.size()) {
        const size_t nl = big5Text.find('\n', start);
        s_box.lines.emplace_back(big5Text.substr(start, nl == std::string_view::npos ? nl : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

bool MessageBoxOpen() { return s_box.open; }
void MessageBoxClose() { s_box.open = false; }
EntryBox MessageBoxOkButton() { return OkButton(); }

void StatusPanelOpen(std::string_view captionBig5, bool cancellable) {
    // Reopening starts from a fresh panel, which clears the lines, the cancelled flag and any
    // press.
    s_panel = StatusPanel{};
    s_panel.open = true;
    s_panel.cancellable = cancellable;
    s_panel.caption = std::string(captionBig5);
}

void StatusPanelLine(int line, std::string_view big5Text) {
    if (line == 0 || line == 1) s_panel.lines[line] = std::string(big5Text);
}

bool StatusPanelShown() { return s_panel.open; }
const std::string &StatusPanelLineText(int line) { return s_panel.lines[line == 1 ? 1 : 0]; }
bool StatusPanelCancelled() { return s_panel.cancelled; }
// Closing keeps the cancelled flag and the lines, so they can still be read after the panel is
// gone.
void StatusPanelClose() { s_panel.open = s_panel.pressed = s_panel.onCancel = false; }
EntryBox StatusPanelBox() { return kPanelBox; }
EntryBox StatusPanelCancelButton() { return kCancelButton; }

// Puts every dialog, the taken keys and the Alt state back to their start values.
void DialogsReset() {
    s_entry = Entry{};
    s_box = Box{};
    s_panel = StatusPanel{};
    std::memset(s_taken, 0, sizeof s_taken);
    s_altHeld = false;
}

bool DialogsShown() { return s_box.open || s_panel.open || s_entry.state == EntryState::kEditing; }

void DialogsDraw(uint16_t *pixels, uint64_t pass) {
    // Drawn in the order panel, entry, box, so the box covers the others.
    if (s_panel.open) DrawStatusPanel(pixels);
    if (s_entry.state == EntryState::kEditing) {
        const EntryBox &b = s_entry.box;
        FillRect(pixels, b.x, b.y, b.width, b.height, kPaper);
        FrameRect(pixels, b.x, b.y, b.width, b.height, kEdge);
        const int ty = b.y + (b.height - kFaceHeight) / 2;
        // Scrolled so that the caret stays inside the box; a selection shows light text on a dark band.
        const int x0 = EntryTextX();
        if (s_entry.selected) {
            // The band runs from the text's start or the box's inner left edge, whichever is
            // further right, to the text's end or the inner right edge, whichever comes first.
            const int x1 = std::min(x0 + TextWidth(s_entry.text), b.x + b.width - 2);
            FillRect(pixels, std::max(x0, b.x + 2), ty, x1 - std::max(x0, b.x + 2), kFaceHeight, kSelection);
            DrawText(pixels, x0, ty, s_entry.text, kPaper, b.x + b.width - 2);
        } else {
            DrawText(pixels, x0, ty, s_entry.text, kInk, b.x + b.width - 2);
            const int caret = x0 + TextWidth(std::string_view(s_entry.text).substr(0, s_entry.caret));
            // The caret blinks by pass count: shown for 16 passes, then hidden for the next 16.
            if ((pass / 16) % 2 == 0) FillRect(pixels, caret + 1, ty, 2, kFaceHeight, kInk);
        }
    }
    if (s_box.open) {
        int widest = 0;
        for (const std::string &line : s_box.lines)
            widest = std::max(widest, TextWidth(line));
        widest = std::max(widest, TextWidth(s_box.caption) + 20);
        // Width is the widest line, or the caption plus 20, with 48 added and kept within 240 to
        // 760; a 100-pixel line gives 240.
        const int w = std::clamp(widest + 48, 240, 760);
        // A caption has a strip of its own above the lines; the OK button keeps its place.
        const int top = s_box.caption.empty() ? 0 : kCaptionHeight;
        const int h = static_cast<int>(s_box.lines.size()) * 20 + 80 + top;
        // The bottom stays at 356 and the box grows upward: two lines with no caption give h = 40
        // + 80 = 120 and y = 236.
        const int x = (kWidth - w) / 2, y = kHeight / 2 + 56 - h;
        // An error box gets the red edge, and every other icon uses the panel edge.
        const uint16_t edge = s_box.icon == BoxIcon::kError ? kErrorEdge : kPanelEdge;
        Shadow(pixels, x, y, w, h);
        FillRect(pixels, x, y, w, h, kPanel);
        if (top > 0) {
            FillRect(pixels, x, y, w, top, edge);
            DrawText(pixels, x + 10, y + (top - kFaceHeight) / 2, s_box.caption, kInk, x + w - 4);
        }
        FrameRect(pixels, x, y, w, h, edge);
        FrameRect(pixels, x + 2, y + 2, w - 4, h - 4, edge);
        for (size_t i = 0; i < s_box.lines.size(); ++i)
            DrawText(pixels, (kWidth - TextWidth(s_box.lines[i])) / 2, y + top + 16 + static_cast<int>(i) * 20,
                     s_box.lines[i], kPaper, x + w - 4);
        DrawButton(pixels, OkButton(), "OK", kButton, kPaper);
    }
}

std::string UserNameBig5(int maxBytes) {
    std::string name;
    // getpwuid_r fills the record with strings held in this buffer. On any failure or an empty
    // name, USER and then LOGNAME are tried.
    std::vector<char> buffer(4096);
    passwd pw{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr)
        name = found->pw_name;
    if (name.empty()) {
        for (const char *var : {"USER", "LOGNAME"}) {
            if (const char *v = std::getenv(var); v != nullptr && *v != '\0') {
                name = v;
                break;
            }
        }
    }
    const std::string big5 = mjtext::Utf8ToBig5(name);
    // The name is cut to maxBytes, with a negative limit counting as 0, and the result is empty
    // when no name was found.
    return std::string(mjtext::Big5Cut(big5, static_cast<size_t>(std::max(maxBytes, 0))));
}

} // namespace plat
