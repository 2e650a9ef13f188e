/* Read by the linker beside the default script, for executables that start
   at runtime/start.cpp: nothing runs before main and no loader exists, so
   anything that needs either must fail the link rather than be skipped. */
ASSERT(SIZEOF(.preinit_array) == 0 && SIZEOF(.init_array) == 0,
       "hello: static constructors would never run")
ASSERT(SIZEOF(.fini_array) == 0, "hello: static destructors would never run")
ASSERT(SIZEOF(.rela.dyn) == 0 && SIZEOF(.rela.plt) == 0,
       "hello: dynamic relocations, but no loader applies them")
ASSERT(SIZEOF(.tdata) == 0 && SIZEOF(.tbss) == 0,
       "hello: thread-local storage, but nothing sets it up")
