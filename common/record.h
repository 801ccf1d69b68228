// Little-endian fields of the binary records in the data files.
#pragma once

#include <cstdint>
#include <cstring>

// Shifts rather than a memory copy fix the order whatever the machine's own: 0x1234 is stored as
// 34 12.
inline void put_u16le(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t get_u16le(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Negative values travel as their 16-bit pattern: -2 is stored as FE FF and read back as -2.
inline void put_i16le(uint8_t* p, int16_t v) { put_u16le(p, static_cast<uint16_t>(v)); }
inline int16_t get_i16le(const uint8_t* p) { return static_cast<int16_t>(get_u16le(p)); }

inline void put_f32le(uint8_t* p, float v) {
  uint32_t bits;
  // Copies the bit pattern, not the value: 1.0 is 0x3F800000, stored as 00 00 80 3F.
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline float get_f32le(const uint8_t* p) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(p[i]) << (8 * i);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
