// A fixed-capacity unsigned integer, just wide enough to compare any double
// with any power of ten it can meet (about 1130 bits) and to form 5^n for the
// powers of ten that divide the largest doubles.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace conframe::detail {

class big_unsigned {
public:
    static constexpr std::size_t capacity_bits = 1536;

    constexpr explicit big_unsigned(std::uint64_t value = 0)
    {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
    }

    // Precondition for both: the result fits in capacity_bits.
    constexpr big_unsigned& multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < used_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[used_++] = static_cast<std::uint32_t>(carry);
        trim();
        return *this;
    }

    constexpr big_unsigned& shift_left(std::size_t bits)
    {
        if (used_ == 0) return *this;
        const std::size_t limb_shift = bits / 32;
        const unsigned bit_shift = bits % 32;
        const std::size_t new_used = std::min(used_ + limb_shift + 1, limb_count);
        // From the top down, so that every limb is read before it is overwritten.
        for (std::size_t i = new_used; i-- > 0;) {
            const std::uint32_t high = limb_at(i, limb_shift);
            const std::uint32_t low = limb_at(i, limb_shift + 1);
            limbs_[i] = bit_shift == 0 ? high : (high << bit_shift) | (low >> (32 - bit_shift));
        }
        used_ = new_used;
        trim();
        return *this;
    }

    constexpr big_unsigned& multiply_pow5(int n)
    {
        constexpr std::uint32_t pow5_13 = 1'220'703'125u; // the largest power of five in 32 bits
        for (; n >= 13; n -= 13)
            multiply(pow5_13);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 5;
        return multiply(rest);
    }

    constexpr big_unsigned& multiply_pow10(int n)
    {
        multiply_pow5(n);
        return shift_left(static_cast<std::size_t>(n));
    }

    constexpr std::size_t bit_length() const
    {
        if (used_ == 0) return 0;
        std::uint32_t top = limbs_[used_ - 1];
        std::size_t bits = (used_ - 1) * 32;
        for (; top != 0; top >>= 1)
            ++bits;
        return bits;
    }

    constexpr bool bit(std::size_t index) const
    {
        const std::size_t limb = index / 32;
        return limb < used_ && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }

    // Whether any bit below index is set.
    constexpr bool any_bit_below(std::size_t index) const
    {
        const std::size_t limb = index / 32;
        for (std::size_t i = 0; i < limb && i < used_; ++i) {
            if (limbs_[i] != 0) return true;
        }
        const std::uint32_t mask = (std::uint32_t{1} << (index % 32)) - 1u;
        return limb < used_ && (limbs_[limb] & mask) != 0;
    }

    friend constexpr int compare(const big_unsigned& a, const big_unsigned& b)
    {
        if (a.used_ != b.used_) return a.used_ < b.used_ ? -1 : 1;
        for (std::size_t i = a.used_; i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    static constexpr std::size_t limb_count = capacity_bits / 32;

    // The limb index - offset, or 0 where that lies outside the number.
    constexpr std::uint32_t limb_at(std::size_t index, std::size_t offset) const
    {
        return index >= offset && index - offset < used_ ? limbs_[index - offset] : 0u;
    }

    constexpr void trim()
    {
        while (used_ > 0 && limbs_[used_ - 1] == 0)
            --used_;
    }

    std::array<std::uint32_t, limb_count> limbs_{};
    std::size_t used_ = 0;
};

} // namespace conframe::detail
