// The software extended arithmetic against the host's x87 unit, bit for bit
// in the result and in the exception flags.
//
// CONFRAME_FLOAT_SCALE multiplies the number of operands (default 1);
// CONFRAME_FLOAT_SEED changes the operands.

#include "ext80_support.h"
#include "operand_source.h"
#include "x87.h"

#include <conframe/detail/ext80.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace conframe::test {
namespace {

using namespace conframe::detail;

#ifdef CONFRAME_TEST_HAVE_X87

std::uint64_t environment_number(char const* name, std::uint64_t fallback)
{
    char const* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

std::uint64_t operand_count(std::uint64_t base) { return base * environment_number("CONFRAME_FLOAT_SCALE", 1); }

operand_source source_for(std::uint64_t stream)
{
    return operand_source(environment_number("CONFRAME_FLOAT_SEED", 0x5EED'0F80) * 0x1000 + stream);
}

std::string text(ext80 v) { return hex(v); }
std::string text(std::uint32_t v) { return hex(std::uint64_t{v}).substr(8); }
std::string text(std::uint64_t v) { return hex(v); }
std::string text(std::int64_t v) { return hex(static_cast<std::uint64_t>(v)); }
std::string text(int v) { return std::to_string(v); }

bool same(ext80 a, ext80 b) { return same_bits(a, b); }
template <class T>
bool same(T a, T b)
{
    return a == b;
}

// Counts the operations of one test and reports the first few mismatches.
class tally {
public:
    explicit tally(char const* operation) : operation_(operation) {}
    tally(tally const&) = delete;
    tally& operator=(tally const&) = delete;
    ~tally()
    {
        std::printf("[ x87 diff ] %-14s %10llu operations, %llu mismatches\n", operation_,
                    static_cast<unsigned long long>(operations_), static_cast<unsigned long long>(mismatches_));
        EXPECT_EQ(mismatches_, 0u) << operation_;
    }

    // `operands` describes the operands; it is called only on a mismatch.
    template <class T, class Describe>
    void check(Describe operands, T soft, unsigned soft_flags, x87::outcome<T> hard)
    {
        ++operations_;
        if (same(soft, hard.value) && soft_flags == hard.flags) {
            return;
        }
        if (++mismatches_ <= 12) {
            ADD_FAILURE() << operation_ << "(" << operands() << ")\n  soft: " << text(soft) << " "
                          << flag_names(soft_flags) << "\n  x87:  " << text(hard.value) << " "
                          << flag_names(hard.flags);
        }
    }

private:
    char const* operation_;
    std::uint64_t operations_ = 0;
    std::uint64_t mismatches_ = 0;
};

template <class Soft, class Hard, class Pairs>
void run_binary(char const* name, std::uint64_t stream, std::uint64_t count, Soft soft, Hard hard, Pairs pairs)
{
    operand_source source = source_for(stream);
    tally t(name);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto const operands = pairs(source);
        ext80 const a = operands.first;
        ext80 const b = operands.second;
        unsigned flags = 0;
        auto const result = soft(a, b, flags);
        t.check([&] { return hex(a) + ", " + hex(b); }, result, flags, hard(a, b));
    }
}

// The reference computes first op second; a swapped operand order would
// still agree with itself on commutative operations.
TEST(Ext80Differential, ReferenceOperandOrder)
{
    ext80 const six = ext_pow2(2, 0xC000'0000'0000'0000u);
    ext80 const three = ext_pow2(1, 0xC000'0000'0000'0000u);
    EXPECT_EQ(hex(x87::sub(six, three).value), hex(three));
    EXPECT_EQ(hex(x87::div(six, three).value), hex(ext_pow2(1)));
    EXPECT_EQ(x87::compare(three, six).value, -1);
}

TEST(Ext80Differential, Add)
{
    run_binary("add", 1, operand_count(400'000), ext_add, x87::add,
               [](operand_source& s) { return s.sum_operands(); });
}

TEST(Ext80Differential, Subtract)
{
    run_binary("sub", 2, operand_count(400'000), ext_sub, x87::sub,
               [](operand_source& s) { return s.sum_operands(); });
}

TEST(Ext80Differential, Multiply)
{
    run_binary("mul", 3, operand_count(400'000), ext_mul, x87::mul,
               [](operand_source& s) { return s.product_operands(); });
}

TEST(Ext80Differential, Divide)
{
    run_binary("div", 4, operand_count(300'000), ext_div, x87::div,
               [](operand_source& s) { return s.quotient_operands(); });
}

TEST(Ext80Differential, Compare)
{
    // Sum operands give equal and nearly equal pairs as well as special ones.
    run_binary("compare", 5, operand_count(300'000), ext_compare, x87::compare,
               [](operand_source& s) { return s.sum_operands(); });
}

TEST(Ext80Differential, SquareRoot)
{
    operand_source source = source_for(6);
    tally t("sqrt");
    for (std::uint64_t i = 0, n = operand_count(200'000); i < n; ++i) {
        ext80 const a = source.radicand();
        unsigned flags = 0;
        ext80 const r = ext_sqrt(a, flags);
        t.check([&] { return hex(a); }, r, flags, x87::sqrt(a));
    }
}

void run_narrowing(char const* name, std::uint64_t stream, std::uint64_t count, int precision, int min_exp,
                   int max_exp, bool to_single)
{
    operand_source source = source_for(stream);
    tally t(name);
    for (std::uint64_t i = 0; i < count; ++i) {
        ext80 const a = source.near_format(precision, min_exp, max_exp);
        bool const truncate = source.chance(30);
        rounding const mode = truncate ? rounding::toward_zero : rounding::nearest_even;
        auto const operands = [&] { return hex(a) + (truncate ? ", toward zero" : ", nearest"); };
        unsigned flags = 0;
        if (to_single) {
            std::uint32_t const r = ext_to_f32(a, mode, flags);
            t.check(operands, r, flags, x87::to_f32(a, truncate));
        } else {
            std::uint64_t const r = ext_to_f64(a, mode, flags);
            t.check(operands, r, flags, x87::to_f64(a, truncate));
        }
    }
}

TEST(Ext80Differential, ToSingle) { run_narrowing("to_f32", 7, operand_count(250'000), 24, -126, 127, true); }

TEST(Ext80Differential, ToDouble) { run_narrowing("to_f64", 8, operand_count(250'000), 53, -1022, 1023, false); }

TEST(Ext80Differential, ToInt64Truncating)
{
    operand_source source = source_for(9);
    tally t("to_i64_trunc");
    for (std::uint64_t i = 0, n = operand_count(200'000); i < n; ++i) {
        ext80 const a = source.near_integer();
        unsigned flags = 0;
        std::int64_t const r = ext_to_i64_trunc(a, flags);
        t.check([&] { return hex(a); }, r, flags, x87::to_i64_trunc(a));
    }
}

TEST(Ext80Differential, FromSingle)
{
    operand_source source = source_for(10);
    tally t("from_f32");
    for (std::uint64_t i = 0, n = operand_count(100'000); i < n; ++i) {
        auto const bits = static_cast<std::uint32_t>(source.binary_bits(23, 8));
        unsigned flags = 0;
        ext80 const r = ext_from_f32(bits, flags);
        t.check([&] { return text(bits); }, r, flags, x87::from_f32(bits));
    }
}

TEST(Ext80Differential, SingleToDouble)
{
    operand_source source = source_for(10);
    tally t("f64_from_f32");
    for (std::uint64_t i = 0, n = operand_count(100'000); i < n; ++i) {
        auto const bits = static_cast<std::uint32_t>(source.binary_bits(23, 8));
        unsigned flags = 0;
        std::uint64_t const r = f64_from_f32(bits, flags);
        t.check([&] { return text(bits); }, r, flags, x87::single_to_double(bits));
    }
}

TEST(Ext80Differential, FromDouble)
{
    operand_source source = source_for(11);
    tally t("from_f64");
    for (std::uint64_t i = 0, n = operand_count(100'000); i < n; ++i) {
        std::uint64_t const bits = source.binary_bits(52, 11);
        unsigned flags = 0;
        ext80 const r = ext_from_f64(bits, flags);
        t.check([&] { return text(bits); }, r, flags, x87::from_f64(bits));
    }
}

TEST(Ext80Differential, FromInt16EveryValue)
{
    tally t("from_i16");
    for (int v = -32768; v <= 32767; ++v) {
        auto const i = static_cast<std::int16_t>(v);
        t.check([&] { return std::to_string(v); }, ext_from_i16(i), 0u, x87::from_i16(i));
    }
}

TEST(Ext80Differential, FromUint64)
{
    operand_source source = source_for(12);
    tally t("from_u64");
    for (std::uint64_t i = 0, n = operand_count(100'000); i < n; ++i) {
        std::uint64_t const v = source.next() >> source.below(64);
        t.check([&] { return text(v); }, ext_from_u64(v), 0u, x87::from_u64(v));
    }
}

#else

TEST(Ext80Differential, NeedsX87) { GTEST_SKIP() << "no x87 unit on this host"; }

#endif

} // namespace
} // namespace conframe::test
