#include "tools/assetgen/chat_art.h"

#include "resources/layout.h"

namespace assetgen {

bool ChatOverlayCommonAction(ActionFile &f, int n) {
    namespace C = layout::chat_overlay;
    // The common group's palettes keep their text entries black; the name plates' two inks are the
    // light ones every palette carries, so labels use them (the displays draw with palette 0).
    constexpr uint8_t kLight = layout::play::kPlateTextInk, kDark = layout::play::kPlateOutlineInk;
    auto button = [&](const char *label) {
        Canvas c(C::kButton.width, C::kButton.height);
        c.Fill(0, 0, c.Width(), c.Height(), kInkOutline)
            .Frame(1, 1, c.Width() - 2, c.Height() - 2, kInkRampFirst)
            .Fill(2, 2, c.Width() - 4, c.Height() - 4, kInkGround);
        Canvas text(c.Width(), c.Height());
        text.Label(label, 16, kLight).Outline(kLight, kDark);
        return c.Paste(text, 0, 0);
    };
    switch (n) {
    case C::kBackgroundAction: {
        // Only the edit field: the lines float over the table with their own outlines.
        Canvas c(C::kBackground.width, C::kBackground.height);
        const int ex = C::kEdit.x - C::kBackground.x, ey = C::kEdit.y - C::kBackground.y;
        c.Fill(ex - 2, ey - 2, C::kEdit.width + 4, C::kEdit.height + 4, kInkOutline)
            .Frame(ex - 1, ey - 1, C::kEdit.width + 2, C::kEdit.height + 2, kInkRampFirst + 3)
            .Fill(ex, ey, C::kEdit.width, C::kEdit.height, kInkGround);
        c.Label("聊天", 14, kLight, ex + 4, ey + 18);
        f.Animation("chat background", {f.Picture(c)}, 0, 255);
        return true;
    }
    case C::kButtonAction:
        f.Animation("chat button", {f.Picture(button("聊"))}, 0, 255);
        return true;
    case C::kButtonShownAction:
        f.Animation("chat button shown", {f.Picture(button("隱藏"))}, 0, 255);
        return true;
    case C::kButtonHiddenAction:
        f.Animation("chat button hidden", {f.Picture(button("顯示"))}, 0, 255);
        return true;
    default:
        return false;
    }
}

} // namespace assetgen
