// The venue backgrounds (see venue_maps.cpp).
#pragma once

#include "tools/writers/byte_writer.h"

namespace assetgen {

// The BMP file of a map number 0-13 ("map\mapNN.bmp", NN = map + 1).
mjw::Bytes VenueMap(int map);

} // namespace assetgen
