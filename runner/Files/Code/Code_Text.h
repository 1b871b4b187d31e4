// Leading-number parses of script texts, used by the value conversions.
#pragma once

#include <cstdint>

// The leading decimal number (blanks skipped, optional sign, digits, point, exponent); 0 when none.
double Text_LeadingReal(const char* text);
// The leading decimal integer (blanks skipped, optional sign), saturated to the int64 range.
int64_t Text_LeadingInt64(const char* text);
// The leading hexadecimal integer, an optional 0x prefix allowed, saturated to 64 bits.
uint64_t Text_LeadingHex(const char* text);
