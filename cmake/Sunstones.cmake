# Shared build helpers: warnings, sanitizers, tests and fuzz harnesses.

get_filename_component(SUNSTONES_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# The data folder the game runs on: "Data" beside the executable, in the build folder. It holds links to
# the hand-written files of data/ and everything data/tools generates, so a checkout stays clean and two
# builds never share generated files.
set(SUNSTONES_DATA_DIR ${CMAKE_BINARY_DIR}/src/Data)
# Tests run with leak detection (AddressSanitizer's default); leaks inside system libraries are
# suppressed by this list.
set(SUNSTONES_LSAN_OPTIONS "LSAN_OPTIONS=suppressions=${SUNSTONES_ROOT}/tests/lsan.supp:print_suppressions=0")

# Sanitizers apply to everything we compile, so that our libraries and the tests agree.
if(SUNSTONES_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(SUNSTONES_FUZZ)
    # Every library gets coverage instrumentation; only harnesses link the fuzzer's main.
    # An undefined-behaviour finding stops the run and leaves its input, as a crash does.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
# lld links our large debug executables several times faster than the default linker; it is used
# where it is installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld SUNSTONES_HAVE_LLD)
if(SUNSTONES_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Build speed. Most of the test configuration's time went to parsing the standard library and GoogleTest
# again for every file, so the libraries and the tests each compile them once into a precompiled header that
# all their targets share, and each test executable compiles its files in batches (unity build), which also
# emits the inline code its files share once per batch. Our own headers stay out of the precompiled headers:
# CMake marks those as system headers, which would silence the warnings of everything they include.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DSUNSTONES_UNITY_BUILD=OFF compiles file by file, which shows an
# include that a file lacks.
option(SUNSTONES_UNITY_BUILD "Compile the test executables in batches of files" ON)
set(SUNSTONES_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <list> <map>
    <memory> <set> <sstream> <string> <utility> <vector>)

# sunstones_precompile(target): the target's files start from the standard headers, compiled once by the
# platform library; a target that reuses another's precompiled header depends on that target.
function(sunstones_precompile target)
    if(target STREQUAL "platform")
        target_precompile_headers(platform PRIVATE ${SUNSTONES_PCH_STD})
    else()
        target_precompile_headers(${target} REUSE_FROM platform)
    endif()
endfunction()

# sunstones_test_pch(target): the test's files start from GoogleTest and the standard headers, compiled once
# by a target of its own with the tests' flags.
function(sunstones_test_pch target)
    if(NOT TARGET sunstones_test_pch)
        file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sunstones_test_pch.cpp CONTENT "")
        add_library(sunstones_test_pch OBJECT ${CMAKE_BINARY_DIR}/sunstones_test_pch.cpp)
        target_link_libraries(sunstones_test_pch PRIVATE GTest::gtest)
        sunstones_set_warnings(sunstones_test_pch)
        target_precompile_headers(sunstones_test_pch PRIVATE <gtest/gtest.h> ${SUNSTONES_PCH_STD} <filesystem> <fstream>)
    endif()
    target_precompile_headers(${target} REUSE_FROM sunstones_test_pch)
endfunction()

function(sunstones_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wsuggest-override -Woverloaded-virtual)
endfunction()

# sunstones_add_library(name folder): one layer library, sources added by its folders.
function(sunstones_add_library name)
    add_library(${name} STATIC)
    target_include_directories(${name} PUBLIC ${SUNSTONES_ROOT})
    sunstones_set_warnings(${name})
    sunstones_precompile(${name})
endfunction()

# sunstones_add_test(name SOURCES ... LIBS ... [SEEDS ...]): a GoogleTest executable registered with CTest, each
# test on its own and the whole executable in one process (sunstones_add_whole_runs, shuffled with SEEDS).
function(sunstones_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} sunstones_test_support GTest::gmock sunstones_test_main)
    target_include_directories(${name} PRIVATE ${SUNSTONES_ROOT})
    # Tests find the checkout through this, not __FILE__, which ccache may make relative.
    target_compile_definitions(${name} PRIVATE SUNSTONES_SOURCE_DIR="${SUNSTONES_ROOT}"
                                               SUNSTONES_DATA_DIR="${SUNSTONES_DATA_DIR}")
    # Tests that read the sample data need it generated.
    add_dependencies(${name} sample-data)
    sunstones_set_warnings(${name})
    sunstones_test_pch(${name})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${SUNSTONES_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
    if(SUNSTONES_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # In a unity build each test file is an included file, where GCC warns of every fixture in an
        # anonymous namespace that a test derives from; no header under tests/ opens an anonymous namespace,
        # and the libraries' headers warn in their own build, so no warning is lost.
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    # gtest_discover_tests hands every list element on as an argument of its own, so a property can
    # carry one variable only.
    # Without the parameter's value after the name: CTest keeps a test's time (for starting the long ones first)
    # only under a name without spaces.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "${SUNSTONES_LSAN_OPTIONS}"
                   ENVIRONMENT_MODIFICATION "UBSAN_OPTIONS=set:print_stacktrace=1")
    sunstones_add_whole_runs(${name} "${SUNSTONES_LSAN_OPTIONS}" "UBSAN_OPTIONS=set:print_stacktrace=1" ${ARG_SEEDS})
endfunction()

# sunstones_add_whole_runs(target environment modification [SEED...]): CTest runs every test of a test executable
# in a process of its own, which hides a test that leaves state behind for the next (a singleton, a static, a
# bound key). These run the executable whole in one process, once in its own order ("<target>.whole") and once
# shuffled with each SEED ("<target>.shuffled_<seed>"; the seeds of SUNSTONES_SHUFFLE_SEEDS when none is given).
set(SUNSTONES_SHUFFLE_SEEDS 1 2)
function(sunstones_add_whole_runs target environment modification)
    set(seeds ${ARGN})
    if(NOT seeds)
        set(seeds ${SUNSTONES_SHUFFLE_SEEDS})
    endif()
    add_test(NAME ${target}.whole COMMAND ${target})
    set(runs ${target}.whole)
    foreach(seed ${seeds})
        add_test(NAME ${target}.shuffled_${seed} COMMAND ${target} --gtest_shuffle --gtest_random_seed=${seed})
        list(APPEND runs ${target}.shuffled_${seed})
    endforeach()
    set_tests_properties(${runs} PROPERTIES ENVIRONMENT "${environment}" ENVIRONMENT_MODIFICATION "${modification}")
    # Each run works in a folder of its own: the same tests run side by side in the test-by-test processes, and a
    # test that counts the lines of the current folder's syslog.log would count theirs too.
    foreach(run ${runs})
        file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/runs/${run})
        set_tests_properties(${run} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/runs/${run})
    endforeach()
endfunction()

# sunstones_add_fuzzer(name SOURCES ... LIBS ...): a libFuzzer harness. With SUNSTONES_FUZZ it links
# libFuzzer; otherwise it links a small driver that replays the seed corpus (sunstones_fuzz_replay,
# compiled once in tests/fuzz), so the harness stays built and is run over tests/fuzz/corpus/<name> by CTest.
function(sunstones_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${SUNSTONES_ROOT})
    sunstones_set_warnings(${name})
    if(SUNSTONES_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        target_link_libraries(${name} PRIVATE sunstones_fuzz_replay)
        add_test(NAME ${name}.corpus
            COMMAND ${name} ${SUNSTONES_ROOT}/tests/fuzz/corpus/${name})
    endif()
endfunction()

# sunstones_add_data(target OUTPUTS...): a target that makes generated files of the game's data folder;
# the game depends on it, so any build of the game is a whole game.
function(sunstones_add_data target)
    add_custom_target(${target} ALL DEPENDS ${ARGN})
    add_dependencies(sample-data ${target})
endfunction()
