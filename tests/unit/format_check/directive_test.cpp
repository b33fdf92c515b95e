// The one reader of a format's directives, as the compile-time check judges
// what it reads and as the read and the write take it apart at run time.
#include <conframe/format.h>

#include <gtest/gtest.h>

#include <string_view>

namespace {

using conframe::detail::read_directive;
using conframe::detail::well_formed;

struct directive_case {
    std::string_view format;
    bool well_formed;
    char letter;
    int width;
    int precision;
    std::size_t next;
};

constexpr directive_case cases[] = {
    {"%d", true, 'd', 0, -1, 2},
    {"%c,", true, 'c', 0, -1, 2},
    {"%s", true, 's', 0, -1, 2},
    {"%%", true, '%', 0, -1, 2},
    {"%8.4f+", true, 'f', 8, 4, 5},
    {"%99.20f", true, 'f', 99, 20, 7},
    {"%.0f", true, 'f', 0, 0, 4},
    {"%0d", true, 'd', 0, -1, 3},   // a width of 0 is no width
    {"%100.2f", false, 'f', 100, 2, 7},
    {"%8.21f", false, 'f', 8, 21, 6},
    {"%8.f", false, 'f', 8, 0, 4},  // a '.' needs its digits
    {"%5d", false, 'd', 5, -1, 3},  // only "%f" takes a width
    {"%.2d", false, 'd', 0, 2, 4},
    {"%x", false, 'x', 0, -1, 2},
    {"%", false, 0, 0, -1, 1},      // the format ends inside the directive
    {"%12", false, 0, 12, -1, 3},
};

// The check is the same code at compile time.
static_assert(well_formed(read_directive("%8.4f", 0)) && !well_formed(read_directive("%8.f", 0)));

} // namespace

TEST(FormatDirective, IsTakenApartAndJudgedByOneReader)
{
    for (const auto& c : cases) {
        const auto d = read_directive(c.format, 0);
        EXPECT_EQ(well_formed(d), c.well_formed) << c.format;
        EXPECT_EQ(d.letter, c.letter) << c.format;
        EXPECT_EQ(d.width, c.width) << c.format;
        EXPECT_EQ(d.precision, c.precision) << c.format;
        EXPECT_EQ(d.next, c.next) << c.format;
    }
}

TEST(FormatDirective, IsReadWhereverItStandsInTheFormat)
{
    const auto d = read_directive("x = %6.2f\n", 4);
    EXPECT_EQ(d.letter, 'f');
    EXPECT_EQ(d.width, 6);
    EXPECT_EQ(d.precision, 2);
    EXPECT_EQ(d.next, 9u);
}
