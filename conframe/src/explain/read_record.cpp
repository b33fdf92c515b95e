// The events of a formatted read: for each directive, the blanks it
// skipped, the characters it took, where and why it stopped, and what it
// stored.
#include "explain/record.h"
#include "explain/trace.h"
#include "scan/field.h"

#include <conframe/real.h>

#include <cstddef>

namespace conframe::detail::explain {

namespace {

// What one directive has read so far. Blanks ahead of a field may run to
// megabytes and are counted only; the field itself is at most 32767
// characters, of which the first `capacity` are kept.
class directive_input {
public:
    void take(int c)
    {
        if (c == input::end_of_input) {
            saw_end_ = true;
        } else if (length_ == 0 && scan::is_blank(c)) {
            if (blanks_++ == 0) first_blank_ = static_cast<char>(c);
        } else {
            if (length_ < capacity) text_[length_] = static_cast<char>(c);
            ++length_;
        }
    }
    void hand_back(int c)
    {
        if (length_ > 0)
            --length_;
        else if (blanks_ > 0)
            --blanks_;
        back_ = c;
    }
    void fill() { filled_ = true; }
    void reset()
    {
        length_ = blanks_ = 0;
        back_ = -1;
        saw_end_ = filled_ = false;
    }

    // A literal or "%c" takes one character whatever it is; a number skips blanks first.
    void describe(bool skips_blanks) const
    {
        if (skips_blanks) {
            trace::key("skipped");
            trace::number(static_cast<std::int64_t>(blanks_));
            trace::key("taken");
            trace::text(std::string_view(text_, length_ < capacity ? length_ : capacity));
            if (length_ > capacity) {
                trace::key("taken_length");
                trace::number(static_cast<std::int64_t>(length_));
            }
        } else {
            trace::key("taken");
            trace::text(blanks_ > 0 ? std::string_view(&first_blank_, 1)
                                    : std::string_view(text_, length_ > 0 ? 1 : 0));
        }
    }

    // Where and why the directive stopped taking characters.
    void stop() const
    {
        trace::key("stopped");
        if (back_ >= 0) {
            trace::text("character");
            trace::key("at");
            const char c = static_cast<char>(back_);
            trace::text(std::string_view(&c, 1));
        } else {
            trace::text(saw_end_ ? "end of input" : filled_ ? "field limit" : "field complete");
        }
    }

private:
    static constexpr std::size_t capacity = 1024;
    char text_[capacity] = {};
    std::size_t length_ = 0;
    std::size_t blanks_ = 0;
    char first_blank_ = 0;
    int back_ = -1;
    bool saw_end_ = false;
    bool filled_ = false;
};

constinit directive_input current;
constinit where read_place;

// The conversion under way, until its event is written.
struct pending_conversion {
    std::string_view directive;
    char letter = 0;
    const void* target = nullptr;
    bool open = false;
};
constinit pending_conversion pending;

const char* status_name(read_status s)
{
    switch (s) {
    case read_status::assigned: return "assigned";
    case read_status::no_match: return "no match";
    case read_status::end_of_input: return "end of input";
    }
    return "no match";
}

std::int16_t target_variable(char letter, const void* target)
{
    switch (letter) {
    case 'd': {
        const Int& read_into = *static_cast<const Int*>(target);
        used_as_variable(&read_into.whereabouts());
        return read_into.variable();
    }
    case 'c': return static_cast<const Char*>(target)->variable();
    default: return static_cast<const Single*>(target)->variable();
    }
}

// The number of the variable a conversion stores into.
void target_name(char letter, const void* target)
{
    const std::int16_t var = target_variable(letter, target);
    if (var == no_variable) return;
    trace::key("var");
    trace::number(var);
}

value stored_value(char letter, const void* target)
{
    switch (letter) {
    case 'd': return of_int(static_cast<const Int*>(target)->held());
    case 'c': return of_char(static_cast<const Char*>(target)->value());
    default: return of_single(static_cast<const Single*>(target)->bits());
    }
}

} // namespace

// A formatted read begins: its event comes before it takes any input.
void read_at(where at, std::string_view format)
{
    read_place = at;
    trace::begin(at, "scan");
    trace::key("format");
    trace::text(format);
    trace::end();
}

void conversion_begins(std::string_view directive_text, char letter, const void* target)
{
    pending = {directive_text, letter, target, true};
}

// A fault stop in the middle of a conversion (a number too large for the
// extended format) ends the run before the conversion stores anything.
void fault_during_read()
{
    if (!pending.open) return;
    pending.open = false;
    trace::begin(read_place, "read");
    target_name(pending.letter, pending.target);
    trace::key("conversion");
    trace::text(pending.directive);
    current.describe(pending.letter != 'c');
    current.stop();
    trace::key("status");
    trace::text("fault stop");
    trace::key("stored");
    trace::null();
    trace::end();
    current.reset();
}

void waiting_for_input() { trace::flush(); }

void took(int c) { current.take(c); }

void handed_back(int c) { current.hand_back(c); }

void field_filled() { current.fill(); }

void conversion_read(std::string_view directive_text, char letter, read_status status, const void* target)
{
    pending.open = false;
    trace::begin(read_place, "read");
    target_name(letter, target);
    trace::key("conversion");
    trace::text(directive_text);
    current.describe(letter != 'c');
    current.stop();
    trace::key("status");
    trace::text(status_name(status));
    trace::key("stored");
    // "%c" stores the byte 255 at the end of input.
    if (status == read_status::assigned || letter == 'c')
        trace::value_of(stored_value(letter, target));
    else
        trace::null();
    trace::end();
    current.reset();
}

void literal_read(char literal, read_status status)
{
    trace::begin(read_place, "match");
    trace::key("literal");
    trace::text(std::string_view(&literal, 1));
    current.describe(false);
    trace::key("outcome");
    trace::boolean(status == read_status::assigned);
    if (status != read_status::assigned) current.stop();
    trace::end();
    current.reset();
}

} // namespace conframe::detail::explain
