# Compiler options shared by every target. Determinism matters more than speed here: replays re-run the
# simulation, so no contraction into fused multiply-adds, no fast-math and no -march=native.
set(KORVAN_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
option(KORVAN_BUILD_BENCH "Build the benchmarks in bench/" OFF)

add_library(korvan_options INTERFACE)
target_compile_options(korvan_options INTERFACE
    -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
    -ffp-contract=off -fno-fast-math
    -fno-exceptions
    # GCC 12 reports impossible overlaps inside std::string assignments at -O3 (a known false positive).
    -Wno-restrict)
target_include_directories(korvan_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Headers that the build makes (the text ids, as "gen/text_ids.h").
set(KORVAN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
target_include_directories(korvan_options INTERFACE ${KORVAN_GENERATED_DIR})

if(KORVAN_SANITIZE STREQUAL "address")
    target_compile_options(korvan_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(korvan_options INTERFACE -fsanitize=address,undefined)
    target_compile_definitions(korvan_options INTERFACE KORVAN_ASAN=1)
elseif(KORVAN_SANITIZE STREQUAL "thread")
    target_compile_options(korvan_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(korvan_options INTERFACE -fsanitize=thread)
    target_compile_definitions(korvan_options INTERFACE KORVAN_TSAN=1)
elseif(NOT KORVAN_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KORVAN_SANITIZE must be empty, address or thread")
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_definitions(korvan_options INTERFACE KORVAN_DEBUG=1)
endif()

find_program(KORVAN_CCACHE ccache)
if(KORVAN_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${KORVAN_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KORVAN_CCACHE})
endif()

# The hot folders' objects carry intermediate code for the game's link (see modules.cmake); every other
# program, the tests among them, links their machine code as it stands. The game's link drops this option.
set(KORVAN_PLAIN_LINK $<$<CONFIG:RelWithDebInfo,Release>:-fno-lto>)
if(KORVAN_SANITIZE STREQUAL "")
    add_link_options(${KORVAN_PLAIN_LINK})
endif()

find_program(KORVAN_MOLD mold)
if(KORVAN_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
# Each test program carries the debug information of the whole game; compressed, it takes a third of the
# disk. Debuggers and the sanitizers' symbolizer read it as it is.
add_link_options(-Wl,--compress-debug-sections=zlib)

# A sanitized test program is mostly the instrumented game (well over 200 MB), and there is one program per
# test folder. In sanitizer builds they share one library of the game's modules, which must then be
# position-independent. The optimised builds stay linked as one executable each: the game keeps its
# direct calls and the test programs their speed.
if(NOT KORVAN_SANITIZE STREQUAL "")
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    target_compile_options(korvan_options INTERFACE -fno-semantic-interposition)
endif()
