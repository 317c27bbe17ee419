// The teacher pages of the main menu: four picture pages ("system\teacher1.rom" to "teacher4.rom")
// explaining how to play and score the Taiwan and the Hong Kong rules. Each page scrolls in a viewport
// by its arrows (10 pixels a click) or by dragging its thumb; the second file shows two pages side by
// side, each with its own arrows and thumb. The close button ends the screen.
//
// A page no taller than its viewport does not scroll: its offset stays 0 and the arrows and the thumb
// do nothing (the thumb's scale would divide by zero).
#pragma once

namespace teacher {

// The last offset of a page of `pageHeight` rows in a viewport of `viewHeight` rows (0 when it fits).
constexpr int MaxOffset(int pageHeight, int viewHeight) {
    return pageHeight > viewHeight + 1 ? pageHeight - viewHeight - 1 : 0;
}
constexpr int Clamp(int offset, int pageHeight, int viewHeight) {
    const int last = MaxOffset(pageHeight, viewHeight);
    return offset < 0 ? 0 : offset > last ? last : offset;
}
// How far the thumb stands below its start for an offset (0 when the page fits).
constexpr int ThumbShift(int offset, int pageHeight, int viewHeight, int travel) {
    return pageHeight > viewHeight ? offset * travel / (pageHeight - viewHeight) : 0;
}
// The offset a thumb dragged `shift` pixels below its start gives (clamped).
constexpr int OffsetForThumb(int shift, int pageHeight, int viewHeight, int travel) {
    return travel > 0 && pageHeight > viewHeight
               ? Clamp(shift * (pageHeight - viewHeight) / travel, pageHeight, viewHeight)
               : 0;
}

} // namespace teacher

// The teacher page `item` (0-3) until its close button is clicked or the program quits.
void TeacherScreen(int item);
