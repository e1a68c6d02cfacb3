# What the distributions build their packages with: a program that reads pictures, lists,
# a serial board and a shared database made by others ends at a smashed stack, a clash
# of the stack with other memory or a C library call past its buffer, rather than go on
# as the input would have it, and its tables of addresses are read-only once it runs.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  add_compile_options(-fcf-protection)
endif()
# The C library's checked calls need the optimiser to know the sizes (a Debug build has
# none), and the sanitizers check those calls themselves. (A compiler that defines it
# already is told once.)
if(NOT OVANTA_SANITIZE AND NOT OVANTA_FUZZ)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
