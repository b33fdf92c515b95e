// The C library functions that compiled code calls without naming them:
// the compiler's own copies and clearings of objects, and the length of a
// text that an unoptimised string_view asks for. There is no C library to
// provide them. This file is built so that the compiler cannot turn these
// loops back into calls of themselves.
#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t n)
{
    auto* d = static_cast<unsigned char*>(destination);
    const auto* s = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
    return destination;
}

void* memmove(void* destination, const void* source, std::size_t n)
{
    auto* d = static_cast<unsigned char*>(destination);
    const auto* s = static_cast<const unsigned char*>(source);
    if (reinterpret_cast<std::uintptr_t>(d) < reinterpret_cast<std::uintptr_t>(s)) {
        for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
    } else {
        for (std::size_t i = n; i > 0; --i) d[i - 1] = s[i - 1];
    }
    return destination;
}

void* memset(void* destination, int value, std::size_t n)
{
    auto* d = static_cast<unsigned char*>(destination);
    for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<unsigned char>(value);
    return destination;
}

int memcmp(const void* left, const void* right, std::size_t n)
{
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

std::size_t strlen(const char* text)
{
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

} // extern "C"
