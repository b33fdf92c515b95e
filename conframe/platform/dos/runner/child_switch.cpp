// The two places where DOSRUN.COM leaves compiled code: the start of a
// loaded program, and the hook on INT 21h that copies what a program
// writes to its standard output and error into the capture segment.
//
// A program that ends comes back to child_ended (its PSP says so) on the
// stack DOS saved at the load, below which DOS has written since: so what
// run_loaded_child must find again (its return address, the stack pointer,
// the registers compiled code keeps across a call) is kept in memory, not
// on that stack. The program is entered with a far jump through memory
// too: its stack is the one DOS made for it, with nothing pushed there by
// this program, whose stack pointer may lie past a small block.
#include <cstdint>

extern "C" {
extern std::uint16_t capture_segment;
extern std::uint16_t capture_used;
}

asm(R"(
    .data
    .globl capture_segment, capture_used, old_int21
capture_segment: .word 0
capture_used:    .word 0
old_int21:       .word 0, 0
saved_return:    .long 0
saved_esp:       .long 0
saved_ebp:       .long 0
saved_ebx:       .long 0
saved_esi:       .long 0
saved_edi:       .long 0
child_entry:     .word 0, 0

    .text
    .code16
    # run_loaded_child(psp, ss, sp, cs, ip), called from compiled code.
    .globl run_loaded_child
run_loaded_child:
    popl %eax
    movl %eax, saved_return
    movl %esp, saved_esp
    movl %ebp, saved_ebp
    movl %ebx, saved_ebx
    movl %esi, saved_esi
    movl %edi, saved_edi
    movl 0(%esp), %eax
    movl 4(%esp), %ebx
    movl 8(%esp), %ecx
    movl 12(%esp), %edx
    movl 16(%esp), %esi
    movw %si, child_entry
    movw %dx, child_entry + 2
    movw %bx, %ss
    movw %cx, %sp
    movw %ax, %ds
    movw %ax, %es
    popw %ax
    ljmpw *%cs:child_entry

    .globl child_ended
child_ended:
    cld
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl saved_esp, %esp
    movl saved_ebp, %ebp
    movl saved_ebx, %ebx
    movl saved_esi, %esi
    movl saved_edi, %edi
    movl saved_return, %eax
    jmpl *%eax

    # Writes (AH 40h) to handle 1 or 2 are copied, as far as the capture
    # segment has room, and then done by DOS as ever.
    .globl capture_hook
capture_hook:
    cmpb $0x40, %ah
    jne 1f
    cmpw $1, %bx
    je 2f
    cmpw $2, %bx
    jne 1f
2:
    pushfw
    pushw %ax
    pushw %cx
    pushw %si
    pushw %di
    pushw %es
    movw %cs:capture_segment, %es
    movw %cs:capture_used, %di
    movw %dx, %si
    movw $0xFFFF, %ax
    subw %di, %ax
    cmpw %ax, %cx
    jbe 3f
    movw %ax, %cx
3:
    cld
    rep movsb
    movw %di, %cs:capture_used
    popw %es
    popw %di
    popw %si
    popw %cx
    popw %ax
    popfw
1:
    ljmpw *%cs:old_int21
)");
