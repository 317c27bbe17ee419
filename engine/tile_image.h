// Tile images: the pool of 300 small 8-bit pictures that mahjong tiles are drawn from. Each is
// composed on demand from a tile body (optionally scaled) with the tile's face pasted onto it
// (optionally resized and slanted row by row, which gives the tiles lying on the table their
// perspective). All of them share the tile palette. The pool is made by the table screens inside
// their memory save point.
//
// Every slot's pixel buffer holds 73 x 75 bytes: a larger body is cut to that size, and face rows are
// cut at the body's edges (a slanted row that would start left of the body loses its left part).
#pragma once

#include "engine/image.h"

constexpr int kMjImgCount = 300;
constexpr int kMjImgWidth = 73;
constexpr int kMjImgHeight = 75;

struct MjImgSlot {
    int used;
    Image *image;
};

extern MjImgSlot g_mjImgs[kMjImgCount];

// Takes the 300 images from the arena, each using the tile palette.
void MjImgInit(const Palette *tilePalette);
int MjImgUse();           // fatal "資源使用錯誤(MjImgUse)" when none is free
void MjImgFree(int slot); // a bad slot is ignored
// Composes the slot's image: the body at the rate, then row i of the face (resized to faceWidth x
// faceHeight when faceWidth is not 0) at column faceX + trunc(i / slant) of row faceY + i, copied whole
// (value 0 included). A slant of 0 pastes the face straight. faceX and faceY are taken as bytes.
Image *MjImgMake(int slot, double rate, const Image *body, const Image *face, int faceX, int faceY, double slant,
                 int faceWidth, int faceHeight);
void MjImgSetPaletteAll(const Palette *palette);
void MjImgSetPalette(int slot, const Palette *palette);
