#pragma once

// The upper half (bytes 0x80-0xFF) of a single-byte code page as UTF-16 code units, or nullptr
// when we carry no table for that page. The lower half is ASCII in every page we support.
const char16_t *codePageHighHalf(int codePage);
