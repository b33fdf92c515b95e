/* Added to the linker's own script. No start-up code runs the tables of
   static constructors or destructors, so a program must not have any. */
ASSERT(SIZEOF(.init_array) == 0 && SIZEOF(.ctors) == 0 && SIZEOF(.preinit_array) == 0,
       "static constructors are not run on the kernel platform layer")
