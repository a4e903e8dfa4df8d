set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_CHECKED "-O1 -g1 -D_GLIBCXX_ASSERTIONS")

add_compile_options(-Wall -Wextra -Wshadow -Wno-missing-field-initializers -Werror)

# GCC 12 reports overlapping copies that cannot happen inside std::string's operator+.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

# Some cartridge chips are computed in floating point, and a run must give the same frames on every host.
add_compile_options(-ffp-contract=off)

set(VORLEN_SANITIZERS "" CACHE STRING "The list given to -fsanitize=")
if(VORLEN_SANITIZERS)
    add_compile_options(-fsanitize=${VORLEN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VORLEN_SANITIZERS})
endif()

option(VORLEN_FUZZ "Build tests/fuzz, and have all code tell libFuzzer what it reaches")
if(VORLEN_FUZZ)
    # Reporting every comparison as well would make a frame several times slower.
    add_compile_options(-O2 -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp,indirect-calls,stack-depth
                        -fsanitize=float-cast-overflow)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

# vorlen_sources(<variable> <folder>...): every .cpp file in the folders and below them.
function(vorlen_sources variable)
    list(TRANSFORM ARGN APPEND "/*.cpp")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
