#pragma once
// LZAH: LZSS with a 60-byte look-ahead whose literals and lengths are coded with the adaptive Huffman
// tree and whose positions with a fixed prefix code, as one stream of bits, most significant first.

#include "storage/files/compress/lzah_tree.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The coded data alone, without the size word; the last byte is padded with zero bits.
std::vector<uint8_t> LzahEncode(const uint8_t* data, size_t size);
