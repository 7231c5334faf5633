// A random order of 1..n, and 16-bit numbers written and read as digit
// strings in the bases 2 to 35.
#include "toolkit/numbers.h"

#include <cmath>

#include "platform/services.h"

void NUMBERS(int16_t n, std::vector<int16_t>& order) {
    random_reseed();
    random_order(n, order);
}

void random_order(int16_t n, std::vector<int16_t>& order) {
    const int count = n < 0 ? 0 : n;
    order.assign(static_cast<size_t>(count) + 1, 0);
    for (int i = 1; i <= count; ++i) order[i] = static_cast<int16_t>(i);
    for (int i = 1; i <= count; ++i) {
        // Drawn from all n slots, not only i..n: always a permutation, though
        // not every one is equally likely. The game's title order relies on
        // exactly this sequence of draws.
        int r = static_cast<int>(std::floor(count * random_fraction())) + 1;
        if (r > count) r = count;
        if (r < 1) r = 1;
        std::swap(order[i], order[r]);
    }
}

std::string short_count(int32_t n, size_t width) {
    std::string text = std::to_string(n);
    int32_t unit = 1;
    for (const char* suffix : {"K", "M", "G"}) {
        if (text.size() <= width) break;
        unit *= 1000;
        text = std::to_string(n / unit) + suffix;
    }
    return text;
}

void FORMATBASE(uint16_t value, int base, std::string& text, int16_t& count) {
    if (base < 2 || base > 35 || text.empty()) {
        count = -1;
        return;
    }
    const int length = static_cast<int>(text.size());
    unsigned v = value;
    int p = length;  // from 1
    for (;;) {
        const unsigned d = v % static_cast<unsigned>(base);
        v /= static_cast<unsigned>(base);
        text[p - 1] = static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
        if (v == 0) {
            count = static_cast<int16_t>(length - p + 1);
            return;
        }
        --p;
        if (p == 0) {
            count = -1;  // the digits already written stay
            return;
        }
    }
}

void PARSEBASE(const std::string& text, int base, int16_t& value, int16_t& error) {
    if (text.empty() || base < 2 || base > 35) {
        error = -1;
        return;
    }
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        i = 1;
        if (text.size() == 1) {
            error = -1;
            return;
        }
    }
    uint32_t acc = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
        else {
            error = -1;
            return;
        }
        if (digit >= base) {
            error = -1;
            return;
        }
        acc = acc * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        if (acc > 65535) {
            error = -1;
            return;
        }
    }
    if (negative && acc > 0) {
        if (acc == 32768) {
            error = -1;
            return;
        }
        acc = 65536 - acc;  // a larger acc gives a positive pattern
    }
    value = static_cast<int16_t>(static_cast<uint16_t>(acc));
    error = 0;
}
