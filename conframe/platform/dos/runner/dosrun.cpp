// DOSRUN.COM, the DOS half of scripts/dos-run: runs the jobs the script has
// written into the current directory, one after another, in one DOS
// session. Job n (four digits) is J<n>.JOB: zero-ended texts naming the
// program, its standard input, output and error, the keys to type ahead,
// whether to capture its console output, its command tail, and where its
// stack's room begins when its depth is to be measured, and the block of
// memory to run it in when that is to be a given size. Its environment
// block is E<n>.ENV, byte for byte. The program's status goes to S<n>.STA,
// what it wrote to its console to C<n>.CAP, the lowest offset its stack
// reached to K<n>.STK, and, in a block of a given size, the memory past
// that block to B<n>.MEM as it was before the program started and to
// A<n>.MEM as the program left it, with the block DOS gave it in G<n>.MEM.
//
// COMMAND.COM can neither redirect standard error nor hand back a status,
// and it gives a child an environment of its own, so the program is loaded
// here without being started (4B01h), given its block (which may be larger
// than DOS would copy) and started with the handles set up here.
#include "platform/dos/dos.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" {
extern std::uint16_t capture_segment;
extern std::uint16_t capture_used;
extern std::uint16_t old_int21[2];
void capture_hook();
void child_ended();
void run_loaded_child(std::uint32_t psp, std::uint32_t ss, std::uint32_t sp, std::uint32_t cs, std::uint32_t ip);
}

namespace {

using conframe::dos::int21;
using conframe::dos::offset_of;

// INT 21h with DS set to another segment, for a transfer to or from
// memory outside this program's.
conframe::dos::call_result int21_in(std::uint16_t segment, std::uint16_t ax, std::uint16_t bx, std::uint16_t cx,
                                    std::uint16_t dx)
{
    bool carry;
    asm volatile("pushw %%ds\n\tmovw %%si, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry)
                 : "S"(segment)
                 : "memory");
    return {ax, dx, carry};
}

std::uint16_t data_segment()
{
    std::uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return ds;
}

// A word of another segment, written through GS.
using far_word = volatile std::uint16_t __attribute__((address_space(256)));

void poke(std::uint16_t segment, std::uint16_t offset, std::uint16_t value)
{
    asm volatile("movw %0, %%gs" : : "r"(segment));
    *reinterpret_cast<far_word*>(static_cast<std::uintptr_t>(offset)) = value;
}

// The DOS functions used here beside the layer's.
constexpr std::uint16_t create_file = 0x3C00;
constexpr std::uint16_t open_for_reading = 0x3D00;
constexpr std::uint16_t open_for_writing = 0x3D01;
constexpr std::uint16_t close_handle = 0x3E00;
constexpr std::uint16_t seek_from_end = 0x4202;
constexpr std::uint16_t duplicate = 0x4500;
constexpr std::uint16_t duplicate_onto = 0x4600;
constexpr std::uint16_t allocate = 0x4800;
constexpr std::uint16_t resize = 0x4A00;
constexpr std::uint16_t load_only = 0x4B01;
constexpr std::uint16_t child_status = 0x4D00;
constexpr std::uint16_t set_int21 = 0x2521;
constexpr std::uint16_t current_psp = 0x6200;
constexpr std::uint16_t free_block = 0x4900;
constexpr std::uint16_t set_strategy = 0x5801;
constexpr std::uint16_t set_upper_link = 0x5803;
constexpr std::uint16_t low_memory_first_fit = 0x00;
constexpr std::uint16_t high_memory_only = 0x40;

// This program keeps its one segment and gives the rest of memory back,
// for the block, the capture and the program it starts.
constexpr std::uint16_t own_paragraphs = 0x1000;
constexpr std::uint16_t block_paragraphs = 0x0800; // 32 KB, DOS's largest block
constexpr std::uint16_t capture_paragraphs = 0x1000;

// Where a PSP keeps the first paragraph past its program's memory, the
// address its program ends to, and its block.
constexpr std::uint16_t psp_memory_end = 0x02;
constexpr std::uint16_t psp_end_address = 0x0A;
constexpr std::uint16_t psp_environment = 0x2C;

char job_name[] = "J0000.JOB";
char block_name[] = "E0000.ENV";
char status_name[] = "S0000.STA";
char capture_name[] = "C0000.CAP";
char stack_name[] = "K0000.STK";
char before_name[] = "B0000.MEM";
char after_name[] = "A0000.MEM";
char given_name[] = "G0000.MEM";

void number_names(unsigned n)
{
    for (char* name :
         {job_name, block_name, status_name, capture_name, stack_name, before_name, after_name, given_name}) {
        unsigned k = n;
        for (int i = 4; i >= 1; --i, k /= 10) name[i] = static_cast<char>('0' + k % 10);
    }
}

enum field { program, input, output, error, keys, capture, tail, stack, memory, field_count };
char job[512];
const char* fields[field_count];
std::uint16_t block_segment;
std::uint16_t saved_standard[3];

bool read_job()
{
    auto f = int21(open_for_reading, 0, 0, offset_of(job_name));
    if (f.failed) return false;
    auto r = int21(conframe::dos::read_handle, f.ax, sizeof job - 1, offset_of(job));
    int21(close_handle, f.ax);
    std::size_t got = r.failed ? 0 : r.ax;
    job[got] = 0;
    const char* p = job;
    for (auto& text : fields) {
        text = p;
        while (*p) ++p;
        if (p < job + got) ++p;
    }
    return true;
}

// The job's block, straight into its segment, with two zero bytes after
// it: a block of no texts is one empty text.
bool read_block()
{
    auto f = int21(open_for_reading, 0, 0, offset_of(block_name));
    if (f.failed) return false;
    auto r = int21_in(block_segment, conframe::dos::read_handle, f.ax, block_paragraphs * 16 - 2, 0);
    int21(close_handle, f.ax);
    if (r.failed) return false;
    poke(block_segment, r.ax, 0);
    return true;
}

void write_file(const char* name, std::uint16_t segment, std::uint16_t offset, std::uint16_t n)
{
    auto f = int21(create_file, 0, 0, offset_of(name));
    if (f.failed) return;
    int21_in(segment, conframe::dos::write_handle, f.ax, n, offset);
    int21(close_handle, f.ax);
}

// A standard handle as the job names it: "CON" or "NUL" (the devices), a
// file to read or to create, ">>" and a file to add to (as COMMAND.COM's
// >> does), "-" closed, or nothing: as this program got it.
void set_handle(std::uint16_t handle, const char* name, bool reading)
{
    int21(duplicate_onto, saved_standard[handle], handle);
    if (*name == 0) return;
    int21(close_handle, handle);
    if (name[0] == '-' && name[1] == 0) return;
    bool device = (name[0] == 'C' || name[0] == 'N') && name[1] != 0 && name[2] != 0 && name[3] == 0;
    bool adding = name[0] == '>' && name[1] == '>';
    if (adding) name += 2;
    std::uint16_t how = reading ? open_for_reading : (device || adding) ? open_for_writing : create_file;
    auto f = int21(how, 0, 0, offset_of(name));
    if (f.failed) return;
    if (adding) int21(seek_from_end, f.ax);
    // DOS gives the lowest free handle: the one just closed, as a rule.
    if (f.ax == handle) return;
    int21(duplicate_onto, f.ax, handle);
    int21(close_handle, f.ax);
}

// Keys put into the BIOS keyboard buffer (INT 16h, AH 05h), as if typed.
void type_ahead(const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        std::uint16_t ax = 0x0500;
        std::uint16_t cx = static_cast<unsigned char>(*k);
        asm volatile("int $0x16" : "+a"(ax), "+c"(cx) : : "memory");
    }
}

void hook_console_writes()
{
    std::uint16_t segment, offset;
    asm volatile("pushw %%es\n\tmovw $0x3521, %%ax\n\tint $0x21\n\tmovw %%es, %0\n\tpopw %%es"
                 : "=r"(segment), "=b"(offset)
                 :
                 : "ax", "memory");
    old_int21[0] = offset;
    old_int21[1] = segment;
    capture_used = 0;
    int21(set_int21, 0, 0, offset_of(reinterpret_cast<const void*>(&capture_hook)));
}

void unhook_console_writes() { int21_in(old_int21[1], set_int21, 0, 0, old_int21[0]); }

// The load-only call's parameter block: the environment, the command tail
// and the two FCBs given, the stack and the entry point returned.
struct [[gnu::packed]] load_block {
    std::uint16_t environment;
    std::uint16_t tail_offset, tail_segment;
    std::uint16_t fcb1_offset, fcb1_segment;
    std::uint16_t fcb2_offset, fcb2_segment;
    std::uint16_t sp, ss;
    std::uint16_t ip, cs;
};

char command_tail[128];
// The block DOS copies for the load: empty, on a paragraph of its own.
alignas(16) char empty_block[16];

std::uint16_t decimal(int value, char* text)
{
    char digits[6];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
    } while ((value /= 10) != 0);
    std::uint16_t k = 0;
    while (n > 0) text[k++] = digits[--n];
    return k;
}

// The stack's depth: its room, from where it begins to the top of the
// segment but the word DOS leaves there, is painted before the program
// starts; the lowest byte the program changed is as deep as its stack went.
constexpr std::uint8_t paint = 0xA5;
constexpr std::uint16_t paint_end = 0xFFF0;
using far_byte = volatile std::uint8_t __attribute__((address_space(256)));

void paint_stack(std::uint16_t segment, std::uint16_t from)
{
    asm volatile("movw %0, %%gs" : : "r"(segment));
    for (std::uint16_t at = from; at < paint_end; ++at)
        *reinterpret_cast<far_byte*>(static_cast<std::uintptr_t>(at)) = paint;
}

std::uint16_t deepest_stack(std::uint16_t segment, std::uint16_t from)
{
    asm volatile("movw %0, %%gs" : : "r"(segment));
    std::uint16_t at = from;
    while (at < paint_end && *reinterpret_cast<far_byte*>(static_cast<std::uintptr_t>(at)) == paint) ++at;
    return at;
}

std::uint16_t parse_number(const char* text)
{
    std::uint16_t n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) n = static_cast<std::uint16_t>(n * 10 + (*text - '0'));
    return n;
}

// A block of a given number of paragraphs for the program. DOS gives a
// .COM the largest free block, so the free memory is made that block and,
// below it, a small one for the copy of the environment DOS makes at the
// load. Right past the block lies memory that is not the program's: a
// block of this program's own ("U", the block under it) or the end of
// conventional memory ("T", the block at the top). What the program could
// reach past its block, up to the end of its 64 KB segment or of
// conventional memory, is written to a file after the load and again after
// the program ends.
constexpr std::uint16_t room_for_the_copy = 0x10;
constexpr std::uint16_t segment_paragraphs = 0x1000;

struct arranged_block {
    std::uint16_t paragraphs = 0;
    std::uint16_t apart = 0; // keeps the copy's room from the block
    std::uint16_t taken = 0; // the rest of memory, past or below the block
    std::uint16_t upper = 0; // upper memory, taken too
    bool linked = false;
};

std::uint16_t allocate_paragraphs(std::uint16_t n)
{
    auto r = int21(allocate, n);
    return r.failed ? 0 : r.ax;
}

std::uint16_t largest_free()
{
    std::uint16_t ax = allocate;
    std::uint16_t bx = 0xFFFF;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc", "memory");
    return bx;
}

void free_paragraphs(std::uint16_t segment)
{
    std::uint16_t ax = free_block;
    asm volatile("pushw %%es\n\tmovw %%dx, %%es\n\tint $0x21\n\tpopw %%es" : "+a"(ax) : "d"(segment) : "cc", "memory");
}

std::uint16_t conventional_end()
{
    std::uint16_t kilobytes;
    asm volatile("int $0x12" : "=a"(kilobytes) : : "memory");
    return static_cast<std::uint16_t>(kilobytes * 64);
}

std::uint16_t parse_hex(const char* text)
{
    std::uint16_t n = 0;
    for (;; ++text) {
        char c = *text;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return n;
        n = static_cast<std::uint16_t>(n * 16 + digit);
    }
}

arranged_block arrange_block(const char* text)
{
    arranged_block a;
    a.paragraphs = parse_hex(text + 1);
    std::uint16_t copy_room = allocate_paragraphs(room_for_the_copy);
    a.apart = allocate_paragraphs(room_for_the_copy);
    if (text[0] == 'T') {
        // Upper memory, where DOS has some, is linked to conventional
        // memory and taken first, so that the block is the top of
        // conventional memory, right under the control block that links
        // the two.
        a.linked = !int21(set_upper_link, 1).failed;
        if (a.linked) {
            int21(set_strategy, high_memory_only);
            a.upper = allocate_paragraphs(largest_free());
            int21(set_strategy, low_memory_first_fit);
        }
        a.taken = allocate_paragraphs(static_cast<std::uint16_t>(largest_free() - a.paragraphs - 1));
    } else {
        std::uint16_t block = allocate_paragraphs(a.paragraphs);
        a.taken = allocate_paragraphs(largest_free());
        free_paragraphs(block);
    }
    free_paragraphs(copy_room);
    return a;
}

void release_block(const arranged_block& a)
{
    free_paragraphs(a.taken);
    free_paragraphs(a.apart);
    if (a.upper != 0) free_paragraphs(a.upper);
    if (a.linked) int21(set_upper_link, 0);
}

std::uint16_t peek(std::uint16_t segment, std::uint16_t offset)
{
    asm volatile("movw %0, %%gs" : : "r"(segment));
    return *reinterpret_cast<far_word*>(static_cast<std::uintptr_t>(offset));
}

// The memory past the child's block, to the end of its segment or of
// conventional memory, whichever comes first.
void write_past_block(const char* name, std::uint16_t child)
{
    std::uint16_t from = peek(child, psp_memory_end);
    std::uint16_t to = static_cast<std::uint16_t>(child + segment_paragraphs);
    std::uint16_t end = conventional_end();
    if (to > end || to < child) to = end;
    std::uint16_t n = from < to ? static_cast<std::uint16_t>((to - from) * 16) : 0;
    write_file(name, from, 0, n);
}

void write_given_block(std::uint16_t child)
{
    char text[8];
    std::uint16_t k = decimal(static_cast<std::uint16_t>(peek(child, psp_memory_end) - child), text);
    write_file(given_name, data_segment(), offset_of(text), k);
}

std::uint16_t stack_reached;

// Runs the job's program: its status, or the DOS error of its load,
// negated.
int run(const char* text)
{
    std::uint8_t n = 0;
    for (; text[n] != 0 && n < 126; ++n) command_tail[1 + n] = text[n];
    command_tail[0] = static_cast<char>(n);
    command_tail[1 + n] = '\r';

    std::uint16_t ds = data_segment();
    auto empty = static_cast<std::uint16_t>(ds + offset_of(empty_block) / 16);
    load_block params{empty, offset_of(command_tail), ds, 0x5C, ds, 0x6C, ds, 0, 0, 0, 0};
    std::uint16_t ax = load_only;
    std::uint16_t bx = offset_of(&params);
    std::uint16_t dx = offset_of(fields[program]);
    bool carry;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry) : : "cx", "memory");
    if (carry) return -static_cast<int>(ax);
    // The loaded program's PSP is the current one now.
    std::uint16_t child;
    asm volatile("int $0x21" : "=b"(child) : "a"(current_psp) : "memory");
    poke(child, psp_environment, block_segment);
    poke(child, psp_end_address, offset_of(reinterpret_cast<const void*>(&child_ended)));
    poke(child, psp_end_address + 2, ds);
    std::uint16_t stack_room = parse_number(fields[stack]);
    if (stack_room != 0) paint_stack(child, stack_room);
    bool sized = fields[memory][0] != 0;
    if (sized) {
        write_given_block(child);
        write_past_block(before_name, child);
    }
    run_loaded_child(child, params.ss, params.sp, params.cs, params.ip);
    if (stack_room != 0) stack_reached = deepest_stack(child, stack_room);
    if (sized) write_past_block(after_name, child);
    return int21(child_status).ax & 0xFF;
}

void run_job()
{
    if (!read_block()) return;
    bool capturing = fields[capture][0] == '1';
    set_handle(0, fields[input], true);
    set_handle(1, fields[output], false);
    set_handle(2, fields[error], false);
    type_ahead(fields[keys]);
    arranged_block sized;
    if (fields[memory][0] != 0) sized = arrange_block(fields[memory]);
    if (capturing) hook_console_writes();
    int status = run(fields[tail]);
    if (capturing) unhook_console_writes();
    if (sized.paragraphs != 0) release_block(sized);
    char text[8];
    std::uint16_t k = 0;
    if (status < 0) text[k++] = 'E';
    k = static_cast<std::uint16_t>(k + decimal(status < 0 ? -status : status, text + k));
    write_file(status_name, data_segment(), offset_of(text), k);
    if (capturing) write_file(capture_name, capture_segment, 0, capture_used);
    if (fields[stack][0] != 0 && status >= 0) {
        k = decimal(stack_reached, text);
        write_file(stack_name, data_segment(), offset_of(text), k);
    }
}

[[noreturn]] void end(int status)
{
    for (;;) int21(static_cast<std::uint16_t>(conframe::dos::terminate_with_status | status));
}

} // namespace

extern "C" [[noreturn]] void com_main()
{
    // ES is this program's segment, as compiled code expects it to be.
    if (int21(resize, own_paragraphs).failed) end(1);
    block_segment = allocate_paragraphs(block_paragraphs);
    capture_segment = allocate_paragraphs(capture_paragraphs);
    if (block_segment == 0 || capture_segment == 0) end(1);
    for (std::uint16_t h = 0; h < 3; ++h) saved_standard[h] = int21(duplicate, h).ax;
    for (unsigned n = 0; n < 10000; ++n) {
        number_names(n);
        if (!read_job()) break;
        run_job();
    }
    end(0);
}
