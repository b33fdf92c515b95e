/* A .COM image: code, constants and data in one segment from offset 100h,
   after the program segment prefix, then the zero-filled data, which the
   file does not hold and _start clears, and the stack above it: the
   paragraphs from the PSP to the stack's top are what the program needs
   of the memory DOS gives it. Nothing runs static constructors, so a
   program must not have any. */
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  . = ALIGN(4);
  __bss_start = .;
  .bss (NOLOAD) : { *(.bss .bss.*) *(COMMON) }
  . = ALIGN(4);
  __bss_end = .;
  . += 4096;
  __stack_top = .;
  __paragraphs_needed = (__stack_top + 15) / 16;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
ASSERT(SIZEOF(.init_array) == 0 && SIZEOF(.ctors) == 0 && SIZEOF(.preinit_array) == 0,
       "static constructors are not run on the DOS platform layer")
ASSERT(__stack_top <= 0x10000, "the program does not fit its one 64 KB segment")
