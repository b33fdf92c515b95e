// The process entry of a .COM program. DOS loads the image at offset 100h
// of one segment, right after the program segment prefix (PSP), sets CS,
// DS, ES and SS to that segment and jumps to the image's first byte. It
// neither clears the zero-filled data nor leaves the stack where the
// linker script puts it, so _start does both before com_main, the first
// compiled code, runs.
//
// DOS gives a .COM the largest free block, however small, and may leave
// the stack pointer past its end. So before anything is written, _start
// compares the paragraphs DOS gave (PSP:02, the first paragraph past the
// block, less CS) with those the program needs (com.ld), interrupts held
// off until the stack is inside the block. A program given too few takes
// the frame's start-up failure ("Abnormal program termination", status 3)
// with its stack at the top of its own PSP, so it writes no memory past
// its block.
//
// _start is the image's first bytes (com.ld puts .text.start first). The
// upper halves of ESP and EBP are cleared with the stack: compiled code
// addresses the stack through the 32-bit registers. calll is the 32-bit
// call that compiled code makes and returns from.
#include "platform/platform.h"

extern "C" [[noreturn]] void com_main();

// Called by _start, on a stack in the PSP's command tail, when DOS gave
// fewer paragraphs than the data and the stack take.
extern "C" [[noreturn]] void com_without_memory() { conframe::detail::platform::start_without_memory(); }

asm(R"(
    .section .text.start, "ax", @progbits
    .code16
    .globl _start
_start:
    cli
    movw 2, %ax
    movw %cs, %dx
    subw %dx, %ax
    cmpw $__paragraphs_needed, %ax
    jb 1f
    movl $__stack_top, %esp
    sti
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    xorl %ebp, %ebp
    calll com_main

    # Too little memory: the start-up failure, on a stack at the top of
    # the PSP, below which lies the command tail the programs do not read.
1:  movl $0x100, %esp
    xorl %ebp, %ebp
    sti
    cld
    calll com_without_memory
)");
