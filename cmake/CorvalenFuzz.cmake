# Fuzz targets: one libFuzzer entry point (LLVMFuzzerTestOneInput) per parser, in fuzz/.
#
# corvalen_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...>)
#   Builds fuzz/fuzz_<name> (in the build folder) from SOURCES, linked with LIBS. Its seed corpus and every
#   input that once failed live in fuzz/corpus/<name>/.
#   - Normally (GCC or clang): linked with a replay main that runs each file of the corpus once, and registered
#     with CTest, so that a regression input fails the suite.
#   - With -DCORVALEN_FUZZ=ON (clang only, see scripts/fuzz.sh): a libFuzzer program, and the whole build is
#     instrumented for coverage, AddressSanitizer and UndefinedBehaviorSanitizer.
# Every fuzz target is a dependency of the target corvalen_fuzz.

option(CORVALEN_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)

set(CORVALEN_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
add_custom_target(corvalen_fuzz)

if(CORVALEN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CORVALEN_FUZZ needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++-14")
    endif()
    # the code under test needs the coverage counters as much as the targets do
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

function(corvalen_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(target fuzz_${name})
    if(CORVALEN_FUZZ)
        add_executable(${target} ${ARG_SOURCES})
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${target} ${ARG_SOURCES} ${CORVALEN_FUZZ_DIR}/ReplayMain.cpp)
        add_test(NAME ${target} COMMAND ${target} ${CORVALEN_FUZZ_DIR}/corpus/${name})
        # In the sanitizer build the replays leave fontconfig's cache to LeakSanitizer, as scripts/fuzz.sh does.
        set_tests_properties(${target} PROPERTIES TIMEOUT 300 ENVIRONMENT
            "LANG=C.UTF-8;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${CORVALEN_FUZZ_DIR}/lsan-suppressions.txt:print_suppressions=0")
    endif()
    target_include_directories(${target} PRIVATE ${CORVALEN_FUZZ_DIR})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz AUTOMOC OFF)
    add_dependencies(corvalen_fuzz ${target})
endfunction()
