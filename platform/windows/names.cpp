// Names between the game's bytes and Windows's UTF-16 (platform/windows/host.h).
#include <windows.h>

#include "platform/windows/host.h"

// Both conversions call Windows twice, first for the length and then to fill a string of exactly
// that size; a name that cannot be converted comes back empty.
std::wstring wide_name(const std::string& name) {
    if (name.empty()) return std::wstring();
    const int size = static_cast<int>(name.size());
    UINT page = CP_UTF8;
    int length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
    // One bad byte sends the whole name to code page 437, not just that byte: a lone 0x82 is no
    // UTF-8 and is read there as é.
    if (length <= 0) {
        page = 437;
        length = MultiByteToWideChar(page, 0, name.data(), size, nullptr, 0);
    }
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(page, page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, name.data(), size, wide.data(), length);
    return wide;
}

std::string narrow_name(const std::wstring& name) {
    if (name.empty()) return std::string();
    const int size = static_cast<int>(name.size());
    // The size is given outright, so the length counts no closing zero and nothing has to be
    // trimmed.
    const int length = WideCharToMultiByte(CP_UTF8, 0, name.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, name.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}
