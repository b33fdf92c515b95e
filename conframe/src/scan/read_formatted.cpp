// The formatted read: one pass over the format, assigning targets in order
// and ending at the first directive that fails.
#include "scan/field.h"

#include <conframe/detail/directive.h>
#include <conframe/detail/read.h>

namespace conframe::detail {

namespace {

read_status match_literal(char literal)
{
    int c = scan::take_input();
    if (c == static_cast<unsigned char>(literal)) return read_status::assigned;
    if (c == input::end_of_input) return read_status::end_of_input;
    scan::give_back(c);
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
#ifdef CONFRAME_EXPLAIN
            explain::literal_read(format[i - 1], status);
#endif
        } else {
            const directive d = read_directive(format, i);
#ifdef CONFRAME_EXPLAIN
            const std::string_view directive_text(format.data() + i, d.next - i);
#endif
            i = d.next;
            if (d.letter == '%') {
                status = match_literal('%');
#ifdef CONFRAME_EXPLAIN
                explain::literal_read('%', status);
#endif
            } else {
                if (next_slot == count) break;
                const read_slot& slot = slots[next_slot++];
#ifdef CONFRAME_EXPLAIN
                explain::conversion_begins(directive_text, d.letter, slot.target);
#endif
                status = slot.convert(slot.target);
                if (status == read_status::assigned) ++assigned;
#ifdef CONFRAME_EXPLAIN
                explain::conversion_read(directive_text, d.letter, status, slot.target);
#endif
            }
        }
        if (status == read_status::end_of_input) return assigned == 0 ? -1 : assigned;
        if (status == read_status::no_match) break;
    }
    return assigned;
}

} // namespace conframe::detail
