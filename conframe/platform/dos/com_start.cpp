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
// off until the stack is inside the block. A program given too few says
// how many bytes it needs on standard error and ends with status 8, DOS's
// own code for "insufficient memory": its stack then is the top of the
// PSP, where the command tail the programs do not read lies, and the only
// memory it writes is the message in its own image.
//
// _start is the image's first bytes (com.ld puts .text.start first). The
// upper halves of ESP and EBP are cleared with the stack: compiled code
// addresses the stack through the 32-bit registers. calll is the 32-bit
// call that compiled code makes and returns from.
extern "C" [[noreturn]] void com_main();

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

    # Too little memory: the bytes needed in decimal, written backwards in
    # front of the message's end, the message's start moved up against
    # them, and the line written in one call.
1:  movw $0x100, %sp
    sti
    movl $__memory_needed, %eax
    movw $too_little_end, %di
    movl $10, %ecx
2:  xorl %edx, %edx
    divl %ecx
    addb $'0', %dl
    decw %di
    movb %dl, (%di)
    testl %eax, %eax
    jnz 2b
    movw $too_little_room - 1, %si
    decw %di
    movw $too_little_room - too_little, %cx
    std
    rep movsb
    cld
    incw %di
    movw %di, %dx
    movw $too_little_tail, %cx
    subw %di, %cx
    movw $2, %bx
    movb $0x40, %ah
    int $0x21
    movw $0x4C08, %ax
    int $0x21

    .data
too_little:
    .ascii "Not enough memory: this program needs "
too_little_room:
    .ascii "     "
too_little_end:
    .ascii " bytes.\r\n"
too_little_tail:
    .text
)");
