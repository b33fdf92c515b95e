// Checks the freestanding memcpy, memmove, memset, memcmp and strlen
// against the host's C library, on every length and alignment up to a few
// words, overlapping moves in both directions and bytes above 127. The
// object is linked in with its functions renamed (freestanding_memcpy and
// so on), so the code checked is the code the programs run.
#include <cstddef>
#include <cstdio>
#include <cstring>

extern "C" {
void* freestanding_memcpy(void*, const void*, std::size_t);
void* freestanding_memmove(void*, const void*, std::size_t);
void* freestanding_memset(void*, int, std::size_t);
int freestanding_memcmp(const void*, const void*, std::size_t);
std::size_t freestanding_strlen(const char*);
}

namespace {

constexpr std::size_t size = 96;
int failures = 0;

void check(bool ok, const char* what, std::size_t a, std::size_t b, std::size_t n)
{
    if (ok) return;
    if (++failures <= 10) std::printf("FAIL %s at %zu, %zu, length %zu\n", what, a, b, n);
}

void fill(unsigned char* p, unsigned seed)
{
    for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<unsigned char>(seed * 131 + i * 37);
}

int sign(int x)
{
    return (x > 0) - (x < 0);
}

} // namespace

int main()
{
    unsigned char got[size], want[size], other[size];
    for (std::size_t a = 0; a < 16; ++a) {
        for (std::size_t b = 0; b < 16; ++b) {
            for (std::size_t n = 0; n + a < size && n + b < size && n < 64; ++n) {
                fill(got, 1), fill(want, 1), fill(other, 2);
                void* r = freestanding_memcpy(got + a, other + b, n);
                std::memcpy(want + a, other + b, n);
                check(r == got + a && std::memcmp(got, want, size) == 0, "memcpy", a, b, n);

                fill(got, 3), fill(want, 3);
                r = freestanding_memmove(got + a, got + b, n);
                std::memmove(want + a, want + b, n);
                check(r == got + a && std::memcmp(got, want, size) == 0, "memmove", a, b, n);

                fill(got, 4), fill(want, 4);
                r = freestanding_memset(got + a, static_cast<int>(0x1A5 + b), n);
                std::memset(want + a, static_cast<int>(0x1A5 + b), n);
                check(r == got + a && std::memcmp(got, want, size) == 0, "memset", a, b, n);

                fill(got, 5), fill(want, 5);
                if (n > 0) want[a + n - 1] ^= static_cast<unsigned char>(0x80 >> (b % 8));
                check(sign(freestanding_memcmp(got + a, want + a, n)) == sign(std::memcmp(got + a, want + a, n)) &&
                          sign(freestanding_memcmp(want + a, got + a, n)) == sign(std::memcmp(want + a, got + a, n)),
                      "memcmp", a, b, n);
            }
        }
    }
    char text[size];
    for (std::size_t a = 0; a < 16; ++a) {
        for (std::size_t n = 0; a + n + 1 < size; ++n) {
            std::memset(text, '\xE9', size);
            text[a + n] = 0;
            check(freestanding_strlen(text + a) == n, "strlen", a, 0, n);
        }
    }
    std::printf("library functions: %s\n", failures ? "FAILED" : "all agree with the C library");
    return failures ? 1 : 0;
}
