// The formatted read: one pass over the format, assigning targets in order
// and ending at the first directive that fails.
#include "stream/input.h"

#include <conframe/detail/directive.h>
#include <conframe/detail/read.h>

namespace conframe::detail {

namespace {

read_status match_literal(char literal)
{
    int c = input::get();
    if (c == static_cast<unsigned char>(literal)) return read_status::assigned;
    if (c == input::end_of_input) return read_status::end_of_input;
    input::unget(c);
    return read_status::no_match;
}

} // namespace

int read_formatted(std::string_view format, const read_slot* slots, std::size_t count)
{
    int assigned = 0;
    std::size_t next_slot = 0;
    for (std::size_t i = 0; i < format.size();) {
        read_status status;
        if (format[i] != '%') {
            status = match_literal(format[i++]);
        } else {
            const directive d = read_directive(format, i);
            i = d.next;
            if (d.letter == '%') {
                status = match_literal('%');
            } else {
                if (next_slot == count) break;
                const read_slot& slot = slots[next_slot++];
                status = slot.convert(slot.target);
                if (status == read_status::assigned) ++assigned;
            }
        }
        if (status == read_status::end_of_input) return assigned == 0 ? -1 : assigned;
        if (status == read_status::no_match) break;
    }
    return assigned;
}

} // namespace conframe::detail
