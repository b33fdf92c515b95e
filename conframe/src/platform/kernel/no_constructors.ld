/* Added to the linker's own script. No start-up code runs the tables of
   static constructors or destructors, so a program must not have any. */
ASSERT(SIZEOF(.init_array) == 0 && SIZEOF(.ctors) == 0 && SIZEOF(.preinit_array) == 0,
       "static constructors are not run on the kernel platform layer")

/* The bounds of the code, which the entry prefetches. */
conframe_text_start = ADDR(.text);
conframe_text_end = ADDR(.text) + SIZEOF(.text);
