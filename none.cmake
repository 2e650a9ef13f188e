
include(/work/main/tests/../cmake/ports.cmake)
hello_port_of_compiler(found c++ -undef)
message("taken for '${found}'")
