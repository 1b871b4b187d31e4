// Numbers as text: the shortest digits that read back to the same double, laid out with the
// runtime's own switch to exponent form, and integer and fraction digits in radixes 2 to 36.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Files/ScriptObject/ScriptObject.h"

namespace {
constexpr char kRadixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kRadixWork = 1280;

// The decimal digits of a finite non-zero |d|, without trailing zeros, and the point position k
// (the value is 0.d1d2...dn * 10^k). precision 0 asks for the shortest round-trip digits.
int DecimalDigits(double d, int precision, char* digits, int* k) {
    char work[64];
    std::to_chars_result r = precision > 0
        ? std::to_chars(work, work + sizeof work, std::fabs(d), std::chars_format::scientific, precision - 1)
        : std::to_chars(work, work + sizeof work, std::fabs(d), std::chars_format::scientific);
    *r.ptr = 0;
    int n = 0;
    const char* p = work;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    digits[n] = 0;
    *k = (*p == 'e' ? atoi(p + 1) : 0) + 1;
    return n;
}

// Appends one character unless the buffer is full; false when it was.
bool Put(char*& out, char* end, char c) {
    if (out >= end) return false;
    *out++ = c;
    return true;
}
}  // namespace

bool JS_IsNanOrInfinite(const double* d) {
    uint64_t bits;
    memcpy(&bits, d, sizeof bits);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

char* JS_LayOutDigits(char* buffer, const char* digits, const char* digitsEnd, int k, bool negative, int size) {
    const int n = static_cast<int>(digitsEnd - digits);
    if (size < n + 6) return nullptr;
    char* out = buffer;
    char* const end = buffer + size - 1;  // room for the terminating 0
    if (negative) *out++ = '-';
    if (k < -5 || k > n + 20) {
        *out++ = digits[0];
        if (n > 1) {
            *out++ = '.';
            for (int i = 1; i < n; ++i)
                if (!Put(out, end, digits[i])) return nullptr;
        }
        int e = k - 1;
        if (!Put(out, end, 'e') || !Put(out, end, e < 0 ? '-' : '+')) return nullptr;
        char exp[16];
        std::to_chars_result r = std::to_chars(exp, exp + sizeof exp, e < 0 ? -e : e);
        for (const char* p = exp; p < r.ptr; ++p)
            if (!Put(out, end, *p)) return nullptr;
    } else if (k <= 0) {
        if (!Put(out, end, '0') || !Put(out, end, '.')) return nullptr;
        for (int i = 0; i < -k; ++i)
            if (!Put(out, end, '0')) return nullptr;
        for (int i = 0; i < n; ++i)
            if (!Put(out, end, digits[i])) return nullptr;
    } else {
        for (int i = 0; i < n; ++i) {
            if (i == k && !Put(out, end, '.')) return nullptr;
            if (!Put(out, end, digits[i])) return nullptr;
        }
        for (int i = n; i < k; ++i)
            if (!Put(out, end, '0')) return nullptr;
    }
    *out = 0;
    return out;
}

char* JS_NumberToText(char* buffer, const double* value, int precision, int size) {
    const int p = precision > 0 ? precision : 0;
    if (size < p + 10) return nullptr;
    const double d = *value;
    if (JS_IsNanOrInfinite(value)) {
        const char* text = std::isnan(d) ? "NaN" : (d < 0 ? "-Infinity" : "Infinity");
        strcpy(buffer, text);
        return buffer + strlen(text);
    }
    if (d == 0.0) {
        strcpy(buffer, std::signbit(d) ? "-0" : "0");
        return buffer + (std::signbit(d) ? 2 : 1);
    }
    char digits[800];
    int k = 0;
    const int n = DecimalDigits(d, p, digits, &k);
    return JS_LayOutDigits(buffer, digits, digits + n, k, std::signbit(d), size);
}

void JS_IntegerToRadixText(char* buffer, double x, int radix) {
    char work[kRadixWork];
    int n = 0;
    do {
        work[n++] = kRadixDigits[static_cast<int>(std::fmod(x, radix))];
        x = std::floor(x / radix);
    } while (x != 0.0 && n < kRadixWork);
    for (int i = 0; i < n; ++i)
        buffer[i] = work[n - 1 - i];
    buffer[n] = 0;
}

void JS_FractionToRadixText(char* buffer, int capacity, double f, int radix) {
    int n = 0;
    while (f > 0.0 && n < capacity - 1) {
        f *= radix;
        const double digit = std::floor(f);
        buffer[n++] = kRadixDigits[static_cast<int>(digit)];
        f -= digit;
    }
    if (capacity > 0) buffer[n] = 0;
}
