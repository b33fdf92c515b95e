// Moving values between the extended format and MPFR numbers of 64 bits,
// with MPFR's exponent range set to the extended format's, so that MPFR can
// serve as the exact model of extended arithmetic.
#pragma once

#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include "conframe/detail/ext80.h"

namespace conframe::detail::testing {

static_assert(sizeof(unsigned long) == 8, "significands pass through unsigned long");

inline constexpr mpfr_prec_t ext_precision = 64;
// MPFR writes x = m x 2^e with 1/2 <= m < 1: the smallest extended denormal,
// 2^-16445, has e = -16444, the largest finite value e = 16384.
inline constexpr mpfr_exp_t ext_emin = -16444;
inline constexpr mpfr_exp_t ext_emax = 16384;

// While alive, MPFR rounds results to the extended range (denormals by
// mpfr_subnormalize).
class ext_range_scope {
public:
    ext_range_scope() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(ext_emin);
        mpfr_set_emax(ext_emax);
    }
    ~ext_range_scope()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ext_range_scope(const ext_range_scope&) = delete;
    ext_range_scope& operator=(const ext_range_scope&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// An MPFR number that clears itself, of 64 bits unless told.
class mpfr_number {
public:
    explicit mpfr_number(mpfr_prec_t precision = ext_precision) { mpfr_init2(x_, precision); }
    ~mpfr_number() { mpfr_clear(x_); }
    mpfr_number(const mpfr_number&) = delete;
    mpfr_number& operator=(const mpfr_number&) = delete;
    mpfr_ptr get() { return x_; }

private:
    mpfr_t x_;
};

// An extended value of a 64-bit MPFR number (finite, zero or infinity).
inline ext80 to_ext80(const mpfr_t x)
{
    const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
    if (mpfr_inf_p(x)) return {0x8000'0000'0000'0000u, static_cast<std::uint16_t>(sign | 0x7FFF)};
    if (mpfr_zero_p(x)) return {0, sign};
    mpz_t m;
    mpz_init(m);
    const mpfr_exp_t e = mpfr_get_z_2exp(m, x); // |x| = |m| x 2^e
    mpz_abs(m, m);
    const auto length = static_cast<long>(mpz_sizeinbase(m, 2));
    const long top = e + length - 1; // 2^top <= |x|
    ext80 r{};
    if (top >= -16382) {
        mpz_mul_2exp(m, m, static_cast<mp_bitcnt_t>(64 - length));
        r = {mpz_get_ui(m), static_cast<std::uint16_t>(sign | (top + 16383))};
    } else {
        // A denormal is sig x 2^-16445; the bits shifted out are zeros once
        // the value has been subnormalized.
        const long shift = e + 16445;
        if (shift >= 0)
            mpz_mul_2exp(m, m, static_cast<mp_bitcnt_t>(shift));
        else
            mpz_fdiv_q_2exp(m, m, static_cast<mp_bitcnt_t>(-shift));
        r = {mpz_get_ui(m), sign};
    }
    mpz_clear(m);
    return r;
}

// The exact value of a finite extended number, into x.
inline void from_ext80(mpfr_t x, ext80 v)
{
    const int field = v.sign_exp & 0x7FFF;
    mpfr_set_ui_2exp(x, 0, 0, MPFR_RNDN);
    mpz_t m;
    mpz_init_set_ui(m, v.sig);
    mpfr_set_z_2exp(x, m, (field == 0 ? 1 : field) - 16383 - 63, MPFR_RNDN);
    mpz_clear(m);
    if (v.sign_exp & 0x8000) mpfr_neg(x, x, MPFR_RNDN);
}

} // namespace conframe::detail::testing
