// The floor every program is measured against: a static program with its
// own entry point that copies one read of standard input to standard
// output and ends, in three system calls and a dozen instructions.

#if defined(__x86_64__)
asm(R"(
    .text
    .globl _start
    .type _start, @function
_start:
    xor %eax, %eax          # read(0, buffer, 512)
    xor %edi, %edi
    lea buffer(%rip), %rsi
    mov $512, %edx
    syscall
    test %rax, %rax
    cmovs %rdi, %rax        # nothing to write after an error
    mov %rax, %rdx          # write(1, buffer, count)
    mov $1, %eax
    mov $1, %edi
    syscall
    mov $231, %eax          # exit_group(0)
    xor %edi, %edi
    syscall
    .size _start, . - _start
    .bss
    .balign 16
buffer:
    .zero 512
)");
#elif defined(__aarch64__)
asm(R"(
    .text
    .globl _start
    .type _start, %function
_start:
    mov x8, #63             // read(0, buffer, 512)
    mov x0, #0
    adrp x1, buffer
    add x1, x1, :lo12:buffer
    mov x2, #512
    svc #0
    cmp x0, #0
    csel x2, x0, xzr, ge    // nothing to write after an error
    mov x8, #64             // write(1, buffer, count)
    mov x0, #1
    svc #0
    mov x8, #94             // exit_group(0)
    mov x0, #0
    svc #0
    .size _start, . - _start
    .bss
    .balign 16
buffer:
    .zero 512
)");
#else
#error "the floor program knows only x86-64 and aarch64"
#endif
